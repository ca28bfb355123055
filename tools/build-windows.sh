#!/usr/bin/env bash
# tools/build-windows.sh DIR [i686|x86_64] [--platform-only] [CMAKE OPTIONS...]:
# configures (once) and builds the Windows programs (psdriver.exe, psdlg.exe,
# wmrender.exe) into DIR with Debian's mingw-w64 -posix compilers, optimised
# (Release) unless the options say otherwise. The second argument picks the
# 32-bit compilers; the default is x86-64. --platform-only builds the
# platform libraries alone (every Win32 file, no program): what a compile
# check of another architecture needs, since only there do the system's
# types and calling conventions differ.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
arch=x86_64
if [[ ${1:-} == i686 || ${1:-} == x86_64 ]]; then arch=$1; shift; fi
platform_only=false
if [[ ${1:-} == --platform-only ]]; then platform_only=true; shift; fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
case $dir in /*) ;; *) dir=$root/$dir ;; esac
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DPSDLG_WINDOWS_ARCH=$arch -DCMAKE_BUILD_TYPE=Release -DPSDLG_TESTS=OFF -DPSDLG_BENCH=OFF \
  -DPSDLG_UNITY=ON "${launcher[@]}" "$@" >/dev/null
targets=(psdriver psdlg wmrender)
if $platform_only; then
  mapfile -t targets < <(ninja -C "$dir" -t targets all | sed -n 's/^\(platform_[a-z0-9_]*\): phony$/\1/p')
fi
cmake --build "$dir" -j "$(( $(nproc) + 1 ))" --target "${targets[@]}"
