#!/usr/bin/env bash
# The demo run: psdriver hands the demo printer's settings record to psdlg
# and prints the fields that changed when the sheet closes.
#  - With a display (DISPLAY set and answering): the property sheet opens in
#    a window; the user edits it and closes it with OK or Abbrechen.
#  - Without one: says so and plays tools/demo.script headless instead.
# The demo printer lives in its own registry file (PSDLG_REGISTRY, default
# under the user's state directory).
#
# usage: tools/run-demo.sh [BUILD-DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
psdriver=$build/psdriver/psdriver
if [ ! -x "$psdriver" ]; then
  echo "run-demo: $psdriver is missing; build first" >&2
  exit 1
fi
state=${XDG_STATE_HOME:-$HOME/.local/state}/psdlg-demo
mkdir -p "$state"
export PSDLG_REGISTRY=${PSDLG_REGISTRY:-$state/registry.db}
sh "$root/examples/demo-setup.sh" "$psdriver" "$PSDLG_REGISTRY" > /dev/null

display_answers() {
  [ -n "${DISPLAY:-}" ] || return 1
  command -v xdotool > /dev/null || return 0  # no way to ask: trust DISPLAY
  xdotool getdisplaygeometry > /dev/null 2>&1
}

if display_answers; then
  echo "Opening the property sheet of the demo printer on display $DISPLAY."
  echo "The fields that changed are printed when the sheet closes."
  unset PSDLG_SCRIPT
  export PSDLG_UI=fltk
  exec "$psdriver" properties --printer DEMO --diff
fi
echo "No display (DISPLAY is not set or does not answer): playing a short demo script headless instead"
echo "(Layout page: Querformat, 2 Seiten pro Blatt, OK)."
export PSDLG_UI=headless
exec "$psdriver" properties --printer DEMO --script "$root/tools/demo.script" --diff
