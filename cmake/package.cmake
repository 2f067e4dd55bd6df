# The Debian package of the desktop program, made by CPack:
#   cmake --build build --target package      (or scripts/package)
# The program (stripped; its debug information kept apart in
# build/package-files/toneloom.debug), its desktop entry and AppStream
# metainfo under the application id, two screenshots, the icon in the hicolor
# theme (SVG and PNG sizes), a manual page, and the licences of the program
# and of the typefaces it carries. dpkg-shlibdeps finds the libraries it
# depends on.
#
#   -DTONELOOM_MAINTAINER="Name <address>"   who answers for the package
#   -DTONELOOM_HOMEPAGE=https://.../          the project's address (ends in /)
set(TONELOOM_MAINTAINER "Toneloom developers <packages@toneloom.app>" CACHE STRING
    "the package's maintainer, as Name <address>")
set(TONELOOM_HOMEPAGE "https://toneloom.app/" CACHE STRING "the project's web address, ending in /")
if(NOT TONELOOM_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "TONELOOM_MAINTAINER must read Name <address>, not: ${TONELOOM_MAINTAINER}")
endif()
if(NOT TONELOOM_HOMEPAGE MATCHES "^https://[^ ]+/$")
  message(FATAL_ERROR "TONELOOM_HOMEPAGE must be an https address ending in /, not: ${TONELOOM_HOMEPAGE}")
endif()
set(TONELOOM_APP_ID org.toneloom.KjuToneloom)
set(data ${CMAKE_SOURCE_DIR}/shell/data)
set(staged ${CMAKE_BINARY_DIR}/package-files)
set(TONELOOM_RELEASE_DATE 2026-12-20)  # the date of this version's release
configure_file(${data}/${TONELOOM_APP_ID}.metainfo.xml.in ${staged}/${TONELOOM_APP_ID}.metainfo.xml @ONLY)
configure_file(${data}/copyright.in ${staged}/copyright @ONLY)
configure_file(${data}/changelog.in ${staged}/changelog @ONLY)
configure_file(${data}/toneloom.1.in ${staged}/toneloom.1 @ONLY)

# Stripped as Debian strips its programs, the debug information in a file of
# its own that the program names (gdb finds it beside the program or under
# /usr/lib/debug).
find_program(OBJCOPY objcopy REQUIRED)
add_custom_command(OUTPUT ${staged}/toneloom ${staged}/toneloom.debug
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}
  COMMAND ${OBJCOPY} --only-keep-debug --compress-debug-sections $<TARGET_FILE:toneloom> ${staged}/toneloom.debug
  COMMAND ${OBJCOPY} --strip-unneeded --remove-section=.comment --remove-section=.note
          --add-gnu-debuglink=${staged}/toneloom.debug $<TARGET_FILE:toneloom> ${staged}/toneloom
  DEPENDS toneloom
  VERBATIM)

# The screenshots the metainfo shows: the ones this build's browser tests
# took of the demo pedal (e2e/artifacts), else the copies kept in
# shell/data/screenshots.
set(screenshots)
foreach(shot presets:showcase-presets picker:showcase-picker)
  string(REPLACE ":" ";" shot ${shot})
  list(GET shot 0 name)
  list(GET shot 1 taken)
  add_custom_command(OUTPUT ${staged}/screenshots/${name}.png
    COMMAND ${CMAKE_COMMAND} -DTAKEN=${CMAKE_SOURCE_DIR}/e2e/artifacts/${taken}.png
            -DKEPT=${data}/screenshots/${name}.png -DOUT=${staged}/screenshots/${name}.png
            -P ${CMAKE_SOURCE_DIR}/cmake/screenshot.cmake
    DEPENDS ${data}/screenshots/${name}.png ${CMAKE_SOURCE_DIR}/cmake/screenshot.cmake
    VERBATIM)
  list(APPEND screenshots ${staged}/screenshots/${name}.png)
endforeach()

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
  COMMAND sh -c "${GZIP} -9nc '${staged}/changelog' > '${staged}/changelog.gz'"
  COMMAND sh -c "${GZIP} -9nc '${staged}/toneloom.1' > '${staged}/toneloom.1.gz'"
  DEPENDS ${staged}/changelog ${staged}/toneloom.1
  VERBATIM)
add_custom_target(package_files ALL DEPENDS ${icon_files} ${staged}/changelog.gz ${staged}/toneloom.1.gz
                  ${staged}/toneloom ${staged}/toneloom.debug ${screenshots})

install(PROGRAMS ${staged}/toneloom DESTINATION bin)
install(FILES ${data}/${TONELOOM_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${staged}/${TONELOOM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${screenshots} DESTINATION share/toneloom/screenshots)
install(FILES ${CMAKE_SOURCE_DIR}/screens/assets/icon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${TONELOOM_APP_ID}.svg)
install(FILES ${staged}/toneloom.1.gz DESTINATION share/man/man1)
install(FILES ${staged}/copyright ${staged}/changelog.gz DESTINATION share/doc/toneloom)
install(FILES ${data}/lintian-overrides DESTINATION share/lintian/overrides RENAME toneloom)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME toneloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${TONELOOM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TONELOOM_HOMEPAGE}")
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
set(CPACK_STRIP_FILES OFF)  # stripped above, with the debug file kept
include(CPack)
