# The seven-day sign-in over real runs on one data folder, dates given by --now in a
# fixed zone: a day's first win queues the sign-in, which the next main page opens and
# counts. The first run on the 23rd counts one login day; a second run that day wins the
# day's third and fourth levels, which queue nothing; a run on the 24th restores the
# save, starts the day's count afresh and counts the second login day.
# Arguments: -DVANTOR=<exe> -DASSETS=<dir> -DDATA=<dir>
file(REMOVE_RECURSE "${DATA}")
function(play now)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=CST-8 "${VANTOR}" --headless --autoplay --autoplay-levels 2
                          --frames 30000 --now "${now}" --assets "${ASSETS}" --data-dir "${DATA}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "vantor --now ${now} exited with ${code}:\n${out}\n${err}")
  endif()
endfunction()
function(expect_login_days now want)
  file(READ "${DATA}/prefs.json" prefs)
  string(JSON days ERROR_VARIABLE missing GET "${prefs}" int loginDays)
  if(missing OR NOT days EQUAL want)
    message(FATAL_ERROR "after the run at ${now} loginDays is '${days}', not ${want}:\n${prefs}")
  endif()
endfunction()
play("2026-12-23T10:00:00+08:00")
expect_login_days("2026-12-23T10:00" 1)
play("2026-12-23T15:00:00+08:00")
expect_login_days("2026-12-23T15:00 (the same day)" 1)
play("2026-12-24T10:00:00+08:00")
expect_login_days("2026-12-24T10:00" 2)
message(STATUS "sign-in: one login day per calendar day")
