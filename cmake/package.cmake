# The Debian package of the desktop program, made by CPack:
#   cmake --build build --target package      (or scripts/package)
# The program, its desktop entry and AppStream metainfo under the
# application id, the icon in the hicolor theme (SVG and PNG sizes), a manual
# page, and the licences of the program and of the typefaces it carries.
# dpkg-shlibdeps finds the libraries it depends on.
set(TONELOOM_APP_ID org.toneloom.KjuToneloom)
set(data ${CMAKE_SOURCE_DIR}/shell/data)
set(staged ${CMAKE_BINARY_DIR}/package-files)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)
set(icon_sizes 16 24 32 48 64 128 256 512)
set(icon_files)
foreach(size ${icon_sizes})
  set(png ${staged}/icons/${size}/${TONELOOM_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/screens/assets/icon.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/screens/assets/icon.svg
    VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
# Compressed as Debian wants them: the best compression, no name or time inside.
add_custom_command(OUTPUT ${staged}/changelog.gz ${staged}/toneloom.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}
  COMMAND sh -c "${GZIP} -9nc '${data}/changelog' > '${staged}/changelog.gz'"
  COMMAND sh -c "${GZIP} -9nc '${data}/toneloom.1' > '${staged}/toneloom.1.gz'"
  DEPENDS ${data}/changelog ${data}/toneloom.1
  VERBATIM)
add_custom_target(package_files ALL DEPENDS ${icon_files} ${staged}/changelog.gz ${staged}/toneloom.1.gz)

install(TARGETS toneloom RUNTIME DESTINATION bin)
install(FILES ${data}/${TONELOOM_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${data}/${TONELOOM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/screens/assets/icon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${TONELOOM_APP_ID}.svg)
install(FILES ${staged}/toneloom.1.gz DESTINATION share/man/man1)
install(FILES ${data}/copyright ${staged}/changelog.gz DESTINATION share/doc/toneloom)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME toneloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Toneloom developers <toneloom@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the Ampero Mini guitar pedal")
# CPack makes the control file's description from these two: the summary
# as its first line, the text below it.
set(CPACK_PACKAGE_DESCRIPTION "A free desktop editor for the Ampero Mini guitar multi-effects pedal:
its presets on a big screen, the chain of nine blocks with every
parameter, scenes, global options and backups, over USB MIDI. Every
write that matters is read back and checked.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
