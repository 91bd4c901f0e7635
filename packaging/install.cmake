# Installing the game: `cmake --install` lays out the program and its files the
# way a Linux system expects them, and `cpack` makes a Debian package of it.
#
#   PREFIX/bin/stormvane
#   PREFIX/share/stormvane/{assets,data,sounds}   found beside the program at run time
#   PREFIX/share/applications/games.stormvane.Stormvane.desktop
#   PREFIX/share/metainfo/games.stormvane.Stormvane.metainfo.xml
#   PREFIX/share/icons/hicolor/scalable/apps/games.stormvane.Stormvane.svg
include(GNUInstallDirs)
set(SV_APP_ID games.stormvane.Stormvane)
set(SV_SHARE ${CMAKE_INSTALL_DATADIR}/stormvane)

install(TARGETS stormvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SV_SHARE}/assets)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${SV_SHARE}/data)
install(DIRECTORY ${SV_SOUND_DIR}/ DESTINATION ${SV_SHARE}/sounds PATTERN ".stamp" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${SV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${SV_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${SV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${SV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/ui/app_icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${SV_APP_ID}.svg)

# The Debian package: its library dependencies come from what the program
# links (dpkg-shlibdeps); the labels' font is a file, so it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stormvane)
set(CPACK_PACKAGE_VENDOR "Stormvane developers")
set(CPACK_PACKAGE_CONTACT "Stormvane developers <dev@stormvane.games>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Side-scrolling action game: fly, fire your skills, beat the bosses")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl and libcrypto are opened when first needed, so the scan of the program does not find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4, libssl3")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://stormvane.games")
include(CPack)

# CI: install into a clean temporary prefix and run a headless frame from there
# (an optimised build's install must stay under 10 MB; a debug or sanitizer
# program is many times its size, so those builds skip the size check);
# build the Debian package, read its dependencies and start the game it unpacks.
set(SV_INSTALL_LIMIT 0)
if(SV_SIZE_TUNED)
  set(SV_INSTALL_LIMIT 10000000)
endif()
add_test(NAME install.headless_frame
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/install-check -DMODE=install
          -DSV_INSTALL_LIMIT=${SV_INSTALL_LIMIT} -P ${CMAKE_SOURCE_DIR}/packaging/install_check.cmake)
add_test(NAME install.debian_package
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/package-check -DMODE=package
          -P ${CMAKE_SOURCE_DIR}/packaging/install_check.cmake)
set_tests_properties(install.headless_frame install.debian_package PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" RUN_SERIAL ON)
