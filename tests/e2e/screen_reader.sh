#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private X server and a private D-Bus session with the
# accessibility bus, read through AT-SPI as a screen reader reads it.
# Usage: screen_reader.sh <morvanex> <directory for screenshots>   (run inside dbus-run-session)
set -euo pipefail
program=$1
shots=$2
here=$(dirname "$0")
source "$here/../support/xvfb_session.sh"
BUS_PID=""
end_all() {
    end_session
    if [ -n "$BUS_PID" ]; then kill "$BUS_PID" 2>/dev/null || true; wait "$BUS_PID" 2>/dev/null || true; fi
}
trap end_all EXIT
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no private D-Bus session (run inside dbus-run-session)"

start_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null >"$SESSION_DIR/bus.log" 2>&1 &
BUS_PID=$!
for _ in $(seq 1 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
work="$SESSION_DIR/w"
mkdir -p "$work/books"
printf 'line\r\n' >"$work/story.txt"
printf 'One\r\nchapter\r\n' >"$work/books/chapter.txt"
start_program "$program" "$work"
xdotool windowfocus --sync "$WINDOW"
/usr/bin/python3 "$here/screen_reader.py" "$APP_PID" "$WINDOW" "$work/books"
mkdir -p "$shots"
screenshot "$shots/screen-reader.png"
kill -0 "$APP_PID" || fail "the program ended"
