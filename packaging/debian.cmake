# The Debian packages cpack makes: stormvane (the game) and, when the server is
# built, stormvane-backup-server. Library dependencies come from what each
# program links (dpkg-shlibdeps); what is opened at run time is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stormvane)
set(CPACK_PACKAGE_VENDOR "Stormvane developers")
set(CPACK_PACKAGE_CONTACT "Stormvane developers <dev@stormvane.games>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
if(SV_SERVER)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://stormvane.games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME stormvane)
# Debian keeps games in /usr/games (-DCMAKE_INSTALL_BINDIR=games); a package of
# the plain layout, with the program in /usr/bin, is not in the games section.
if(CMAKE_INSTALL_BINDIR STREQUAL "games")
  set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
else()
  set(CPACK_DEBIAN_GAME_PACKAGE_SECTION misc)
endif()
# libcurl and libcrypto are opened when first needed, so the scan of the program does not find them;
# the labels' font is a file.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4, libssl3")
set(CPACK_COMPONENT_GAME_DESCRIPTION "side-scrolling action game: fly, fire your skills, beat the bosses
Pick a fighter and fly across a stormy stage from left to right. Fire ki
blasts, beams, sword strikes and summoned dragons from a pad of skills that
cost power, transform to stronger levels and defeat the stage's roster of
bosses one after the other.
.
Play with the mouse, the keyboard or a gamepad, or by touch on a touch
screen. Coins from every run unlock more fighters and transformation levels
in the market; progress can be backed up to a stormvane-backup-server.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME stormvane-backup-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "init-system-helpers (>= 1.54~)")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "backup server for the Stormvane game's Account screen
Keeps the backups (coins and fighters' levels) that Stormvane players send
from the game's Account screen, and answers their restores. The backups are
kept in an SQLite file in the service's state folder, or in a PostgreSQL
database that several servers share; access codes are kept only as keyed
hashes.
.
The package runs the server as the systemd service
stormvane-backup-server.service, with its settings in
/etc/stormvane/backup-server.conf.")
set(SV_SERVER_CONTROL ${CMAKE_BINARY_DIR}/packaging/server-control)
file(WRITE ${SV_SERVER_CONTROL}/conffiles "/etc/stormvane/backup-server.conf\n")
configure_file(${CMAKE_SOURCE_DIR}/packaging/server-postinst ${SV_SERVER_CONTROL}/postinst @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/server-prerm ${SV_SERVER_CONTROL}/prerm @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/server-postrm ${SV_SERVER_CONTROL}/postrm @ONLY)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${SV_SERVER_CONTROL}/conffiles ${SV_SERVER_CONTROL}/postinst ${SV_SERVER_CONTROL}/prerm ${SV_SERVER_CONTROL}/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
configure_file(${CMAKE_SOURCE_DIR}/packaging/cpack_project.cmake.in ${CMAKE_BINARY_DIR}/packaging/cpack_project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/cpack_project.cmake)
include(CPack)
