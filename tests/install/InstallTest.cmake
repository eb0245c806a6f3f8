# Installs the build as its three packages do, component by component: vrok
# (the show) and vrok-data (its tune and archive) into a fresh prefix, and
# then vrok-tools beside them. Each part must hold its files and none of
# the others', the show's program must need no library of the video
# encoder, however indirectly, and the three parts together must be the
# whole installation. The installed
# vrok-render, run from a folder that holds no show files, must find the
# installed data and draw the same frame as the build's own renderer in
# build/run.
# Variables: BUILD (the build tree), WORK (a scratch folder), RENDER (the
# build's vrok-render), RUN_DIR (build/run).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")

function(install_into prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ${ARGN} failed")
  endif()
endfunction()

function(expect_files prefix present absent)
  foreach(file ${${present}})
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  foreach(file ${${absent}})
    if(EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "installed with the wrong part: ${file}")
    endif()
  endforeach()
endfunction()

set(show_files bin/vrok share/applications/vrok.desktop share/metainfo/org.vrok_demosystem.vrok.metainfo.xml
               share/icons/hicolor/48x48/apps/vrok.png share/icons/hicolor/64x64/apps/vrok.png
               share/icons/hicolor/128x128/apps/vrok.png share/icons/hicolor/256x256/apps/vrok.png
               share/icons/hicolor/scalable/apps/vrok.svg share/man/man1/vrok.1)
set(data_files share/vrok/ridazu.rar share/vrok/zavora.xm)
set(tool_files bin/vrok-render bin/vrok-view bin/vrok-assets bin/vrok-rar share/man/man1/vrok-render.1
               share/man/man1/vrok-view.1 share/man/man1/vrok-assets.1 share/man/man1/vrok-rar.1)

set(other_files ${data_files} ${tool_files})
set(prefix "${WORK}/prefix")
install_into("${prefix}" --component vrok)
expect_files("${prefix}" show_files other_files)
set(other_files ${show_files} ${tool_files})
install_into("${WORK}/data" --component vrok-data)
expect_files("${WORK}/data" data_files other_files)
install_into("${prefix}" --component vrok-data)

# Every shared library the show loads, the libraries' own needs included.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM linux+elf)
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${prefix}/bin/vrok"
     RESOLVED_DEPENDENCIES_VAR loaded UNRESOLVED_DEPENDENCIES_VAR unresolved)
if(unresolved)
  message(FATAL_ERROR "the show needs libraries that are not found: ${unresolved}")
endif()
foreach(library ${loaded})
  get_filename_component(name "${library}" NAME)
  if(name MATCHES "^lib(avcodec|avformat|avutil|avfilter|avdevice|swscale|swresample|postproc|x264|x265)[.-]")
    message(FATAL_ERROR "the show loads ${name}, a library of the video export")
  endif()
endforeach()

set(other_files ${show_files} ${data_files})
install_into("${WORK}/tools" --component vrok-tools)
expect_files("${WORK}/tools" tool_files other_files)
install_into("${prefix}" --component vrok-tools)
install_into("${WORK}/whole")
file(GLOB_RECURSE parts RELATIVE "${prefix}" "${prefix}/*")
file(GLOB_RECURSE whole RELATIVE "${WORK}/whole" "${WORK}/whole/*")
list(SORT parts)
list(SORT whole)
if(NOT parts STREQUAL whole)
  message(FATAL_ERROR "the three parts install ${parts}, the whole installation ${whole}")
endif()

set(frame --time 45000 --size 160x120)
execute_process(COMMAND "${prefix}/bin/vrok-render" ${frame} --out installed.png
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

foreach(program vrok vrok-render vrok-view vrok-assets vrok-rar)
  execute_process(COMMAND "${prefix}/bin/${program}" --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT version MATCHES "^${program} [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "${program} --version said: ${version}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
