# The show's program on Linux and Windows (the browser's: cmake/Web.cmake),
# included from the top level once the back ends are known.

if(WIN32)
  # The show on Windows: WinMain is the entry, the dialog a resource.
  add_executable(vrok WIN32 ${CMAKE_SOURCE_DIR}/display/vrok.rc)
  vrok_link_backends(vrok vrok_driver vrok_sound_openmpt)
  return()
endif()

# The show: SDL2 window, GTK dialog, sound through libopenmpt.
add_executable(vrok ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(vrok PRIVATE vrok_driver vrok_cli)
vrok_link_backends(vrok vrok_platform_sdl vrok_sound_openmpt)
