# `cmake --install` in the usual Linux layout, and the Debian package (cpack -G DEB) made from it:
#   bin/rotrunner, share/rotrunner/ (the data), share/applications/, share/metainfo/, share/icons/hicolor/.
set(ROTRUNNER_APP_ID org.rotrunner.Rotrunner)
set(ROTRUNNER_HOMEPAGE "https://rotrunner.org" CACHE STRING "The game's home page, named in the metainfo")
set(ROTRUNNER_SCREENSHOT_URL "${ROTRUNNER_HOMEPAGE}/screenshots" CACHE STRING
    "Where the metainfo's screenshots (docs/screenshots) are published")

install(TARGETS rotrunner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rotrunner)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/${ROTRUNNER_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/${ROTRUNNER_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${ROTRUNNER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ROTRUNNER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons are drawn from the hero's sprite at build time (Debian's python3-cairo).
find_program(ROTRUNNER_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(ROTRUNNER_ICON_STAMP ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor/256x256/apps/${ROTRUNNER_APP_ID}.png)
add_custom_command(OUTPUT ${ROTRUNNER_ICON_STAMP}
                   COMMAND ${ROTRUNNER_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tools/make_icons.py
                           ${PROJECT_SOURCE_DIR}/Assets/Sprites/Hero/Idle0.png ${CMAKE_CURRENT_BINARY_DIR}/icons
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_icons.py ${PROJECT_SOURCE_DIR}/Assets/Sprites/Hero/Idle0.png
                   COMMENT "Drawing the desktop icons")
add_custom_target(rotrunner_icons ALL DEPENDS ${ROTRUNNER_ICON_STAMP})
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_PACKAGE_NAME rotrunner)
set(CPACK_PACKAGE_VENDOR "The Rotrunner developers")
set(CPACK_PACKAGE_CONTACT "The Rotrunner developers <games@rotrunner.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D side-scrolling action runner with a small zombie")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY rotrunner)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ROTRUNNER_HOMEPAGE})
# The linked libraries come from dpkg-shlibdeps; the font, libGL and the GL driver are opened at run time,
# so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
