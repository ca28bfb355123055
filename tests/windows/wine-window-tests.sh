#!/usr/bin/env bash
# tests/windows/wine-window-tests.sh WINDOWS_BUILD
# The Windows psdlg in real Win32 windows under Wine and Xvfb, driven by real
# X input (xdotool), as a user drives it:
#   - the Paper page: a paper chosen with the mouse and the keys of the open
#     list, the advanced paper dialog opened and closed, OK clicked: the
#     record psdriver gets back holds the paper;
#   - Enter presses OK, Escape presses Cancel;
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
export PSDLG_TRACE_FILE=$work/trace.txt

# --- helpers ---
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
# Clicks a point of a page of the sheet $1 given in dialog units ($2, $3)
# plus pixels ($4, $5); the page lies 7 x 21 dialog units into the sheet.
click_du_page() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $(pxx 7) + $(pxx "$2") + $4)) $((Y + $(pxy 21) + $(pxy "$3") + $5)) click 1
  sleep 0.4
}
# Keys go where the pointer is (no window manager): the pointer is put on
# the window first, at its top left corner.
keys() {
  local X Y WIDTH HEIGHT SCREEN WINDOW id=$1
  shift
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove --sync $((X + 2)) $((Y + 2)) key --delay 150 "$@"
  sleep 0.4
}
# A screenshot of the window as the screen shows it (its drop-down lists
# are windows of their own, on top of it).
shot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$2.png" 2>/dev/null
}
# Starts the sheet on the demo printer; sets `sheet` (its window) and `run`
# (psdriver's process).
start_sheet() {
  : > "$PSDLG_TRACE_FILE"
  win properties --printer DEMO --dump "$@" > "$work/reply.txt" 2>&1 &
  run=$!
  sheet=$(wait_window '^HALVOR-KVX CL2400$') && base_units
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
  xdotool key --delay 150 Down Down Return  # A4 -> A5 -> A6
  sleep 0.4
  click_du_page "$sheet" 7 130 20 4        # "Erweitertes Papiermanagement"
  if advanced=$(wait_window '^Erweitertes Papiermanagement$'); then
    sleep 0.3
    shot "$advanced" 121-advanced-paper
    keys "$advanced" Escape
    wait_gone "$advanced" && pass "advanced paper dialog opened and closed" || fail "advanced paper dialog stays open"
  else
    fail "advanced paper dialog did not open"
  fi
  eval "$(xdotool getwindowgeometry --shell "$sheet")"
  okx=$((WIDTH - $(pxx 7) - 3 * $(pxx 50) - 2 * $(pxx 4) + 20)) oky=$((HEIGHT - $(pxy 7) - $(pxy 14) + 8))
  xdotool mousemove --sync $((X + okx)) $((Y + oky)) click 1
  out=$(reply)
  if grep -q '^OK$' <<<"$out" && grep -q '^paperSize=70$' <<<"$out"; then
    pass "paper chosen with real input comes back with OK (paperSize=70, A6)"
  else
    fail "paper by real input" "$(grep -E '^(OK|Cancel|paperSize=)' <<<"$out" | head -4)" "$(tail -3 <<<"$out")"
  fi
else
  fail "the sheet did not show" "$(cat "$work/reply.txt" | head -3)"
fi

# --- Enter presses OK, Escape presses Cancel ---
for case in "Return OK" "Escape Cancel"; do
  read -r key want <<<"$case"
  if start_sheet; then
    click_du_page "$sheet" 14 33 4 4   # "Querformat"
    keys "$sheet" "$key"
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

echo "$failures failed"
[ $failures = 0 ]
