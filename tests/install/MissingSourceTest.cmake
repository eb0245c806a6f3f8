# Copies the source tree without its build folders, takes one source file
# away and configures it: the configuration must fail and name the file,
# not quietly make a smaller program.
# Variables: SOURCE (the source tree), WORK (a scratch folder).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tree")
file(GLOB entries RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(entry ${entries})
  if(NOT entry MATCHES "^(build.*|\\.git|obj-.*|debian)$")
    file(COPY "${SOURCE}/${entry}" DESTINATION "${WORK}/tree")
  endif()
endforeach()
file(REMOVE "${WORK}/tree/scenes/LogoScene.cpp")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/tree" -B "${WORK}/build" -DBUILD_TESTING=OFF
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error)
file(REMOVE_RECURSE "${WORK}")
if(status EQUAL 0)
  message(FATAL_ERROR "a tree without scenes/LogoScene.cpp configured without complaint")
endif()
if(NOT error MATCHES "LogoScene")
  message(FATAL_ERROR "the failure does not name the missing file:\n${error}")
endif()
