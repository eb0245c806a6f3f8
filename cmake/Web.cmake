# The show for web browsers, built with Debian's Emscripten
# (scripts/build-web.sh): the same layers as on Linux over the browser back
# end in platform/web (the page's canvas, WebGL 1 under our own
# fixed-function layer, Web Audio), with libopenmpt and zlib built with
# emcc from Debian's source packages beforehand. Nothing comes from
# Emscripten's downloadable ports.
set(VROK_OPENMPT_PREFIX "" CACHE PATH "libopenmpt built with emcc: the folder holding include/ and lib/")
set(VROK_ZLIB_PREFIX "" CACHE PATH "zlib built with emcc: the folder holding include/ and lib/")
# A library built beforehand, as an imported target.
function(vrok_web_library target prefix file)
  if(NOT EXISTS "${prefix}/lib/${file}")
    message(FATAL_ERROR "${file} for the web not found under '${prefix}' (scripts/build-web.sh builds it)")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${prefix}/lib/${file}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include")
endfunction()
vrok_web_library(openmpt_web "${VROK_OPENMPT_PREFIX}" libopenmpt.a)
vrok_web_library(ZLIB::ZLIB "${VROK_ZLIB_PREFIX}" libz.a)
# GL's headers come with Emscripten; its entry points from our own layer.
add_library(OpenGL::OpenGL INTERFACE IMPORTED)

add_compile_options(-Wall -Wextra)
# wasm-ld takes archives whole as GNU ld does; CMake knows the feature only
# for the usual platforms.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
include(cmake/Backends.cmake)

add_subdirectory(platform)
foreach(layer display assets app scenes)
  add_subdirectory(${layer})
endforeach()

# vrok.js and vrok.wasm: a factory the page calls once for each run
# (createVrok), with the files already in its memory file system.
add_executable(vrok app/WebMain.cpp)
set_target_properties(vrok PROPERTIES SUFFIX ".js")
target_link_libraries(vrok PRIVATE vrok_driver)
vrok_link_backends(vrok vrok_platform_web vrok_sound_openmpt)
# libopenmpt refuses a damaged tune by throwing and catching inside its C
# interface: the program is linked with exception catching, or the first
# damaged tune would abort it.
target_link_options(vrok PRIVATE
  -fexceptions
  -sMODULARIZE=1 -sEXPORT_NAME=createVrok
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sDISABLE_DEPRECATED_FIND_EVENT_TARGET_BEHAVIOR=1
  -sEXPORTED_RUNTIME_METHODS=FS
  -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sFILESYSTEM=1)
