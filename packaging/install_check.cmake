# Installs the built game into a clean temporary prefix (MODE=install) or
# unpacks the Debian package cpack makes (MODE=package), then runs one headless
# frame of the installed program with a screenshot, and checks that it read its
# files from the installed tree, not from the source checkout.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(MODE STREQUAL "install")
  set(PREFIX ${WORK}/prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --strip
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
  endif()
else()
  execute_process(COMMAND cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/cpack
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB debs ${WORK}/cpack/*.deb)
  if(NOT rc EQUAL 0 OR NOT debs)
    message(FATAL_ERROR "cpack failed (${rc}): ${out}\n${err}")
  endif()
  list(GET debs 0 deb)
  execute_process(COMMAND dpkg-deb --field ${deb} Depends OUTPUT_VARIABLE depends RESULT_VARIABLE rc)
  foreach(needed libsdl2-2.0-0 libsdl2-image libsdl2-mixer libsdl2-ttf libcurl fonts-dejavu-core)
    string(FIND "${depends}" "${needed}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb -x ${deb} ${WORK}/root RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed")
  endif()
  set(PREFIX ${WORK}/root/usr)
endif()
foreach(f bin/stormvane share/stormvane/data/links.json share/stormvane/data/bindings.json
          share/stormvane/assets/ui/logo.svg share/stormvane/sounds/button_touch.wav
          share/applications/games.stormvane.Stormvane.desktop share/metainfo/games.stormvane.Stormvane.metainfo.xml
          share/icons/hicolor/scalable/apps/games.stormvane.Stormvane.svg)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The whole installed tree (program, pictures, sounds, data, desktop files) stays
# within SV_INSTALL_LIMIT bytes (given for optimised builds), counted as `du -sb`
# counts it: files and folders.
if(MODE STREQUAL "install" AND SV_INSTALL_LIMIT)
  execute_process(COMMAND du -sb ${PREFIX} OUTPUT_VARIABLE sizes RESULT_VARIABLE rc)
  string(REGEX MATCH "^[0-9]+" total "${sizes}")
  execute_process(COMMAND du -sb ${PREFIX}/bin ${PREFIX}/share/stormvane/assets ${PREFIX}/share/stormvane/sounds
                          ${PREFIX}/share/stormvane/data OUTPUT_VARIABLE parts)
  string(APPEND sizes "${parts}")
  message(STATUS "installed sizes (du -sb):\n${sizes}")
  if(NOT rc EQUAL 0 OR NOT total)
    message(FATAL_ERROR "could not measure the installed tree: ${sizes}")
  endif()
  if(total GREATER SV_INSTALL_LIMIT)
    message(FATAL_ERROR "the installed game takes ${total} bytes, over the ${SV_INSTALL_LIMIT} allowed:\n${sizes}")
  endif()
endif()
execute_process(COMMAND ${PREFIX}/bin/stormvane --headless --frames 1 --data-dir ${WORK}/data
                        --screenshot ${WORK}/frame.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/frame.png)
  message(FATAL_ERROR "the installed game did not run a frame (${rc}): ${out}\n${err}")
endif()
file(READ ${WORK}/data/stormvane.log log)
string(FIND "${log}" "Game files: ${PREFIX}/share/stormvane" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not read its installed files:\n${log}")
endif()
