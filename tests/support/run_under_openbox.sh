#!/bin/sh
# Runs a test program under a window manager on the display the caller
# opened, so its windows get title bars and frames as on a desktop.
# Skips (77) where no window manager is installed.
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed" >&2; exit 77; }
openbox --sm-disable &
manager=$!
# The manager announces itself on the root window early in its start, and
# lists its clients there once the start is over and it takes new windows.
tries=0
until xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ]; then
    echo "openbox did not start" >&2
    kill "$manager" 2>/dev/null
    exit 1
  fi
  sleep 0.05
done
# Tests that check a frame wait for it under a manager, never on a bare display.
TARVEK_UNDER_WINDOW_MANAGER=1 "$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$status"
