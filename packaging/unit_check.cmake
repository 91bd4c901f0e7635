# Installs the backup server's component into a temporary root and has systemd
# check its unit as installed (systemd-analyze verify). Given: BUILD, WORK, ANALYZE.
file(REMOVE_RECURSE ${WORK})
set(ROOT ${WORK}/root)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr --component server
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install of the server failed (${rc}): ${err}")
endif()
set(unit ${ROOT}/usr/lib/systemd/system/stormvane-backup-server.service)
foreach(f ${unit} ${ROOT}/etc/stormvane/backup-server.conf ${ROOT}/usr/sbin/stormvane-backup-server)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# systemd's own targets, which the unit is ordered against, from this machine.
file(MAKE_DIRECTORY ${ROOT}/lib/systemd/system)
execute_process(COMMAND sh -c "cp -a /lib/systemd/system/*.target \"$1\"" sh ${ROOT}/lib/systemd/system)
execute_process(COMMAND ${ANALYZE} verify --man=no --root=${ROOT} ${unit}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "systemd-analyze verify (${rc}):\n${out}${err}")
endif()
