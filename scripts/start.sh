#!/usr/bin/env bash
# Installs what is missing, builds the client and the local quote simulator,
# starts the simulator on 127.0.0.1 and the client against it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target ostrand quote-sim

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is available (DISPLAY is not set)." >&2
  echo "Run the client under a virtual display instead:  xvfb-run -a bash scripts/start.sh" >&2
  exit 1
fi

sim_pid=""
sim=build/tools/quote-sim/quote-sim
if [ -x "$sim" ]; then
  # Unprivileged ports, so nobody needs root for the simulator.
  "$sim" --port1 12583 --port2 12584 &
  sim_pid=$!
  trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null' EXIT
  export OST_SERVER_HOSTS="${OST_SERVER_HOSTS:-127.0.0.1:12583,127.0.0.1:12584}"
  echo "Quote simulator on 127.0.0.1:12583 and :12584; log in as demo / demo."
fi
build/ostrand "$@"
