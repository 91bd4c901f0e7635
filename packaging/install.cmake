# Installing the game: `cmake --install` lays out the program and its files the
# way a Linux system expects them, and `cpack` makes Debian packages of it: the
# game (component "game", package stormvane) and the backup server (component
# "server", package stormvane-backup-server). Debian's games layout is
# -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games.
#
#   BINDIR/stormvane
#   DATADIR/stormvane/{assets,data,sounds}        found relative to the program
#   share/applications, share/metainfo, share/icons/hicolor/{scalable,NxN}/apps
#   share/man/man6/stormvane.6.gz, share/doc/stormvane/{copyright,changelog.gz}
#   SBINDIR/stormvane-backup-server, /etc/stormvane/backup-server.conf,
#   lib/systemd/system/stormvane-backup-server.service, share/man/man8
include(GNUInstallDirs)
set(SV_APP_ID games.stormvane.Stormvane)
set(SV_SHARE ${CMAKE_INSTALL_DATADIR}/stormvane)
set(SV_SHARE_ROOT ${CMAKE_INSTALL_DATAROOTDIR})  # desktop entries, icons and manuals stay in share/ in every layout
set(SV_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The program finds its files from where it runs, so the path it keeps is the
# install folder relative to the program (the same for every prefix).
file(RELATIVE_PATH SV_FILES_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/stormvane)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/store/game_files.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS SV_FILES_FROM_PROGRAM="${SV_FILES_FROM_PROGRAM}")

# Dates in the packages come from SOURCE_DATE_EPOCH when given, else from the changelog's last entry.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SV_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(SV_DATE_EPOCH 1798027200)  # packaging/changelog: Wed, 23 Dec 2026 12:00:00 +0000
endif()

# Text files made from the sources: the licences in Debian's format, and the
# changelog and manuals compressed without a time stamp.
set(SV_GEN ${CMAKE_BINARY_DIR}/packaging)
function(sv_debian_text file out)
  file(READ ${file} text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n" "\n " text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()
file(READ ${CMAKE_SOURCE_DIR}/LICENSE SV_MIT_RAW)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" SV_MIT_RAW "${SV_MIT_RAW}")
file(WRITE ${SV_GEN}/mit.txt "${SV_MIT_RAW}")
sv_debian_text(${SV_GEN}/mit.txt SV_MIT_TEXT)
sv_debian_text(${CMAKE_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt SV_CC_BY_TEXT)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${SV_GEN}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/stormvane.6 ${SV_GEN}/stormvane.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/stormvane-backup-server.8 ${SV_GEN}/stormvane-backup-server.8 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${SV_GEN}/changelog COPYONLY)
set(SV_GZIPPED)
foreach(f changelog stormvane.6 stormvane-backup-server.8)
  add_custom_command(OUTPUT ${SV_GEN}/${f}.gz
    COMMAND gzip -9nkf ${SV_GEN}/${f}
    COMMAND touch -d @${SV_DATE_EPOCH} ${SV_GEN}/${f}.gz
    DEPENDS ${SV_GEN}/${f} VERBATIM)
  list(APPEND SV_GZIPPED ${SV_GEN}/${f}.gz)
endforeach()

# PNG icons at the sizes desktops ask for, drawn from the SVG one.
add_executable(svicons tools/icons/icons.cpp src/platform/sdl/window_identity.cpp)
target_include_directories(svicons PRIVATE src)
target_link_libraries(svicons PRIVATE PkgConfig::SDL2)
add_custom_command(OUTPUT ${SV_GEN}/icons/.stamp
  COMMAND svicons ${CMAKE_SOURCE_DIR}/assets/ui/app_icon.svg ${SV_GEN}/icons ${SV_APP_ID} ${SV_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E touch ${SV_GEN}/icons/.stamp
  DEPENDS svicons ${CMAKE_SOURCE_DIR}/assets/ui/app_icon.svg VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${SV_GZIPPED} ${SV_GEN}/icons/.stamp)

# The game.
install(TARGETS stormvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SV_SHARE}/assets COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${SV_SHARE}/data COMPONENT game)
install(DIRECTORY ${SV_SOUND_DIR}/ DESTINATION ${SV_SHARE}/sounds COMPONENT game PATTERN ".stamp" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${SV_APP_ID}.desktop DESTINATION ${SV_SHARE_ROOT}/applications
        COMPONENT game)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${SV_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${SV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${SV_APP_ID}.metainfo.xml DESTINATION ${SV_SHARE_ROOT}/metainfo COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/assets/ui/app_icon.svg DESTINATION ${SV_SHARE_ROOT}/icons/hicolor/scalable/apps
        RENAME ${SV_APP_ID}.svg COMPONENT game)
install(DIRECTORY ${SV_GEN}/icons/ DESTINATION ${SV_SHARE_ROOT}/icons/hicolor COMPONENT game PATTERN ".stamp" EXCLUDE)
install(FILES ${SV_GEN}/stormvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${SV_GEN}/copyright ${SV_GEN}/changelog.gz DESTINATION ${SV_SHARE_ROOT}/doc/stormvane COMPONENT game)

# The backup server as a system service.
if(SV_SERVER)
  install(TARGETS stormvane-backup-server RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT server)
  # The configuration file is read from /etc whatever the prefix (DESTDIR still applies).
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/backup-server.conf DESTINATION /etc/stormvane COMPONENT server)
  # The unit names the program where this install puts it, so it is made at install time.
  install(CODE "
    set(SV_SERVER_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SBINDIR}\")
    string(REGEX REPLACE \"//+\" \"/\" SV_SERVER_PROGRAM \"\${SV_SERVER_PROGRAM}/stormvane-backup-server\")
    configure_file(${CMAKE_SOURCE_DIR}/packaging/stormvane-backup-server.service.in
                   ${SV_GEN}/unit/stormvane-backup-server.service @ONLY)
    execute_process(COMMAND touch -d @${SV_DATE_EPOCH} ${SV_GEN}/unit/stormvane-backup-server.service)"
    COMPONENT server)
  install(FILES ${SV_GEN}/unit/stormvane-backup-server.service DESTINATION lib/systemd/system COMPONENT server)
  install(FILES ${SV_GEN}/stormvane-backup-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
  install(FILES ${SV_GEN}/copyright ${SV_GEN}/changelog.gz DESTINATION ${SV_SHARE_ROOT}/doc/stormvane-backup-server
          COMPONENT server)
endif()

include(packaging/debian.cmake)
if(SV_TESTS)
  include(packaging/install_tests.cmake)
endif()
