# Sourced by the Wine test scripts: a fresh 64-bit prefix with one warm
# wineserver, one Xvfb of our own, the demo printers in the Windows build's
# registry, and the commands they share. Expects `windows` (the Windows
# build folder) and `root` (the source tree). Sets `work` (the scratch
# folder, also the current folder), WINEPREFIX and DISPLAY; `win` runs the
# Windows psdriver; `pass` and `fail` print one line per check and count the
# failures; everything started is stopped on exit (`pids` holds what a
# script starts itself).
work=$(mktemp -d /tmp/psdlg-wine.XXXXXX)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset PSDLG_UI PSDLG_SCRIPT PSDLG_REGISTRY PSDLG_DDE_DIR
pids=()
wine_env_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wineserver -k 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap wine_env_cleanup EXIT

failures=0
pass() { echo "PASS $1"; }
fail() { echo "FAIL $1"; shift; printf '  %s\n' "$@"; failures=$((failures + 1)); }

exec 5> "$work/display"
Xvfb -displayfd 5 -nolisten tcp -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
wineboot -i >"$work/wineboot.log" 2>&1
wineserver -p

cd "$work"
mkdir -p bin
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$windows/psdriver/psdriver.exe" > bin/win
chmod +x bin/win
export PATH=$work/bin:$PATH
cp "$root/examples/KVXCL24.ppd" "$root/examples/KVXML16.ppd" "$root/examples/DEMO.reg" .
# Wine has no "Courier New"; fontconfig on Linux gives its metric twin.
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"Courier New"="%s"\r\n\r\n' \
  "$(fc-match -f '%{family[0]}' 'Courier New')" > fonts.reg
# The demo printers through the psdriver command given ("win", or another
# build's); wine_env_demo sets them up in the Windows build.
demo_printers() {
  "$@" printer add DEMO --ppd KVXCL24.ppd --address 127.0.0.1 >/dev/null &&
  "$@" printer add DEMOMONO --ppd KVXML16.ppd >/dev/null &&
  "$@" reg import DEMO.reg >/dev/null
}
wine_env_demo() {
  win reg import fonts.reg >/dev/null && demo_printers win
}
