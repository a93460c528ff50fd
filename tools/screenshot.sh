#!/usr/bin/env bash
# Screenshots of the client for review (not part of CI): for the Taiwan and the
# China market, starts a virtual X display, the quote simulator on free ports
# and the client with a throwaway settings store and data folder, logs in as
# demo/demo, opens a stock window on the day page and saves PNGs into OUTDIR.
#
#   tools/screenshot.sh OUTDIR [BUILD_DIR]
#
# Needs Xvfb, xdotool (typing the login) and ImageMagick's import or xwd+convert.
set -euo pipefail

out=${1:?usage: tools/screenshot.sh OUTDIR [BUILD_DIR]}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
client="$root/$build/ostrand"
sim="$root/$build/tools/quote-sim/quote-sim"
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done
[ -x "$client" ] || { echo "screenshot: no client at $client" >&2; exit 1; }
[ -x "$sim" ] || { echo "screenshot: no simulator at $sim" >&2; exit 1; }

pids=()
work=$(mktemp -d)
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
pids+=($!)
export DISPLAY=$display
sleep 1

snap() { # file
    if command -v import >/dev/null; then
        import -window root "$1"
    else
        xwd -root -silent | convert xwd:- "$1"
    fi
}

shoot() { # market
    local market=$1
    local cfg="$work/$market/config" data="$work/$market/data"
    mkdir -p "$cfg" "$data"
    # A data folder and an accepted agreement: no wizard, no agreement dialog.
    cat >"$cfg/registry.ini" <<EOF
[Software]
%U973D%U79BE\Contract=1
%U973D%U79BE\Ostrand\WorkDir=$data
%U973D%U79BE\Ostrand\UnShowMultiMonitorQuestion=1
EOF
    local log="$work/$market/sim.log" market_args=()
    [ "$market" = china ] && market_args=(--china)
    "$sim" --port1 0 --port2 0 "${market_args[@]}" >"$log" 2>&1 &
    pids+=($!)
    sleep 1
    local ports
    ports=$(sed -n 's/.*server on \(127\.0\.0\.1:[0-9]*\).*/\1/p' "$log" | paste -sd, -)
    local args=()
    [ "$market" = china ] && args=(CHINA)
    OSTRAND_CONFIG_DIR="$cfg" OST_SERVER_HOSTS="$ports" "$client" "${args[@]}" &
    local client_pid=$!
    pids+=($client_pid)
    sleep 3
    # The login dialog: account and password, then OK.
    xdotool type --delay 50 demo
    xdotool key Tab
    xdotool type --delay 50 demo
    xdotool key Return
    sleep 4
    # Without a window manager nothing gives the main window the input focus,
    # and Qt tries the menu shortcuts only for the window that has it.
    local main_window
    main_window=$(xdotool search --name "1.17" | head -1)
    [ -n "$main_window" ] && xdotool windowfocus --sync "$main_window"
    snap "$out/$market-main.png"
    # A stock window (main menu, New), then the day page.
    xdotool key alt+m
    sleep 0.5
    xdotool key n
    sleep 3
    xdotool key F5
    sleep 3
    snap "$out/$market-day.png"
    kill "$client_pid" 2>/dev/null || true
}

shoot taiwan
shoot china
echo "screenshots in $out"
