# What the mingw-w64 toolchain files share; each sets TESSARO_MINGW_TRIPLE, CMAKE_SYSTEM_PROCESSOR
# and TESSARO_WINE_NAMES (the Wine loaders that run its programs, in order of preference) first.
# The posix thread model is needed for std::mutex and std::thread; its runtime is linked statically.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TESSARO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSARO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSARO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TESSARO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Lets ctest (and test discovery) run the .exe files under Wine when it is installed.
find_program(TESSARO_WINE NAMES ${TESSARO_WINE_NAMES} PATHS /usr/lib/wine)
if(TESSARO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSARO_WINE})
endif()
