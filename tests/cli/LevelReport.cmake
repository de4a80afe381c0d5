# `vantor --level-report` plays the base levels with the autopilot and the careless walker:
# exit code 0 with a row per level and the autopilot winning each; and with a frame budget
# too short to reach any finish, every autopilot play times out and the exit code is 2.
# Arguments: -DVANTOR=<exe> -DASSETS=<dir> [-DLEVELS=<n>: only levels 1 to n; every base
# level when not given]
set(levels_option)
if(DEFINED LEVELS)
  set(levels_option --report-levels ${LEVELS})
endif()
execute_process(COMMAND "${VANTOR}" --level-report ${levels_option} --assets "${ASSETS}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "level report:\n${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "vantor --level-report exited with ${code}")
endif()
if(NOT out MATCHES "^level +main \\(m\\) +ways +shortest +longest +soldiers +robots +traps +branches +coins +autopilot +frames +walker *\n")
  message(FATAL_ERROR "the table's heading is missing")
endif()
string(REGEX MATCH "the autopilot won ([0-9]+) of ([0-9]+) levels" summary "${out}")
if(NOT CMAKE_MATCH_1 OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the closing line does not show every level won")
endif()
set(played ${CMAKE_MATCH_2})
string(REGEX MATCHALL "\n +[0-9]+ +[0-9.]+ +[0-9]+ +[0-9.]+ +[0-9.]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+  won[^\n]*" rows "${out}")
list(LENGTH rows won_rows)
if(NOT won_rows EQUAL played)
  message(FATAL_ERROR "${won_rows} won rows for ${played} levels")
endif()
# Level 13 forks once: two ways, each listed with its length under the table.
if(played GREATER_EQUAL 13)
  if(NOT out MATCHES "\n +13 +[0-9.]+ +2 " OR NOT out MATCHES "\nlevel 13 ways \\(m\\): [0-9.]+, [0-9.]+\n")
    message(FATAL_ERROR "level 13 does not show its two ways")
  endif()
endif()

execute_process(COMMAND "${VANTOR}" --level-report --report-levels 1 --frames 30 --assets "${ASSETS}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT out MATCHES "\n +1 [^\n]* timeout ")
  message(FATAL_ERROR "a budget of 30 frames gave exit code ${code}:\n${out}${err}")
endif()
