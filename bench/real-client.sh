#!/usr/bin/env bash
# Start-up, page and energy figures of the real client, as a user runs it.
#
#   bench/real-client.sh [BUILD_DIR]    (default: build; relative to the checkout or absolute)
#
# Starts a virtual X display of its own (Xvfb, -displayfd picks a free number,
# no TCP), openbox on it when installed, the quote simulator on free ports of
# 127.0.0.1 and the client with a throwaway settings folder and data folder
# (agreement accepted, data folder set: no wizard), logs in as demo/demo with
# xdotool and prints one "name: value" line per figure. Everything it started is
# stopped on exit, and a watchdog ends the run after $OST_BENCH_LIMIT seconds
# (default 300). Only 127.0.0.1 is ever connected to.
#
# How each figure is taken (times are wall clock, in ms, from `date +%s%N`):
#   start_to_login_ms   from just before the client is started until the login
#                       window ("帳號確認") is mapped and its image holds more
#                       than one colour (it has been painted).
#   login_to_day_ms     from the Enter that sends the login until the day page
#                       is drawn: the login window is gone and the stock window
#                       that opens after it shows its black quote sheet; then
#                       F5, and the page counts as drawn at the first capture of
#                       the page area (`import`, about 20-30 ms a capture, the
#                       resolution of every page figure) that differs from every
#                       capture of the page before the key.
#   fkey_<key>_ms       F-key to drawn page the same way, for F6 F7 F3 F4 F8 F2 F5
#                       in turn, each from the page before it (the "before" set
#                       holds a second of captures, so a blinking page's own
#                       frames do not count as the new page); fkey_median_ms.
#   quote_cpu_pct, quote_wakeups_per_s
#                       logged in on the quote page, nothing touched for 20 s:
#                       utime+stime of /proc/<client>/stat over that time as % of
#                       one core, and voluntary+nonvoluntary context switches of
#                       every thread (/proc/<client>/task/*/status, threads alive
#                       at the end; a thread that ended meanwhile drops out) per
#                       second.
#   day_cpu_pct, day_xvfb_cpu_pct
#                       on the blinking day page, 20 s untouched: % of one core
#                       for the client and for the Xvfb server.
#   rss_five_windows_kb VmRSS of the client after five stock windows, each on
#                       another page (day, 10-minute, 20-minute, tick, information),
#                       two seconds after the last page key.
set -euo pipefail

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in
/*) dir=$build ;;
*) dir=$root/$build ;;
esac
client="$dir/ostrand"
sim="$dir/tools/quote-sim/quote-sim"
limit=${OST_BENCH_LIMIT:-300}

for tool in Xvfb xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "real-client: $tool is missing" >&2; exit 1; }
done
[ -x "$client" ] || { echo "real-client: no client at $client" >&2; exit 1; }
[ -x "$sim" ] || { echo "real-client: no simulator at $sim" >&2; exit 1; }

pids=()
work=$(mktemp -d)
cleanup() {
    trap - EXIT INT TERM
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "real-client: stopped" >&2; exit 1' INT TERM

# The watchdog: the whole run is bounded.
# Its sleep holds no output open and ends with it.
(
    sleep "$limit" </dev/null >/dev/null 2>&1 &
    sleeper=$!
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    wait "$sleeper"
    echo "real-client: no result within ${limit}s" >&2
    kill -TERM $$ 2>/dev/null
) &
pids+=($!)

now_ms() { echo $(($(date +%s%N) / 1000000)); }
fail() { echo "real-client: $*" >&2; exit 1; }
# Polls a command every 10 ms until it succeeds; fails after $2 seconds.
wait_for() { # command seconds
    local end=$(($(now_ms) + $2 * 1000))
    until eval "$1"; do
        [ "$(now_ms)" -lt "$end" ] || return 1
        sleep 0.01
    done
}

# ---- display, window manager, simulator, settings ----
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
pids+=($xvfb)
wait_for '[ -s "$work/display" ]' 10 || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM
if command -v openbox >/dev/null; then
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
fi

"$sim" --port1 0 --port2 0 >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for '[ "$(grep -c "server on 127.0.0.1:" "$work/sim.log")" -ge 2 ]' 10 || fail "the simulator did not start"
hosts=$(sed -n 's/.*server on \(127\.0\.0\.1:[0-9]*\).*/\1/p' "$work/sim.log" | paste -sd, -)

cfg="$work/config" data="$work/data" runtime="$work/runtime"
mkdir -p "$cfg" "$data" "$runtime"
chmod 700 "$runtime"
cat >"$cfg/registry.ini" <<EOF
[Software]
%U973D%U79BE\Contract=1
%U973D%U79BE\Ostrand\WorkDir=$data
%U973D%U79BE\Ostrand\UnShowMultiMonitorQuestion=1
EOF

# ---- helpers on windows and captures ----
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
colours() { import -window "$1" -format '%k' info: 2>/dev/null || echo 0; }
focus() { # window
    if command -v openbox >/dev/null; then
        xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    else
        xdotool windowfocus --sync "$1"
    fi
}
# The page area of the stock window at the main window's opening size: right of
# the name list, below the page tabs, above the trend panel.
page_hash() { import -window "$main" -crop 520x260+100+100 rgb:- 2>/dev/null | md5sum | cut -c1-32; }
# Captures of the page for about a second, into the "before" set.
declare -A before=()
collect_before() {
    before=()
    local end=$(($(now_ms) + 1000))
    while [ "$(now_ms)" -lt "$end" ]; do before[$(page_hash)]=1; done
}
# Presses a key and prints the ms until a capture unlike every "before" one.
key_to_drawn() { # key
    collect_before
    local start
    start=$(now_ms)
    xdotool key "$1"
    local end=$((start + 20000)) h
    while :; do
        h=$(page_hash)
        [ -z "${before[$h]+x}" ] && break
        [ "$(now_ms)" -lt "$end" ] || fail "no page drawn after $1"
    done
    echo $(($(now_ms) - start))
}
ticks_of() { # pid: utime + stime in clock ticks
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}
switches_of() { # pid: context switches of all its threads
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
hz=$(getconf CLK_TCK)
# Prints "<client %> <xvfb %> <client wake-ups/s>" over $1 seconds.
sample() { # seconds
    local c0 x0 s0 t0 c1 x1 s1 t1
    c0=$(ticks_of "$client_pid") x0=$(ticks_of "$xvfb") s0=$(switches_of "$client_pid") t0=$(now_ms)
    sleep "$1"
    c1=$(ticks_of "$client_pid") x1=$(ticks_of "$xvfb") s1=$(switches_of "$client_pid") t1=$(now_ms)
    awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) -v ms=$((t1 - t0)) -v hz="$hz" \
        'BEGIN { printf "%.2f %.2f %.1f\n", 100 * c / hz / (ms / 1000), 100 * x / hz / (ms / 1000), s / (ms / 1000) }'
}

# ---- start and login ----
start=$(now_ms)
OSTRAND_CONFIG_DIR="$cfg" XDG_RUNTIME_DIR="$runtime" OST_SERVER_HOSTS="$hosts" "$client" >"$work/client.log" 2>&1 &
client_pid=$!
pids+=($client_pid)
wait_for 'login=$(visible_window "帳號確認"); [ -n "$login" ] && [ "$(colours "$login")" -gt 1 ]' 60 ||
    fail "no login window"
echo "start_to_login_ms: $(($(now_ms) - start))"

focus "$login"
xdotool type --delay 20 demo
xdotool key Tab
xdotool type --delay 20 demo
main=$(xdotool search --onlyvisible --name "決策系統" 2>/dev/null | head -1)
[ -n "$main" ] || fail "no main window"
sent=$(now_ms)
xdotool key Return
# The stock window that opens after the login shows the quote page, whose black
# sheet covers most of the page area (the empty client area is grey).
page_dark() { import -window "$main" -crop 520x260+100+100 -format '%[fx:mean<0.3]' info: 2>/dev/null; }
wait_for '[ -z "$(visible_window "帳號確認")" ] && [ "$(page_dark)" = 1 ]' 60 ||
    fail "no stock window after the login"
focus "$main"
collect_before
xdotool key F5
until [ -z "${before[$(page_hash)]+x}" ]; do
    [ $(($(now_ms) - sent)) -lt 60000 ] || fail "no day page after the login"
done
echo "login_to_day_ms: $(($(now_ms) - sent))"

# ---- energy on the quote page and on the day page ----
xdotool key F2
sleep 3
read -r cpu _ wakeups < <(sample 20)
echo "quote_cpu_pct: $cpu"
echo "quote_wakeups_per_s: $wakeups"
xdotool key F5
sleep 3
read -r cpu xcpu _ < <(sample 20)
echo "day_cpu_pct: $cpu"
echo "day_xvfb_cpu_pct: $xcpu"

# ---- page keys ----
times=()
for key in F6 F7 F3 F4 F8 F2 F5; do
    ms=$(key_to_drawn "$key")
    echo "fkey_${key}_ms: $ms"
    times+=("$ms")
done
echo "fkey_median_ms: $(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((${#times[@]} + 1) / 2))p")"

# ---- five windows on five pages ----
# The first window is on the day page; four more from the main menu (Alt+M, N).
for key in F3 F4 F7 F6; do
    xdotool key alt+m
    sleep 0.5
    xdotool key n
    sleep 2
    xdotool key "$key"
    sleep 1
done
sleep 2
echo "rss_five_windows_kb: $(awk '/^VmRSS:/ { print $2 }' "/proc/$client_pid/status")"
