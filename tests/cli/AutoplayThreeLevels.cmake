# From a fresh data folder, `vantor --headless --autoplay --autoplay-levels 3` starts at
# the home scene and plays levels 1, 2 and 3 through their pages: exit code 0, one won
# line per level in order, and the save left behind continues at level 4.
# Arguments: -DVANTOR=<exe> -DASSETS=<dir> -DDATA=<dir>
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${VANTOR}" --headless --autoplay --autoplay-levels 3 --frames 40000 --assets "${ASSETS}"
                        --data-dir "${DATA}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "vantor exited with ${code}:\n${out}")
endif()
if(NOT out MATCHES "^level 1 won [^\n]*\nlevel 2 won [^\n]*\nlevel 3 won [^\n]*\n$")
  message(FATAL_ERROR "expected one won line for each of levels 1 to 3, got:\n${out}")
endif()
file(READ "${DATA}/prefs.json" prefs)
string(JSON slot GET "${prefs}" string currentSaveName)
if(NOT slot STREQUAL "sav_4")
  message(FATAL_ERROR "the current slot is '${slot}', not sav_4")
endif()
execute_process(COMMAND "${VANTOR}" --dump-save "${DATA}/sav_4.sav" RESULT_VARIABLE code OUTPUT_VARIABLE dump)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "sav_4.sav does not decode (${code})")
endif()
string(JSON level GET "${dump}" map lastLevelIndex int32)
if(NOT level EQUAL 4)
  message(FATAL_ERROR "the save continues at level ${level}, not 4")
endif()
message(STATUS "autoplay:\n${out}save continues at level ${level}")
