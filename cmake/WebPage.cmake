# The vantor page (scripts/web): index.html beside vantor.js, its WebAssembly and the
# packed files (vantor.data). The assets go to /assets and the CJK font to the path the
# desktop reads it from; the page (tools/web/index.html, pre.js) mounts the data folder
# on IndexedDB.
set(VANTOR_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "Font packed into the page")
set(web_dir ${PROJECT_SOURCE_DIR}/tools/web)
set_target_properties(vantor PROPERTIES SUFFIX ".js")
target_link_options(vantor PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=5242880
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web
  # SDL's audio and timers call the helpers of Emscripten's listed there (kept in a file:
  # their names start with a dollar sign); autoResumeAudioContext resumes the page's
  # sound on the player's first touch, click or key, as browsers require.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.txt"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"addRunDependency\",\"removeRunDependency\"]"
  "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets"
  "--preload-file=${VANTOR_WEB_FONT}@${VANTOR_WEB_FONT}"
  "--exclude-file=*.py"
  "--pre-js=${web_dir}/pre.js")
set_property(TARGET vantor APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js)
add_custom_command(TARGET vantor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/index.html $<TARGET_FILE_DIR:vantor>/index.html)
