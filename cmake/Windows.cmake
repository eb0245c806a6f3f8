# The show for Windows, cross-built with mingw-w64 (cmake/mingw-w64.cmake):
# the same layers as on Linux over the system's own window, dialog resource,
# WGL and waveOut; libopenmpt built for Windows beforehand
# (scripts/build-libopenmpt-win.sh) and zlib from libz-mingw-w64-dev, both
# linked statically, as is the C++ run-time: vrok.exe needs only the
# system's DLLs.
enable_language(RC)

set(VROK_OPENMPT_PREFIX "" CACHE PATH "libopenmpt built for Windows: the folder holding include/ and lib/")
if(NOT EXISTS "${VROK_OPENMPT_PREFIX}/lib/libopenmpt.a")
  message(FATAL_ERROR "libopenmpt for Windows not found under VROK_OPENMPT_PREFIX='${VROK_OPENMPT_PREFIX}' "
                      "(scripts/build-libopenmpt-win.sh builds it)")
endif()
add_library(openmpt_win STATIC IMPORTED)
set_target_properties(openmpt_win PROPERTIES IMPORTED_LOCATION "${VROK_OPENMPT_PREFIX}/lib/libopenmpt.a"
                                             INTERFACE_INCLUDE_DIRECTORIES "${VROK_OPENMPT_PREFIX}/include")

# The static archive, not the import library CMake would otherwise pick.
find_library(VROK_ZLIB_STATIC NAMES libz.a REQUIRED)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${VROK_ZLIB_STATIC}")
target_link_libraries(openmpt_win INTERFACE ZLIB::ZLIB)

add_library(OpenGL::OpenGL INTERFACE IMPORTED)
target_link_libraries(OpenGL::OpenGL INTERFACE opengl32)

add_compile_options(-Wall -Wextra)
# M_PI and the other constants of <cmath>, as glibc gives them.
add_compile_definitions(_USE_MATH_DEFINES)
include(cmake/Backends.cmake)
add_link_options(-static -static-libgcc -static-libstdc++)
# The same source gives the same vrok.exe: no link time in the PE header,
# and no symbols or debug sections (which name the build's folders), at
# half the size.
add_link_options(-Wl,--no-insert-timestamp -s)

add_subdirectory(platform)
foreach(layer display assets app scenes)
  add_subdirectory(${layer})
endforeach()
include(app/Driver.cmake)
# The programs the Wine tests run beside the show.
add_subdirectory(tests/windows)
