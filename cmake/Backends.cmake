# Links platform back ends into an executable or test. A back end implements
# calls that the layers above it make, so its archive is taken whole rather
# than searched in link order.
function(vrok_link_backends target)
  foreach(backend ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${backend}>")
  endforeach()
endfunction()
