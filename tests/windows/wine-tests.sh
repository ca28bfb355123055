#!/usr/bin/env bash
# tests/windows/wine-tests.sh LINUX_BUILD WINDOWS_BUILD
# Runs the Windows programs under Wine (64-bit, a fresh prefix, one warm
# wineserver, one Xvfb for DDEML's windows) and checks them against the
# Linux build of the same sources:
#   - the driver link over real DDEML: OK with the changed fields, Cancel,
#     a second sheet refused;
#   - the registry through the API: printers added, a REGEDIT4 file imported
#     and exported back byte for byte, two processes writing at once;
#   - one UI script per page: the returned record equals the Linux build's;
#   - psdriver snmp status against snmpd on 127.0.0.1;
#   - psdriver watermark through Wine's spooler (the printer psdriver printer
#     add set up): box size and tooLarge equal the Linux build's, and
#     Ghostscript renders the driver's PostScript file.
# Prints one line per check and exits non-zero when any fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)

source "$here/wine-env.sh"
# Everything runs in one folder with relative paths, which both builds read
# the same way; `lin` is the Linux build's psdriver with a registry and a
# link folder of its own.
cp "$here"/scripts/*.script .
mkdir -p linux
printf '#!/bin/sh\nPSDLG_REGISTRY=${PSDLG_REGISTRY:-%s} PSDLG_DDE_DIR=%s DISPLAY= exec "%s" "$@"\n' \
  "$work/linux/registry.sqlite" "$work/linux/dde" "$linux/psdriver/psdriver" > bin/lin
chmod +x bin/lin
if wine_env_demo && demo_printers lin; then pass "demo printers set up in both builds"; else fail "demo set-up"; exit 1; fi

# --- the registry through the API ---
printers='System\CurrentControlSet\Control\Print\Printers'
if win printer list | grep -q '^DEMOMONO'; then pass "registry: printers listed"; else fail "registry: printers listed"; fi
# A file with every value type and Windows-1252 names, its values and keys
# out of name order: both builds list them sorted by name, without regard to
# case and comparing as UTF-16 (the euro sign, byte 0x80, after the umlauts),
# so the exports are equal byte for byte.
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\PsdlgRoundTrip]\r\n"D Many"=hex(7):61,00,62,00,00\r\n"\x80 Euro"="x"\r\n"A Text"="Gr\xfc\xdfe \\"quoted\\""\r\n"\xe4rger"=dword:00000001\r\n"C Bytes"=hex:00,01,fe,ff\r\n"b Number"=dword:0000002a\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\PsdlgRoundTrip\\\x80uro]\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\PsdlgRoundTrip\\Zoo]\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\PsdlgRoundTrip\\Stra\xdfe]\r\n"\xc4pfel"="\x80 5"\r\n\r\n' > roundtrip-in.reg
# The Linux side starts from an empty registry, so that "Software" keeps the
# case it has in the system registry.
PSDLG_REGISTRY=$work/linux/roundtrip.sqlite lin reg import roundtrip-in.reg >/dev/null &&
  PSDLG_REGISTRY=$work/linux/roundtrip.sqlite lin reg export 'Software\PsdlgRoundTrip' roundtrip.reg >/dev/null
win reg import roundtrip-in.reg >/dev/null && win reg export 'Software\PsdlgRoundTrip' roundtrip-win.reg >/dev/null
if [ -s roundtrip.reg ] && cmp -s roundtrip.reg roundtrip-win.reg; then
  pass "registry: a .reg file imported and exported back, byte for byte as the Linux build's (names sorted)"
else
  fail "registry: .reg round trip" "$(diff <(od -c roundtrip.reg) <(od -c roundtrip-win.reg 2>&1) | head -8)"
fi
# Two processes writing at once: neither loses the other's keys.
for n in 1 2; do
  { printf 'REGEDIT4\r\n\r\n'
    for k in $(seq 20); do printf '[HKEY_LOCAL_MACHINE\\Software\\PsdlgWriter%s\\K%s]\r\n"V"=dword:%08x\r\n\r\n' $n $k $k; done
  } > writer$n.reg
done
win reg import writer1.reg >/dev/null & w1=$!
win reg import writer2.reg >/dev/null & w2=$!
wait $w1 && wait $w2
count=$(for n in 1 2; do win reg export "Software\\PsdlgWriter$n"; done | grep -c '"V"=dword')
if [ "$count" = 40 ]; then pass "registry: two writers at once keep all 40 keys"; else fail "registry: two writers" "found $count of 40 values"; fi

# --- the link over real DDEML ---
out=$(timeout 60 win properties --printer DEMO --script layout.script --dump 2>&1)
if grep -q '^OK$' <<<"$out" && grep -q '^orientation=2$' <<<"$out" && grep -q '^pagesPerSheet=2$' <<<"$out"; then
  pass "link: OK with the changed fields"
else
  fail "link: OK" "$(head -5 <<<"$out")"
fi
out=$(timeout 60 win properties --printer DEMO --script cancel.script 2>&1)
if grep -q '^Cancel$' <<<"$out"; then pass "link: Cancel"; else fail "link: Cancel" "$(head -5 <<<"$out")"; fi
# A sheet already holds the service: the second is refused with its message.
PSDLG_UI=headless wine "$windows/psdlg/psdlg.exe" >/dev/null 2>&1 &
first=$!
pids+=($first)
sleep 3  # psdlg registers its service within a second of starting
out=$(timeout 60 win properties --printer DEMO --script layout.script 2>&1)
status=$?
kill $first 2>/dev/null
if [ $status = 1 ] && grep -q 'another property sheet is open' <<<"$out"; then
  pass "link: a second sheet is refused"
else
  fail "link: second sheet (status $status)" "$(head -5 <<<"$out")"
fi

# --- one script per page, the record equal to the Linux build's ---
for page in layout paper features overlay fonts info; do
  a=$(timeout 60 lin properties --printer DEMO --script $page.script --dump 2>&1 | grep -v '^driverFilePath=')
  b=$(timeout 60 win properties --printer DEMO --script $page.script --dump 2>&1 | grep -v '^driverFilePath=')
  if grep -q '^OK$' <<<"$a" && [ "$a" = "$b" ]; then
    pass "page $page: record equal to the Linux build's"
  else
    fail "page $page" "$(diff <(echo "$a") <(echo "$b") | head -8)"
  fi
done

# --- SNMP against snmpd on loopback ---
snmpd=$(command -v snmpd || echo /usr/sbin/snmpd)
if [ -x "$snmpd" ]; then
  port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  printf 'agentaddress udp:127.0.0.1:%s\nrocommunity public 127.0.0.1\npass_persist .1.3.6.1.4.1.32473 %s %s 32473\n' \
    "$port" "$(command -v python3)" "$root/tests/snmp/fixtures/printer-mib.py" > snmpd.conf
  "$snmpd" -f -C -c snmpd.conf -Lf snmpd.log -p snmpd.pid &
  pids+=($!)
  sleep 1
  a=$(PSDLG_SNMP_PORT=$port lin snmp status --address 127.0.0.1 2>&1)
  b=$(PSDLG_SNMP_PORT=$port win snmp status --address 127.0.0.1 2>&1)
  if [ -n "$a" ] && [ "$a" = "$b" ] && grep -qi 'toner' <<<"$b"; then
    pass "snmp status equal to the Linux build's"
  else
    fail "snmp status" "$(diff <(echo "$a") <(echo "$b") | head -8)"
  fi
else
  fail "snmp status" "snmpd is not installed"
fi

# --- the watermark, printed through Wine's spooler ---
# wmrender.exe prints on the printer that psdriver.exe printer add gave the
# spooler (Wine's PostScript driver with the PPD, port FILE:); the box size
# comes back through the job file. Text and glyph outlines, each once.
for variant in "text:--angle 450" "outline:--outline --angle 900 --bold"; do
  name=${variant%%:*}
  a=$(lin watermark --printer DEMO --text VERTRAULICH ${variant#*:} --out wm-linux-$name.ps 2>&1 | grep -E '^(boxWidth|boxHeight|tooLarge)=')
  b=$(win watermark --printer DEMO --text VERTRAULICH ${variant#*:} --out wm-windows-$name.ps 2>&1 | grep -E '^(boxWidth|boxHeight|tooLarge)=')
  if [ -n "$a" ] && [ "$a" = "$b" ]; then
    pass "watermark ($name): box size and tooLarge equal the Linux build's"
  else
    fail "watermark ($name)" "linux: $a" "windows: $b"
  fi
  # The spooler's driver wrote the file, and Ghostscript finds ink on the page.
  ink=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox wm-windows-$name.ps 2>&1 | grep '^%%BoundingBox:')
  if grep -q '^%%Creator: Wine PostScript Driver' wm-windows-$name.ps 2>/dev/null && [ -n "$ink" ] &&
     [ "$ink" != "%%BoundingBox: 0 0 0 0" ]; then
    pass "watermark ($name): printed by the spooler, Ghostscript renders it ($ink)"
  else
    fail "watermark ($name): spooler output" "$(head -3 wm-windows-$name.ps 2>&1)" "ink: $ink"
  fi
done

echo "$failures failed"
[ $failures = 0 ]
