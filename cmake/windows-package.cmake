# The portable Windows folder that `cmake --install` lays out:
#   Lumivex.exe, tcl86.dll, tk86.dll   the program and the Tcl/Tk it runs on
#   lib\tcl8.6, lib\tcl8, lib\tk8.6     their script libraries (found through the program's folder)
#   ffmpeg\bin\                         empty: the user puts ffmpeg.exe here
#   lumivex-cli.exe                     the command-line program, when it is built
# The settings file is written beside Lumivex.exe when the program first starts.
#
# The setup program (scripts/windows/build.sh runs makensis on lumivex.nsi) installs the same
# folder plus the marker file that makes the installed copy keep its settings in %APPDATA%.
configure_file(${CMAKE_SOURCE_DIR}/res/windows/lumivex.nsi.in ${CMAKE_BINARY_DIR}/lumivex.nsi @ONLY)
install(TARGETS lumivex RUNTIME DESTINATION .)
if(TARGET lumivex-cli)
  install(TARGETS lumivex-cli RUNTIME DESTINATION .)
endif()
install(DIRECTORY DESTINATION ffmpeg/bin)
if(LUMIVEX_TCLTK_PREFIX)
  install(FILES "${LUMIVEX_TCLTK_PREFIX}/bin/tcl86.dll" "${LUMIVEX_TCLTK_PREFIX}/bin/tk86.dll"
          DESTINATION .)
  install(DIRECTORY "${LUMIVEX_TCLTK_PREFIX}/lib/tcl8.6" "${LUMIVEX_TCLTK_PREFIX}/lib/tcl8"
                    "${LUMIVEX_TCLTK_PREFIX}/lib/tk8.6"
          DESTINATION lib
          PATTERN "demos" EXCLUDE
          PATTERN "*.a" EXCLUDE
          PATTERN "*.sh" EXCLUDE)
endif()
