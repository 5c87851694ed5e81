# SPDX-License-Identifier: GPL-3.0-or-later
# An X server of its own, for the end-to-end tests, the package check and the screenshot script.
# Source this file, then call `xvfb_start DIR [SCREEN]`: Xvfb comes up with a screen of SCREEN
# (1024x768x24 unless given); DISPLAY is exported with what Qt needs for its X platform, and
# XVFB_PID is set. DIR receives the server's log. `xvfb_stop` ends the server.
#
# The display number is drawn at random from a wide range rather than left to Xvfb's
# -displayfd search, which always takes the lowest free number: with tests in parallel, a server
# on its way out may then still hold that number's abstract socket while a new one starts, and
# remove the new server's socket file as it exits, so that nothing can connect to the new
# server. A number still taken makes Xvfb exit at once, and another is drawn.

XVFB_PID=""

xvfb_start() {
    local dir=$1 screen=${2:-1024x768x24} number attempt
    for attempt in $(seq 1 20); do
        number=$((200 + (RANDOM * 32768 + RANDOM) % 30000))
        rm -f "$dir/xvfb-display"
        mkfifo "$dir/xvfb-display"
        Xvfb ":$number" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/xvfb-display" \
            </dev/null >"$dir/xvfb.log" 2>&1 &
        XVFB_PID=$!
        local ready=""
        # The server writes its number once it accepts connections; it closes the pipe
        # without a word when the number is taken.
        if read -r -t 20 ready <"$dir/xvfb-display" && [ "$ready" = "$number" ] &&
            xdpyinfo -display ":$number" >/dev/null 2>&1; then
            export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
            unset WAYLAND_DISPLAY
            return 0
        fi
        xvfb_stop
    done
    cat "$dir/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    return 1
}

xvfb_stop() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}
