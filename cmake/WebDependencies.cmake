# Third-party libraries of the WebAssembly build (scripts/web): built for the web by
# tools/web/build_deps.sh into VANTOR_WEB_PREFIX, under the same target names the desktop
# build gets from Debian, so the rest of the build files do not change.
set(VANTOR_WEB_PREFIX "" CACHE PATH "Folder where tools/web/build_deps.sh installed the web libraries")
if(NOT IS_DIRECTORY "${VANTOR_WEB_PREFIX}/include")
  message(FATAL_ERROR "VANTOR_WEB_PREFIX (\"${VANTOR_WEB_PREFIX}\") holds no web libraries: run scripts/web")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${VANTOR_WEB_PREFIX}")
set(web_include "${VANTOR_WEB_PREFIX}/include")
set(web_lib "${VANTOR_WEB_PREFIX}/lib")

# Emscripten's C++ library predates <coroutine>; a header in tools/web gives the
# routines the names they use. Symmetric transfer between routines needs tail calls.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/tools/web/compat)
add_compile_options(-mtail-call -fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fwasm-exceptions)

function(vantor_web_headers name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

function(vantor_web_library name file include)
  if(NOT EXISTS "${web_lib}/${file}")
    message(FATAL_ERROR "${web_lib}/${file} is missing: run scripts/web")
  endif()
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${web_lib}/${file}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${include}")
endfunction()

vantor_web_headers(glm::glm "${web_include}")
vantor_web_headers(nlohmann_json::nlohmann_json "${web_include}")
vantor_web_library(PkgConfig::STB libstb.a "${web_include}/stb")

add_library(vantor_bullet INTERFACE)
target_include_directories(vantor_bullet SYSTEM INTERFACE "${web_include}/bullet")
target_link_libraries(vantor_bullet INTERFACE "${web_lib}/libBulletDynamics.a" "${web_lib}/libBulletCollision.a"
                                              "${web_lib}/libLinearMath.a")

foreach(lib Recast Detour DetourCrowd)
  vantor_web_library(recast::${lib} lib${lib}.a "${web_include}/recastnavigation")
endforeach()

if(VANTOR_BUILD_APP)
  find_package(SDL2 REQUIRED CONFIG)
  find_package(SDL2_ttf REQUIRED CONFIG)
  find_package(SDL2_mixer REQUIRED CONFIG)
  foreach(lib SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${lib}::${lib})
      add_library(${lib}::${lib} INTERFACE IMPORTED)
      set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
    endif()
  endforeach()
  vantor_web_headers(CLI11::CLI11 "${web_include}")
  # WebGL comes with the browser: nothing to link for the GL functions.
  add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
  vantor_web_library(PkgConfig::IMGUI libimgui.a "${web_include}/imgui")
  set_target_properties(PkgConfig::IMGUI PROPERTIES INTERFACE_COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3)
endif()
