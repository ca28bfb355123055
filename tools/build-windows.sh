#!/usr/bin/env bash
# tools/build-windows.sh DIR [i686] [CMAKE OPTIONS...]: configures (once) and
# builds the Windows programs (psdriver.exe, psdlg.exe, wmrender.exe) into DIR
# with Debian's mingw-w64 -posix compilers. The second argument picks the
# 32-bit compilers; the default is x86-64.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
arch=x86_64
if [[ ${1:-} == i686 || ${1:-} == x86_64 ]]; then arch=$1; shift; fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
case $dir in /*) ;; *) dir=$root/$dir ;; esac
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DPSDLG_WINDOWS_ARCH=$arch -DCMAKE_BUILD_TYPE=Release -DPSDLG_TESTS=OFF -DPSDLG_BENCH=OFF \
  -DPSDLG_UNITY=ON "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(( $(nproc) + 1 ))" --target psdriver psdlg wmrender
