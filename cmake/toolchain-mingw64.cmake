# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX threads flavour, which
# std::thread needs). Programs built with it run under wine for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMIVEX_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMIVEX_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMIVEX_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMIVEX_MINGW_HOST}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMIVEX_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread are linked in, so the program needs no mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Test programs run through wine (scripts/windows/wine-run.sh sets up a private prefix).
get_filename_component(_lumivex_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_lumivex_root}/scripts/windows/wine-run.sh")
