# SPDX-License-Identifier: GPL-3.0-or-later
# An X server of its own, for the end-to-end tests, the package check and the screenshot script.
# Source this file, then call `xvfb_start DIR [SCREEN]`: Xvfb comes up on a display it picks itself
# (-displayfd), so that parallel runs never collide, with a screen of SCREEN (1024x768x24 unless
# given); DISPLAY is exported with what Qt needs for its X platform, and XVFB_PID is set. DIR
# receives the server's log. `xvfb_stop` ends the server.

XVFB_PID=""

xvfb_start() {
    local dir=$1 screen=${2:-1024x768x24} number
    mkfifo "$dir/xvfb-display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/xvfb-display" </dev/null \
        >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if ! read -r -t 20 number <"$dir/xvfb-display"; then
        cat "$dir/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

xvfb_stop() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}
