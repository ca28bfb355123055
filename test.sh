#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, builds the normal and the
# sanitizer (ASan + UBSan) trees, runs every test in the normal build and the
# fast tests in the sanitizer build. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

# Real-world PPD input for the corpus test, unpacked once.
export PSDLG_PPD_CORPUS=${PSDLG_PPD_CORPUS:-$PWD/build/ppd-corpus}
corpus_tool=../shared/tools/make-ppd-corpus.sh
if [ ! -d "$PSDLG_PPD_CORPUS/openprinting" ] && [ -f "$corpus_tool" ]; then
  bash "$corpus_tool" "$PSDLG_PPD_CORPUS" >/dev/null
fi

# The normal tree is optimised without debug information; the sanitizer tree
# is unoptimised (-O0 halves its compile time against -O1, and the checks
# are the same) with assertions on, and it builds only the fast tests it
# runs. Libraries build in unity units. These choices keep the build short
# on a two-core machine.
tools/build.sh build -DPSDLG_SANITIZE=OFF -DPSDLG_UNITY=ON -DCMAKE_BUILD_TYPE=Release
tools/build.sh build-asan -DPSDLG_SANITIZE=ON -DPSDLG_UNITY=ON -DPSDLG_BENCH=OFF -DPSDLG_TEST_LABELS=fast \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0

# The sanitizer tests mostly wait on child processes, sockets and servers
# (about a third of a core): they run while the remaining trees compile, and
# their output follows once they are done.
status=0
asan_log=build-asan/ctest-output.txt
ctest --test-dir build-asan -L fast --output-on-failure -j "$(nproc)" >"$asan_log" 2>&1 &
asan_tests=$!

# The libFuzzer targets (clang), built alone: only the libraries they use.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DPSDLG_FUZZ=ON \
  -DPSDLG_TESTS=OFF -DPSDLG_BENCH=OFF -DPSDLG_UNITY=ON -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build build-fuzz --target fuzzers -j "$(( $(nproc) + 1 ))"

# The Windows programs with mingw-w64, unoptimised: these trees only run
# checks, and -O0 compiles in less than half the time (tools/build-windows.sh
# builds users' programs optimised). The x86-64 tree runs its checks under
# Wine below. The i686 tree (32-bit Wine cannot start where the kernel has
# 32-bit emulation off) compiles the platform layer alone: every Win32 file,
# where the system's types and calling conventions differ between the two
# architectures (the portable code compiles for Windows in the x86-64 tree;
# all three 32-bit programs: tools/build-windows.sh DIR i686).
tools/build-windows.sh build-win -DCMAKE_BUILD_TYPE=None
tools/build-windows.sh build-win32 i686 --platform-only -DCMAKE_BUILD_TYPE=None

wait "$asan_tests" || status=1
cat "$asan_log"
# Most of these tests wait on processes, servers and the display as well:
# twice as many at once as there are cores.
ctest --test-dir build --output-on-failure -j "$(( $(nproc) * 2 ))" || status=1
# The Windows programs under Wine, checked against the normal tree.
tests/windows/wine-tests.sh build build-win || status=1
# The Windows sheet and dialogs in real Win32 windows, driven by X input.
tests/windows/wine-window-tests.sh build-win || status=1
# Each fuzz target over its seed corpus, then a few seconds of mutation.
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$(nproc)" || status=1
exit $status
