# From a fresh data folder, `vantor --headless --autoplay --autoplay-levels N` starts at
# the home scene and plays levels 1 to N through their pages: exit code 0, one won
# line per level in order, the save left behind continues at level N + 1, and the next
# start loads that level.
# Arguments: -DVANTOR=<exe> -DASSETS=<dir> -DDATA=<dir> [-DLEVELS=<n>, 3 when not given]
if(NOT DEFINED LEVELS)
  set(LEVELS 3)
endif()
math(EXPR next "${LEVELS} + 1")
math(EXPR frames "${LEVELS} * 13000")
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${VANTOR}" --headless --autoplay --autoplay-levels ${LEVELS} --frames ${frames} --assets "${ASSETS}"
                        --data-dir "${DATA}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "vantor exited with ${code}:\n${out}")
endif()
set(expected "^")
foreach(level RANGE 1 ${LEVELS})
  string(APPEND expected "level ${level} won [^\n]*\n")
endforeach()
string(APPEND expected "$")
if(NOT out MATCHES "${expected}")
  message(FATAL_ERROR "expected one won line for each of levels 1 to ${LEVELS}, got:\n${out}")
endif()
file(READ "${DATA}/prefs.json" prefs)
string(JSON slot GET "${prefs}" string currentSaveName)
if(NOT slot STREQUAL "sav_${next}")
  message(FATAL_ERROR "the current slot is '${slot}', not sav_${next}")
endif()
execute_process(COMMAND "${VANTOR}" --dump-save "${DATA}/sav_${next}.sav" RESULT_VARIABLE code OUTPUT_VARIABLE dump)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "sav_${next}.sav does not decode (${code})")
endif()
string(JSON level GET "${dump}" map lastLevelIndex int32)
if(NOT level EQUAL next)
  message(FATAL_ERROR "the save continues at level ${level}, not ${next}")
endif()
# The next start, from the home scene, loads that level.
file(REMOVE "${DATA}/next-start.log")
execute_process(COMMAND "${VANTOR}" --headless --frames 120 --assets "${ASSETS}" --data-dir "${DATA}"
                        --log-file "${DATA}/next-start.log"
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
file(READ "${DATA}/next-start.log" started)
if(NOT code EQUAL 0 OR NOT started MATCHES "加载：Level ${next} 关")
  message(FATAL_ERROR "the next start (exit code ${code}) did not load level ${next}")
endif()
message(STATUS "autoplay:\n${out}save continues at level ${level}, and the next start loads it")
