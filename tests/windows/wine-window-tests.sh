#!/usr/bin/env bash
# tests/windows/wine-window-tests.sh WINDOWS_BUILD
# The Windows psdlg in real Win32 windows under Wine and Xvfb, driven by real
# X input (xdotool), as a user drives it:
#   - the Paper page: a paper chosen with the mouse and the keys of the open
#     list, the advanced paper dialog opened and closed, OK clicked: the
#     record psdriver gets back holds the paper;
#   - Enter presses OK, Escape presses Cancel;
#   - a group of radio buttons is one tab stop, the arrows move in it; a
#     double click on a check box is two clicks;
#   - the open-file dialog (GetOpenFileName) of the PostScript options: a
#     typed file name comes back as the header path;
#   - every page and the dialogs photographed into WINDOWS_BUILD/window-shots;
#   - a printer that never answers: the Consumables page shows while it
#     waits for the printer (the window keeps painting).
# Prints one line per check and exits non-zero when any fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
windows=$(cd "$1" && pwd)
shots=$windows/window-shots
rm -rf "$shots"
mkdir -p "$shots"
source "$here/wine-env.sh"
if wine_env_demo; then pass "demo printers set up"; else fail "demo set-up"; exit 1; fi
# Xvfb has no window manager; Wine's windows wait for one's marks when they
# are hidden (wm-state.c gives them).
if cc -O -o wm-state "$here/wm-state.c" -lX11 && { ./wm-state > wm-state.out & pids+=($!); }; then
  for _ in $(seq 50); do [ -s wm-state.out ] && break; sleep 0.1; done
fi
[ -s wm-state.out ] || { fail "the window-state helper did not start"; exit 1; }
export PSDLG_TRACE_FILE=$work/trace.txt

# --- helpers ---
# Input is followed by waiting for psdlg to have taken it, not by fixed
# sleeps: psdlg marks "synced" in its trace each time it has brought its
# windows up to the model, and "wait cursor on"/"off" around a wait for the
# printer.
sent=0 done=0
# The last mark $1 in the trace, in ns (0 when there is none).
last_mark() { awk -v what="$1" '{ line = $0; sub(/^[^ ]* [^ ]* /, "", line) } line == what { t = $1 } END { print (t == "" ? 0 : t) }' "$PSDLG_TRACE_FILE" 2>/dev/null; }
now_ns() { date +%s%N; }
# Notes the time before and after input is sent.
input_start() { sent=$(now_ns); }
input_end() { done=$(now_ns); }
# Waits (20 s at most) until psdlg has synced its windows after the last
# input began and then stayed quiet for $1 ms (150 unless given) since
# that and since the input ended. Input that changes nothing (a click into
# the edit that has the focus) brings no mark: half a second of quiet
# after it is taken as its end.
settle() {
  local quiet=$((${1:-150} * 1000000)) last now
  for _ in $(seq 400); do
    last=$(last_mark synced)
    now=$(now_ns)
    if { [ "$last" -gt "$sent" ] || [ $((now - done)) -ge 500000000 ]; } &&
      [ $((now - last)) -ge "$quiet" ] && [ $((now - done)) -ge "$quiet" ]; then return 0; fi
    sleep 0.05
  done
  return 1
}
# The first visible window whose name matches, waited for up to 10 s.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits up to 10 s until the window is no longer shown.
wait_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
# The dialog base units psdlg measured from its dialog font (its trace).
base_units() {
  for _ in $(seq 50); do
    read -r bx by < <(sed -n 's/.*base units \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$PSDLG_TRACE_FILE" 2>/dev/null | tail -n1)
    [ -n "${bx:-}" ] && return 0
    sleep 0.1
  done
  return 1
}
pxx() { echo $(($1 * bx / 4)); }
pxy() { echo $(($1 * by / 8)); }
# Clicks a point of dialog $1 given in dialog units ($2, $3) plus pixels
# ($4, $5).
click_du() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  input_start
  xdotool mousemove --sync $((X + $(pxx "$2") + $4)) $((Y + $(pxy "$3") + $5)) click 1
  input_end
  settle
}
# Clicks a point of a page of the sheet $1 given in dialog units ($2, $3)
# plus pixels ($4, $5); the page lies 7 x 21 dialog units into the sheet.
click_du_page() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  input_start
  xdotool mousemove --sync $((X + $(pxx 7) + $(pxx "$2") + $4)) $((Y + $(pxy 21) + $(pxy "$3") + $5)) click 1
  input_end
  settle
}
# Keys go where the pointer is (no window manager): the pointer is put on
# the window first, at its top left corner (without --sync, which waits
# long when the pointer is there already). `press` only sends them (for
# keys after which psdlg ends or a message box runs); `keys` then waits
# until psdlg has taken them.
press() {
  local X Y WIDTH HEIGHT SCREEN WINDOW id=$1
  shift
  eval "$(xdotool getwindowgeometry --shell "$id")"
  input_start
  xdotool mousemove $((X + 2)) $((Y + 2)) sleep 0.1 key --delay 50 "$@"
  input_end
}
keys() {
  press "$@"
  settle
}
# Waits (20 s at most) until psdlg has begun waiting for the printer after
# the last input began, has given up, and has synced its windows after.
wait_printer() {
  local on off
  for _ in $(seq 400); do
    on=$(last_mark "wait cursor on") off=$(last_mark "wait cursor off")
    if [ "$on" -gt "$sent" ] && [ "$off" -gt "$on" ]; then settle 300; return; fi
    sleep 0.05
  done
  return 1
}
# Waits (5 s at most) until two screenshots of window $1 in a row are the
# same: a window of the system's (a message box) has painted.
wait_painted() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage painted-a.png 2>/dev/null
  for _ in $(seq 50); do
    sleep 0.1
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage painted-b.png 2>/dev/null
    cmp -s painted-a.png painted-b.png && return 0
    mv painted-b.png painted-a.png
  done
  return 1
}
# A screenshot of the window as the screen shows it (its drop-down lists
# are windows of their own, on top of it).
shot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$2.png" 2>/dev/null
}
# Clicks the sheet's OK button, the first of the three right-aligned below
# the page.
click_ok() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$sheet")"
  xdotool mousemove --sync $((X + WIDTH - $(pxx 7) - 3 * $(pxx 50) - 2 * $(pxx 4) + 20)) \
    $((Y + HEIGHT - $(pxy 7) - $(pxy 14) + 8)) click 1
}
# Whether window $1 has the size of a template of $2 x $3 dialog units.
has_du_size() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$WIDTH" = "$(pxx "$2")" ] && [ "$HEIGHT" = "$(pxy "$3")" ]
}
# Starts the sheet on the demo printer; sets `sheet` (its window) and `run`
# (psdriver's process).
start_sheet() {
  : > "$PSDLG_TRACE_FILE"
  input_start
  win properties --printer DEMO --dump "$@" > "$work/reply.txt" 2>&1 &
  run=$!
  sheet=$(wait_window '^HALVOR-KVX CL2400$') && base_units || return 1
  # The sheet takes keys once it is shown and active (psdlg notes it).
  for _ in $(seq 100); do grep -q 'window shown' "$PSDLG_TRACE_FILE" && break; sleep 0.1; done
  input_end
  settle
}
# Waits for psdriver to end (10 s at most) and prints its reply.
reply() {
  for _ in $(seq 100); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
  kill "$run" 2>/dev/null
  wait "$run" 2>/dev/null
  cat "$work/reply.txt"
}

# --- the Paper page through real input, OK clicked ---
if start_sheet; then
  shot "$sheet" 103-layout
  keys "$sheet" ctrl+Tab
  shot "$sheet" 104-paper
  before=$(sed -n 's/^paperSize=//p' "$work/reply.txt")
  click_du_page "$sheet" 7 17 20 4         # the paper list opens
  shot "$sheet" 104-paper-list
  # The page stays drawn beside the open list: its label "Papierformat" above
  # the list shows as before.
  label="$(pxx 170)x$(pxy 10)+$(($(pxx 7) + $(pxx 7)))+$(($(pxy 21) + $(pxy 7)))"
  convert "$shots/104-paper.png" -crop "$label" +repage label-before.png
  convert "$shots/104-paper-list.png" -crop "$label" +repage label-open.png
  if [ "$(compare -metric AE label-before.png label-open.png null: 2>&1)" = 0 ]; then
    pass "the page stays drawn while its drop-down list is open"
  else
    fail "the page's label changed while the list is open" "$shots/104-paper-list.png"
  fi
  input_start
  xdotool key --delay 50 Down Down Return  # A4 -> A5 -> A6
  input_end
  settle
  click_du_page "$sheet" 7 130 20 4        # "Erweitertes Papiermanagement"
  if advanced=$(wait_window '^Erweitertes Papiermanagement$'); then
    settle
    shot "$advanced" 121-advanced-paper
    if has_du_size "$advanced" 230 140; then
      pass "advanced paper dialog is 230 x 140 dialog units of the dialog font"
    else
      fail "advanced paper dialog size" "$(xdotool getwindowgeometry "$advanced" | tail -n1), base units $bx $by"
    fi
    keys "$advanced" Escape
    wait_gone "$advanced" && pass "advanced paper dialog opened and closed" || fail "advanced paper dialog stays open"
  else
    fail "advanced paper dialog did not open"
  fi
  click_ok
  out=$(reply)
  if grep -q '^OK$' <<<"$out" && grep -q '^paperSize=70$' <<<"$out"; then
    pass "paper chosen with real input comes back with OK (paperSize=70, A6)"
  else
    fail "paper by real input" "$(grep -E '^(OK|Cancel|paperSize=)' <<<"$out" | head -4)" "$(tail -3 <<<"$out")"
  fi
else
  fail "the sheet did not show" "$(cat "$work/reply.txt" | head -3)"
fi

# --- Enter presses OK, Escape presses Cancel; F1 opens the help ---
# The browser Wine starts for ShellExecute (xdg-open) only notes the address.
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/browser.txt"\n' "$work" > bin/xdg-open
chmod +x bin/xdg-open
for case in "Return OK" "Escape Cancel"; do
  read -r key want <<<"$case"
  if start_sheet; then
    click_du_page "$sheet" 14 33 4 4   # "Querformat"
    if [ "$key" = Return ]; then
      keys "$sheet" F1
      for _ in $(seq 50); do [ -s browser.txt ] && break; sleep 0.1; done
      if grep -q 'psdlg\.html' browser.txt 2>/dev/null; then
        pass "F1 opens the help in the browser ($(head -n1 browser.txt))"
      else
        fail "F1 opened no help" "$(cat browser.txt 2>/dev/null)"
      fi
    fi
    press "$sheet" "$key"
    out=$(reply)
    if grep -q "^$want\$" <<<"$out" && { [ "$want" = Cancel ] || grep -q '^orientation=2$' <<<"$out"; }; then
      pass "$key presses $want"
    else
      fail "$key presses $want" "$(head -3 <<<"$out")"
    fi
  else
    fail "the sheet did not show ($key)"
  fi
done

# --- a group of radio buttons is one tab stop, the arrows move in it; a
# double click on a check box is two clicks ---
# "Querformat" clicked, Up checks "Hochformat", Down "Querformat" again;
# Tab leaves the orientation buttons in one step (past "Querformat
# (rotiert)" to the pages per sheet), where Down picks 2 pages per sheet.
# Then "Seitenränder Drucken" double-clicked (on, off) and clicked once
# more, a little to the right (no third click of a double click): on.
if start_sheet; then
  click_du_page "$sheet" 14 33 4 4   # "Querformat"
  keys "$sheet" Up Down Tab Down
  eval "$(xdotool getwindowgeometry --shell "$sheet")"
  input_start
  xdotool mousemove --sync $((X + $(pxx 21) + 4)) $((Y + $(pxy 187) + 4)) click --repeat 2 --delay 80 1
  input_end
  settle
  click_du_page "$sheet" 14 166 30 4
  click_ok
  out=$(reply)
  if grep -q '^OK$' <<<"$out" && grep -q '^orientation=2$' <<<"$out" && grep -q '^pagesPerSheet=2$' <<<"$out"; then
    pass "the arrows move within the orientation buttons, Tab leaves them in one step"
  else
    fail "radio group keys" "$(grep -E '^(OK|Cancel|orientation=|pagesPerSheet=)' <<<"$out" | head -3)"
  fi
  if grep -q '^printPageBorders=1$' <<<"$out"; then
    pass "a double click on a check box toggles it twice"
  else
    fail "double click on a check box" "$(grep -E '^printPageBorders=' <<<"$out")"
  fi
else
  fail "the sheet did not show (radio group)"
fi

# --- Alt with an underlined letter ("&90°" in the graphics options), typing
# and an up-down control (the document options) ---
if start_sheet; then
  keys "$sheet" ctrl+Tab ctrl+Tab
  click_du_page "$sheet" 180 21 10 4
  if graphics=$(wait_window '^Grafikoptionen$'); then
    keys "$graphics" alt+9 Return
    wait_gone "$graphics" || fail "graphics options stay open after Enter"
  fi
  # Typing into the copies edit (digits only, three at most), then the
  # up-down control's upper arrow: 1 x 2 3 4 leaves "123", the arrow 124.
  click_du_page "$sheet" 113 124 10 4
  if document=$(wait_window '^Dokument-Optionen$'); then
    click_du "$document" 48 51 20 5
    keys "$document" End BackSpace BackSpace BackSpace 1 x 2 3 4
    click_du "$document" 78 51 5 2
    # Tab goes on to the scaling edit and selects its text: 50 replaces it.
    keys "$document" Tab 5 0
    shot "$document" 114-document-options-typed
    keys "$document" Return
    wait_gone "$document" || fail "document options stay open after Enter"
  fi
  click_ok
  out=$(reply)
  if grep -q '^OK$' <<<"$out" && grep -q '^rotation=1$' <<<"$out"; then
    pass "Alt+9 chooses 90 degrees, Enter closes the dialog with OK"
  else
    fail "Alt mnemonic" "$(grep -E '^(OK|Cancel|rotation=)' <<<"$out" | head -3)"
  fi
  if grep -q '^copies=124$' <<<"$out" && grep -q '^scaling=50$' <<<"$out"; then
    pass "typed copies keep their digits and limit, the up-down control counts on, Tab goes to the scaling"
  else
    fail "copies typed and spun, scaling after Tab" "$(grep -E '^(copies|scaling)=' <<<"$out")"
  fi
else
  fail "the sheet did not show (mnemonic)"
fi

# --- the open-file dialog (GetOpenFileName) behind "Durchsuchen" of the
# PostScript options (with "Externe Kopfzeile benutzen"): a typed file name
# comes back as the header path ---
if start_sheet; then
  keys "$sheet" ctrl+Tab ctrl+Tab
  click_du_page "$sheet" 7 124 10 4
  if postscript=$(wait_window '^PostScript$'); then
    click_du "$postscript" 15 98 3 4      # "Externe Kopfzeile benutzen"
    click_du "$postscript" 150 114 10 4   # "Durchsuchen"
    if open=$(wait_window '^(Open|Öffnen)$'); then
      settle
      shot "$open" 122-open-file
      press "$open" End
      xdotool type --delay 20 'C:\windows\win.ini'
      press "$open" Return
      wait_gone "$open" || fail "the open-file dialog stays open"
      settle
      click_du "$postscript" 7 232 10 4   # OK
      wait_gone "$postscript" || fail "PostScript options stay open"
    else
      fail "no open-file dialog"
    fi
  fi
  click_ok
  out=$(reply)
  if grep -q '^OK$' <<<"$out" && grep -qiF 'externalHeaderPath="C:\\windows\\win.ini"' <<<"$out"; then
    pass "a file chosen in the open-file dialog comes back as the header path"
  else
    fail "open-file dialog" "$(grep -E '^(OK|Cancel|externalHeaderPath=)' <<<"$out" | head -3)"
  fi
else
  fail "the sheet did not show (open-file dialog)"
fi

# --- the custom paper size dialog (shown for the custom size) ---
if start_sheet --set paperSize=257 --set customMinWidth=762 --set customMaxWidth=2159 --set customMinHeight=1397 \
    --set customMaxHeight=3556 --set customWidth=210 --set customHeight=297 --set customUnit=1; then
  keys "$sheet" ctrl+Tab
  click_du_page "$sheet" 184 16 20 4  # "Konfigurieren"
  if custom=$(wait_window 'benutzerdefiniertes'); then
    settle
    shot "$custom" 192-custom-paper
    # A width out of range: OK answers with a message box (MessageBox).
    click_du "$custom" 48 19 20 5
    press "$custom" End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 9 9 9 9 Return
    if box=$(wait_window '^psdlg$'); then
      wait_painted "$box"
      shot "$box" message-box-range
      press "$box" Return
      if wait_gone "$box" && xdotool search --onlyvisible --name . | grep -qx "$custom"; then
        pass "a width out of range is refused with a message box; the dialog stays"
      else
        fail "message box of the custom paper dialog"
      fi
    else
      fail "no message box for a width out of range"
    fi
    keys "$custom" Escape
    wait_gone "$custom" && pass "custom paper dialog shown and closed" || fail "custom paper dialog stays open"
  else
    fail "custom paper dialog did not open"
  fi
  press "$sheet" Escape
  reply >/dev/null
else
  fail "the sheet did not show (custom paper)"
fi

# --- every page of the printer's sheet and the dialogs behind its buttons;
# a printer that never answers on the Consumables and Settings pages ---
# Opens the dialog behind the button at ($2, $3) dialog units of window $1
# (a page when $1 is the sheet), photographs it as $5 and, when more
# arguments follow, the dialogs behind its own buttons the same way; then
# closes it with Escape.
open_dialog() {
  local parent=$1 xdu=$2 ydu=$3 title=$4 name=$5 id
  shift 5
  if [ "$parent" = "$sheet" ]; then click_du_page "$parent" "$xdu" "$ydu" 10 4; else click_du "$parent" "$xdu" "$ydu" 10 4; fi
  if ! id=$(wait_window "$title"); then
    fail "dialog $name did not open"
    return
  fi
  settle
  shot "$id" "$name"
  while [ $# -ge 4 ]; do
    open_dialog "$id" "$1" "$2" "$3" "$4"
    shift 4
  done
  keys "$id" Escape
  if wait_gone "$id"; then pass "dialog $name shown and closed"; else fail "dialog $name stays open"; fi
}
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True)
time.sleep(300)' > silent.port &
pids+=($!)
for _ in $(seq 50); do [ -s silent.port ] && break; sleep 0.1; done
export PSDLG_SNMP_PORT=$(head -n1 silent.port) PSDLG_SNMP_WAIT_MS=800
if start_sheet --printer-pages --set snmpCommunity=public; then
  keys "$sheet" ctrl+Tab ctrl+Tab
  shot "$sheet" 105-features
  open_dialog "$sheet" 180 21 '^Grafikoptionen$' 111-graphics-options 15 37 '^Konfigurieren Halbton$' 119-halftone
  open_dialog "$sheet" 180 78 '^Farboptionen$' 112-color-options 162 232 '^Konfigurieren CRD' 116-crd
  # The ICC dialog, enabled by its check box, and the profile manager behind it.
  click_du_page "$sheet" 180 78 10 4
  if colour=$(wait_window '^Farboptionen$'); then
    click_du "$colour" 7 214 3 4
    open_dialog "$colour" 162 212 '^Konfigurieren ICC' 117-icc 141 18 '^Profile Verwalten$' 118-profiles
    keys "$colour" Escape
    wait_gone "$colour" || fail "colour options stay open"
  fi
  open_dialog "$sheet" 7 124 '^PostScript$' 113-postscript
  open_dialog "$sheet" 113 124 '^Dokument-Optionen$' 114-document-options
  keys "$sheet" ctrl+Tab
  shot "$sheet" 106-overlay
  open_dialog "$sheet" 80 186 '^Wasserzeichen$' 115-watermark  # "Hinzufügen"
  keys "$sheet" ctrl+Tab
  shot "$sheet" 107-fonts
  # The Consumables page asks the silent printer: while it waits, the window
  # shows the page, not the Fonts page any more (a screenshot begun before
  # the wait ends).
  press "$sheet" ctrl+Tab
  painted=
  for _ in $(seq 100); do [ "$(last_mark "wait cursor on")" -gt "$sent" ] && break; sleep 0.05; done
  for _ in $(seq 10); do
    [ "$(last_mark "wait cursor off")" -gt "$(last_mark "wait cursor on")" ] && break
    shot "$sheet" 109-consumables-waiting
    cmp -s "$shots/107-fonts.png" "$shots/109-consumables-waiting.png" || { painted=1; break; }
    sleep 0.1
  done
  if [ -n "$painted" ]; then
    pass "the window paints the Consumables page while it waits for a silent printer"
  else
    fail "the window shows no Consumables page while it waits for the printer"
  fi
  wait_printer || fail "the Consumables page's wait for the printer did not end"
  shot "$sheet" 109-consumables
  press "$sheet" ctrl+Tab
  wait_printer || fail "the Settings page's wait for the printer did not end"
  shot "$sheet" 108-settings
  keys "$sheet" ctrl+Tab
  shot "$sheet" 120-info
  press "$sheet" Escape
  out=$(reply)
  if grep -q '^Cancel$' <<<"$out"; then pass "printer pages: Escape cancels"; else fail "printer pages: Escape" "$(head -3 <<<"$out")"; fi
else
  fail "the sheet did not show (printer pages)"
fi
unset PSDLG_SNMP_PORT PSDLG_SNMP_WAIT_MS

echo "$failures failed"
[ $failures = 0 ]
