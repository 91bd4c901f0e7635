# CI: the install checks (packaging/install_check.cmake). An optimised build's
# install must stay under 10 MB; a debug or sanitizer program is many times its
# size, so those builds skip the size check.
set(SV_INSTALL_LIMIT 0)
if(SV_SIZE_TUNED)
  set(SV_INSTALL_LIMIT 10000000)
endif()
find_program(SV_LINTIAN lintian)
set(SV_CHECK_ARGS -DBUILD=${CMAKE_BINARY_DIR} -DBINDIR=${CMAKE_INSTALL_BINDIR} -DDATADIR=${CMAKE_INSTALL_DATADIR})
add_test(NAME install.headless_frame
  COMMAND ${CMAKE_COMMAND} ${SV_CHECK_ARGS} -DWORK=${CMAKE_BINARY_DIR}/install-check -DMODE=install
          -DSV_INSTALL_LIMIT=${SV_INSTALL_LIMIT} -P ${CMAKE_SOURCE_DIR}/packaging/install_check.cmake)
add_test(NAME install.debian_package
  COMMAND ${CMAKE_COMMAND} ${SV_CHECK_ARGS} -DWORK=${CMAKE_BINARY_DIR}/package-check -DMODE=package
          -DLINTIAN=${SV_LINTIAN} -P ${CMAKE_SOURCE_DIR}/packaging/install_check.cmake)
set_tests_properties(install.headless_frame install.debian_package PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" RUN_SERIAL ON)

# The service's unit, as installed, passes systemd's own check (where systemd is at hand).
find_program(SV_SYSTEMD_ANALYZE systemd-analyze)
if(SV_SERVER AND SV_SYSTEMD_ANALYZE)
  add_test(NAME install.server_unit
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/unit-check
            -DANALYZE=${SV_SYSTEMD_ANALYZE} -P ${CMAKE_SOURCE_DIR}/packaging/unit_check.cmake)
endif()
