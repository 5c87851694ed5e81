# Install rules and the Debian package: the executable, its desktop entry, its icon in the sizes
# desktops look for, and its AppStream metainfo. Included once the window's executable is defined.
include(GNUInstallDirs)

set(MORVANEX_APP_ID org.morvanex.Morvanex)
set(MORVANEX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(MORVANEX_DESKTOP_FILE ${MORVANEX_PACKAGING_DIR}/${MORVANEX_APP_ID}.desktop)
set(MORVANEX_METAINFO_FILE ${MORVANEX_PACKAGING_DIR}/${MORVANEX_APP_ID}.metainfo.xml)
set(MORVANEX_ICON_SVG ${MORVANEX_PACKAGING_DIR}/${MORVANEX_APP_ID}.svg)
# The bitmap sizes of the icon theme that menus, docks and window lists ask for.
set(MORVANEX_ICON_SIZES 16 24 32 48 64 128 256)
# The font the window is laid out for; fontconfig finds it at run time, so the binary's shared
# libraries do not name it.
set(MORVANEX_FONT_PACKAGE fonts-liberation)

if(TARGET morvanex)
  install(TARGETS morvanex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${MORVANEX_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MORVANEX_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MORVANEX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The bitmaps are rendered from the one SVG at build time, so the two can never drift apart.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_bitmaps)
foreach(size IN LISTS MORVANEX_ICON_SIZES)
  set(bitmap ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/${MORVANEX_APP_ID}.png)
  add_custom_command(
    OUTPUT ${bitmap}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${bitmap} ${MORVANEX_ICON_SVG}
    DEPENDS ${MORVANEX_ICON_SVG}
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_bitmaps ${bitmap})
  install(FILES ${bitmap} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(morvanex-icons ALL DEPENDS ${icon_bitmaps})

# The Debian package. Its library dependencies are read off the binary by dpkg-shlibdeps; the font
# and Qt's platform plugins (loaded at run time, so invisible to shlibdeps) are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvanex)
set(CPACK_PACKAGE_VENDOR "Morvanex developers")
set(CPACK_PACKAGE_CONTACT "Morvanex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${MORVANEX_FONT_PACKAGE}, qt6-qpa-plugins")
# Qt's Wayland platform plugin, for desktops without an X server; X desktops need nothing more.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The summary above is the description's first line; these lines follow it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A small desktop utility for plain text with CR LF line breaks, as e-book and
OCR tools often write it. It writes the corrected text into a new file beside
the input: without empty lines, with hard-wrapped lines joined into
paragraphs, or without the hyphens that split words at line ends.")
include(CPack)
