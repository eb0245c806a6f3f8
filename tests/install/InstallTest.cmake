# Installs the build into a fresh prefix and runs the installed vrok-render
# from a folder that holds no show files: it must find the installed data
# and draw the same frame as the build's own renderer in build/run.
# Variables: BUILD (the build tree), WORK (a scratch folder), RENDER (the
# build's vrok-render), RUN_DIR (build/run).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/vrok bin/vrok-render bin/vrok-assets bin/vrok-rar share/vrok/ridazu.rar share/vrok/zavora.xm
        share/applications/vrok.desktop share/icons/hicolor/256x256/apps/vrok.png share/man/man1/vrok.1)
  if(NOT EXISTS "${WORK}/prefix/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(frame --time 45000 --size 160x120)
execute_process(COMMAND "${WORK}/prefix/bin/vrok-render" ${frame} --out installed.png
                WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed vrok-render failed in a folder without show files: ${error}")
endif()
execute_process(COMMAND "${RENDER}" ${frame} --out "${WORK}/built.png" WORKING_DIRECTORY "${RUN_DIR}"
                RESULT_VARIABLE status)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/elsewhere/installed.png" "${WORK}/built.png"
                RESULT_VARIABLE different)
if(NOT status EQUAL 0 OR different)
  message(FATAL_ERROR "the installed renderer drew another frame than the build's")
endif()

execute_process(COMMAND "${WORK}/prefix/bin/vrok" --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "^vrok [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "vrok --version said: ${version}")
endif()
file(REMOVE_RECURSE "${WORK}")
