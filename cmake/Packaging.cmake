# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules and the Debian package: the executable, its desktop entry, its icon in the sizes
# desktops look for, its AppStream metainfo, its manual page, and the copyright file and changelog
# a Debian package carries. Included once the window's executable is defined.
include(GNUInstallDirs)

set(MORVANEX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(MORVANEX_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)
# The desktop entry, the metainfo and the manual page name the app id, the version or the caption;
# they are written from the project's own definitions, the first two under the names desktops
# look for.
set(MORVANEX_DESKTOP_FILE ${MORVANEX_GENERATED_DIR}/${MORVANEX_APP_ID}.desktop)
set(MORVANEX_METAINFO_FILE ${MORVANEX_GENERATED_DIR}/${MORVANEX_APP_ID}.metainfo.xml)
set(MORVANEX_MANUAL_PAGE ${MORVANEX_GENERATED_DIR}/morvanex.1)
configure_file(${MORVANEX_PACKAGING_DIR}/morvanex.desktop.in ${MORVANEX_DESKTOP_FILE} @ONLY)
configure_file(${MORVANEX_PACKAGING_DIR}/morvanex.metainfo.xml.in ${MORVANEX_METAINFO_FILE} @ONLY)
configure_file(${MORVANEX_PACKAGING_DIR}/morvanex.1.in ${MORVANEX_MANUAL_PAGE} @ONLY)
set(MORVANEX_ICON_SVG ${MORVANEX_PACKAGING_DIR}/morvanex.svg)
set(MORVANEX_CHANGELOG ${MORVANEX_PACKAGING_DIR}/changelog)
set(MORVANEX_COPYRIGHT_FILE ${MORVANEX_PACKAGING_DIR}/copyright)
# The bitmap sizes of the icon theme that menus, docks and window lists ask for.
set(MORVANEX_ICON_SIZES 16 24 32 48 64 128 256)
# The font the window is laid out for; fontconfig finds it at run time, so the binary's shared
# libraries do not name it.
set(MORVANEX_FONT_PACKAGE fonts-liberation)

# Whoever builds the package answers for it; lintian and apt want a name and a mail address.
set(MORVANEX_MAINTAINER "Morvanex developers <developers@morvanex.org>"
    CACHE STRING "The Debian package's maintainer, as \"Name <address>\"")
if(NOT MORVANEX_MAINTAINER MATCHES "^[^<>,]*[^<>, ] <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "MORVANEX_MAINTAINER is \"${MORVANEX_MAINTAINER}\"; give it as "
                      "\"Name <address>\", for example \"Jane Doe <jane@example.org>\".")
endif()

if(TARGET morvanex)
  install(TARGETS morvanex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped install (`cmake --install --strip`, and so the package) also drops what Debian's
  # own packages drop: the compilers' identification and the notes section that nothing reads.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(
        COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:morvanex>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

install(FILES ${MORVANEX_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MORVANEX_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MORVANEX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MORVANEX_APP_ID}.svg)

# The bitmaps are rendered from the one SVG at build time, so the two can never drift apart.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_bitmaps)
foreach(size IN LISTS MORVANEX_ICON_SIZES)
  set(bitmap ${MORVANEX_GENERATED_DIR}/icons/${size}x${size}/${MORVANEX_APP_ID}.png)
  add_custom_command(
    OUTPUT ${bitmap}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANEX_GENERATED_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${bitmap} ${MORVANEX_ICON_SVG}
    DEPENDS ${MORVANEX_ICON_SVG}
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_bitmaps ${bitmap})
  install(FILES ${bitmap} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(morvanex-icons ALL DEPENDS ${icon_bitmaps})

# The manual page and the changelog are installed compressed, as `man` and Debian expect them.
# gzip -n leaves out the name and the time of the file, so the same text gives the same bytes.
find_program(GZIP gzip REQUIRED)
function(morvanex_compress plain compressed)
  get_filename_component(name ${plain} NAME)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND sh -c [["$0" -9n --stdout -- "$1" >"$2"]] ${GZIP} ${plain} ${compressed}
    DEPENDS ${plain}
    COMMENT "Compressing ${name}"
    VERBATIM)
endfunction()
set(MORVANEX_MANUAL_PAGE_GZ ${MORVANEX_GENERATED_DIR}/morvanex.1.gz)
set(MORVANEX_CHANGELOG_GZ ${MORVANEX_GENERATED_DIR}/changelog.gz)
morvanex_compress(${MORVANEX_MANUAL_PAGE} ${MORVANEX_MANUAL_PAGE_GZ})
morvanex_compress(${MORVANEX_CHANGELOG} ${MORVANEX_CHANGELOG_GZ})
add_custom_target(morvanex-docs ALL DEPENDS ${MORVANEX_MANUAL_PAGE_GZ} ${MORVANEX_CHANGELOG_GZ})
install(FILES ${MORVANEX_MANUAL_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MORVANEX_CHANGELOG_GZ} ${MORVANEX_COPYRIGHT_FILE} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its library dependencies are read off the binary by dpkg-shlibdeps; the font
# and Qt's platform plugins (loaded at run time, so invisible to shlibdeps) are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Morvanex developers")
set(CPACK_PACKAGE_CONTACT "${MORVANEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MORVANEX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageDirectoryModes.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${MORVANEX_FONT_PACKAGE}, qt6-qpa-plugins")
# Qt's Wayland platform plugin, for desktops without an X server; X desktops need nothing more.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The summary above is the description's first line; these lines follow it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A small desktop utility for plain text as e-book and OCR tools write it, with
Windows, Unix or classic line breaks, in any 8-bit encoding, UTF-8 or UTF-16.
It writes the corrected text into a new file beside the input: without empty
lines, with hard-wrapped lines joined into paragraphs, or without the hyphens
that split words at line ends.")
include(CPack)
