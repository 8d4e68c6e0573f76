#!/usr/bin/env bash
# Starts the game: in a window when there is a display, otherwise the headless demo.
set -euo pipefail
bin="$1"; shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "No display found: the autopilot plays level 1 headless." >&2
exec "$bin" --headless --level 1 --autopilot "$@"
