# Cross-builds the 64-bit Windows library with mingw-w64:
#   cmake -S . -B build/windows64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
# Debian's "wine" command starts the 32-bit loader whenever that is installed: 64-bit programs
# run under the 64-bit loader itself.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TESSARO_MINGW_TRIPLE x86_64-w64-mingw32)
set(TESSARO_WINE_NAMES wine64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
