# Cross-compiles the Windows programs with Debian's mingw-w64 (the -posix
# compilers: the win32 thread model has no std::mutex).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DPSDLG_WINDOWS_ARCH=i686 ...
# PSDLG_WINDOWS_ARCH is x86_64 (the default) or i686.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT PSDLG_WINDOWS_ARCH)
  set(PSDLG_WINDOWS_ARCH x86_64)
endif()
set(PSDLG_WINDOWS_ARCH ${PSDLG_WINDOWS_ARCH} CACHE STRING "x86_64 or i686")
set(CMAKE_SYSTEM_PROCESSOR ${PSDLG_WINDOWS_ARCH})
set(_triple ${PSDLG_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The programs carry their C and C++ runtimes, so they run without the
# compiler's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
