# add_subdirectory for each listed folder that has a CMakeLists.txt yet.
function(vrok_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# The listed sources of the current folder that exist yet, so that layers
# can land one by one.
function(vrok_existing out)
  set(found)
  foreach(f ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      list(APPEND found ${f})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Links platform back ends into an executable or test. A back end implements
# calls that the layers above it make, so its archive is taken whole rather
# than searched in link order.
function(vrok_link_backends target)
  foreach(backend ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${backend}>")
  endforeach()
endfunction()
