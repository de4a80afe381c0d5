# Third-party libraries, all from Debian packages installed by scripts/setup.
# The WebAssembly build (scripts/web) has its own, built for the web.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Bullet: the find module, not its CONFIG file (which is broken on Debian).
find_package(Bullet MODULE REQUIRED)
add_library(vantor_bullet INTERFACE)
target_include_directories(vantor_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(vantor_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship neither CMake nor pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES
    IMPORTED_LOCATION ${${lib}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()

if(VANTOR_BUILD_APP)
  find_package(SDL2 REQUIRED)
  find_package(SDL2_mixer REQUIRED)
  find_package(SDL2_ttf REQUIRED)
  find_package(CLI11 REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
endif()

if(VANTOR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VANTOR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
