# Project-wide compile flags: warnings, -Werror in CI, the sanitizer build and the fuzz build.
add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE -Wall -Wextra)
if(VANTOR_WERROR)
  target_compile_options(vantor_warnings INTERFACE -Werror)
endif()

if(VANTOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Fuzzing: every library carries libFuzzer's coverage hooks and the sanitizers; only the
# fuzz targets link the fuzzer's main (fuzz/CMakeLists.txt).
if(VANTOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VANTOR_FUZZ needs clang (cmake --preset fuzz)")
  endif()
  # clang 14 cannot emit UBSan's function-type check in coroutine bodies ("Cannot represent
  # a difference across sections"), so that one check is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
