# Cross-building for 64-bit Windows from Debian with mingw-w64 (the posix thread model,
# for std::thread and its kin). Every program is one file: the C and C++ runtimes and
# the thread library are linked in, and so is zlib, whose DLL Windows does not have.
# The programs built run here under Wine, which ctest and the build's own tools use.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The programs shipped are stripped: the default build makes no debugging information,
# which took a third of the compile.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG" CACHE STRING "")
set(ZLIB_USE_STATIC_LIBS ON)

# Wine in a prefix of the build's own (cmake/wine_run), for the build's tools and ctest.
set(DUNMARROW_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine_run ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DUNMARROW_WINE_RUN})
