# The install checks, run by ctest (packaging/install_tests.cmake):
#   MODE=install  installs the game component into a clean temporary root
#                 (DESTDIR) with the build's layout, runs one headless frame of
#                 the installed program, checks it read its installed files,
#                 then removes them and checks it fails with a message.
#   MODE=package  makes the Debian packages, reads the game's dependencies,
#                 runs lintian on each (errors fail; warnings are printed),
#                 and runs a headless frame of the game the package unpacks.
# Given: BUILD, WORK, BINDIR, DATADIR (the configured layout), SV_INSTALL_LIMIT, LINTIAN.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(APP games.stormvane.Stormvane)

# Runs one headless frame of the program at PREFIX/BINDIR and checks where its files came from.
function(run_installed prefix)
  execute_process(COMMAND ${prefix}/${BINDIR}/stormvane --headless --frames 1 --data-dir ${WORK}/data
                          --screenshot ${WORK}/frame.png
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/frame.png)
    message(FATAL_ERROR "the installed game did not run a frame (${rc}): ${out}\n${err}")
  endif()
  file(READ ${WORK}/data/stormvane.log log)
  string(FIND "${log}" "Game files: ${prefix}/${DATADIR}/stormvane/assets (installed)" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed game did not read its installed files:\n${log}")
  endif()
endfunction()

if(MODE STREQUAL "install")
  set(ROOT ${WORK}/root)
  set(PREFIX ${ROOT}/usr)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT}
                          ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr --component game --strip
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
  file(GLOB deb ${WORK}/cpack/stormvane_*.deb)
  execute_process(COMMAND dpkg-deb --field ${deb} Depends OUTPUT_VARIABLE depends RESULT_VARIABLE rc)
  foreach(needed libsdl2-2.0-0 libsdl2-image libsdl2-mixer libsdl2-ttf libcurl fonts-dejavu-core)
    string(FIND "${depends}" "${needed}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
  endforeach()
  if(LINTIAN)
    foreach(d ${debs})
      execute_process(COMMAND ${LINTIAN} --no-cfg --fail-on error --display-info ${d}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
      get_filename_component(name ${d} NAME)
      message(STATUS "lintian ${name}:\n${out}${err}")
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "lintian reports errors in ${name}:\n${out}${err}")
      endif()
    endforeach()
  endif()
  execute_process(COMMAND dpkg-deb -x ${deb} ${WORK}/root RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed")
  endif()
  set(PREFIX ${WORK}/root/usr)
endif()

foreach(f ${BINDIR}/stormvane ${DATADIR}/stormvane/data/links.json ${DATADIR}/stormvane/data/bindings.json
          ${DATADIR}/stormvane/assets/ui/logo.svg ${DATADIR}/stormvane/sounds/button_touch.wav
          share/applications/${APP}.desktop share/metainfo/${APP}.metainfo.xml
          share/icons/hicolor/scalable/apps/${APP}.svg share/icons/hicolor/16x16/apps/${APP}.png
          share/icons/hicolor/512x512/apps/${APP}.png share/man/man6/stormvane.6.gz
          share/doc/stormvane/copyright share/doc/stormvane/changelog.gz)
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
  execute_process(COMMAND du -sb ${PREFIX}/${BINDIR} ${PREFIX}/${DATADIR}/stormvane/assets
                          ${PREFIX}/${DATADIR}/stormvane/sounds ${PREFIX}/${DATADIR}/stormvane/data
                  OUTPUT_VARIABLE parts)
  string(APPEND sizes "${parts}")
  message(STATUS "installed sizes (du -sb):\n${sizes}")
  if(NOT rc EQUAL 0 OR NOT total)
    message(FATAL_ERROR "could not measure the installed tree: ${sizes}")
  endif()
  if(total GREATER SV_INSTALL_LIMIT)
    message(FATAL_ERROR "the installed game takes ${total} bytes, over the ${SV_INSTALL_LIMIT} allowed:\n${sizes}")
  endif()
endif()
run_installed(${PREFIX})

# Without its files the installed game says so and fails, whatever checkout is around.
if(MODE STREQUAL "install")
  file(REMOVE_RECURSE ${PREFIX}/${DATADIR}/stormvane)
  execute_process(COMMAND ${PREFIX}/${BINDIR}/stormvane --headless --frames 1 --data-dir ${WORK}/data
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "the game's files are missing" at)
  if(NOT rc EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "the game without its files exited ${rc}, not 1 with the message: ${out}\n${err}")
  endif()
endif()
