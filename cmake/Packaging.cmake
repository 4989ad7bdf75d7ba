# Installing and packaging the game.
#
#   cmake --install build/release --prefix /usr     (or DESTDIR=... for a staging root)
#   cpack --config build/release/CPackConfig.cmake  (a Debian package; tools/package.sh)
#
# The usual prefix layout: the programs in bin/, the shipped settings and assets in
# share/corvath/ (Paths::ShareDir finds them from the program's own place), the
# desktop entry in share/applications/ and the icon in share/icons/.
include(GNUInstallDirs)

install(TARGETS corvath RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
if(TARGET corvath-server)
  install(TARGETS corvath-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/config/corvath.toml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/corvath/config COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/corvath/assets COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvath.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvath.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvath COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvath)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvath")
set(CPACK_PACKAGE_CONTACT "Corvath team <team@corvath.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D action dungeon crawler")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Procedural dungeons, a warrior or an archer hero, melee, bow and spells,\n loot of four rarities, crafting, a shop, quests and an arena.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries from what the programs link; the rest by name: the fonts of
# every text and the certificates the requests check against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, ca-certificates")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs without their debug information (8 MB installed instead of 200).
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# Only what players need: no test programs, no development files.
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};game;/")
include(CPack)
