# What `cmake --install` puts where on Linux (GNU install folders), and the Debian package
# that CPack makes of the same (`cpack -G DEB` in the build folder).
#   bin/lumivex, bin/lumivex-installed        the program; the marker that makes it keep its
#                                            settings in the user's configuration folder
#   bin/lumivex-cli, man1/lumivex-cli.1      the command-line program, when it is built
#   share/applications, share/metainfo        the menu entry and the AppStream description
#   share/icons/hicolor/*/apps/lumivex.*      the icon in every rendered size and as SVG
#   share/doc/lumivex/{copyright,changelog.gz}
# Included last, so that every target of the project is known here.
include(GNUInstallDirs)
set(LUMIVEX_APP_ID app.lumivex.Lumivex)
set(LUMIVEX_CONTACT_EMAIL "dev@lumivex.app")
string(TIMESTAMP LUMIVEX_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP LUMIVEX_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(linux_res "${CMAKE_SOURCE_DIR}/res/linux")
set(linux_out "${CMAKE_BINARY_DIR}/linux")

install(TARGETS lumivex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The marker's name is kInstalledMarkerName (src/settings/settings_location.h).
file(WRITE "${linux_out}/lumivex-installed"
     "This copy of Lumivex is installed: it keeps its settings in the user's configuration folder.\n")
install(FILES "${linux_out}/lumivex-installed" DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lumivex-cli)
  install(TARGETS lumivex-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Manual pages go in compressed, as Debian's policy wants them.
add_custom_command(OUTPUT "${linux_out}/lumivex.1.gz"
  COMMAND gzip -9nc "${linux_res}/lumivex.1" > "${linux_out}/lumivex.1.gz"
  DEPENDS "${linux_res}/lumivex.1" VERBATIM)
set(man_pages "${linux_out}/lumivex.1.gz")
if(TARGET lumivex-cli-manpage)
  add_custom_command(OUTPUT "${linux_out}/lumivex-cli.1.gz"
    COMMAND gzip -9nc "${CMAKE_BINARY_DIR}/man/lumivex-cli.1" > "${linux_out}/lumivex-cli.1.gz"
    DEPENDS lumivex-cli-manpage "${CMAKE_BINARY_DIR}/man/lumivex-cli.1" VERBATIM)
  list(APPEND man_pages "${linux_out}/lumivex-cli.1.gz")
endif()
add_custom_target(lumivex_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES "${linux_res}/${LUMIVEX_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(LUMIVEX_PROVIDES_CLI "")
if(TARGET lumivex-cli)
  set(LUMIVEX_PROVIDES_CLI "\n    <binary>lumivex-cli</binary>")
endif()
configure_file("${linux_res}/${LUMIVEX_APP_ID}.metainfo.xml.in"
               "${linux_out}/${LUMIVEX_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${linux_out}/${LUMIVEX_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS LUMIVEX_ICON_SIZES)
  install(FILES "${LUMIVEX_ICON_DIR}/lumivex-${size}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME lumivex.png)
endforeach()
install(FILES "${LUMIVEX_ICON_SVG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The icons are made by the build; `all` makes them.
add_custom_target(lumivex_install_icons ALL DEPENDS lumivex_icons)

# Debian's documentation files: the copyright and a changelog compressed as policy wants it.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/lumivex)
configure_file("${linux_res}/changelog.in" "${linux_out}/changelog" @ONLY)
execute_process(COMMAND gzip -9nkf "${linux_out}/changelog" RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${linux_out}/changelog")
endif()
install(FILES "${linux_res}/copyright" "${linux_out}/changelog.gz" DESTINATION ${docdir})
# The marker beside the program is a plain file, not a command: it has no manual page.
install(FILES "${linux_res}/lintian-overrides" DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME lumivex)

# The Debian package: lumivex_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumivex)
set(CPACK_PACKAGE_VENDOR Lumivex)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Lumivex developers <${LUMIVEX_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn videos into GIF, WebP, MP4 and WebM loops")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumivex turns video files into GIF animations, animated WebP pictures,
short MP4 and WebM loops, and live-photo packages, one FFmpeg run after
another, behind one window. Videos are added with the buttons, by drag and
drop or with \"Open with\" in the file manager. The interface is in
Simplified Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMIVEX_PUBLISHER_URL}")
# The shared libraries' packages (dpkg-shlibdeps), and FFmpeg, which the program runs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tkdnd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
