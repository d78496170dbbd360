# Windows-only test pieces, included from tests/CMakeLists.txt.

# The stand-in for ffmpeg.exe that the child-process tests start; built beside core_tests.exe,
# where they look for it.
add_executable(stand_in_ffmpeg ${CMAKE_CURRENT_SOURCE_DIR}/platform/stand_in_ffmpeg_win32.cc)
target_link_options(stand_in_ffmpeg PRIVATE -municode)
target_link_libraries(stand_in_ffmpeg PRIVATE shell32)
add_dependencies(core_tests stand_in_ffmpeg)

# Starts the portable program, finds its window, closes it and checks the settings file.
add_test(NAME windows_smoke
         COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows/smoke-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_smoke PROPERTIES LABELS windows RESOURCE_LOCK display)

# Drags files and a folder from an X program onto the list and the output field.
add_test(NAME windows_drop
         COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows/drop-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_drop PROPERTIES LABELS windows RESOURCE_LOCK display)

# A whole run from the window: a drop, 开始转换, the stand-in as ffmpeg.exe.
add_test(NAME windows_run
         COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows/run-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_run PROPERTIES LABELS windows RESOURCE_LOCK display)

# The setup program: silent install, the installed program's window, silent uninstall.
add_test(NAME windows_setup
         COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows/setup-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_setup PROPERTIES LABELS windows RESOURCE_LOCK display)

# The preview window: a double-click opens it, a trial is made by the stand-in and plays.
add_test(NAME windows_preview
         COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows/preview-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_preview PROPERTIES LABELS windows RESOURCE_LOCK display)
