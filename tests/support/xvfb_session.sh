# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests: a private X server, the program on it, the
# clicks and keys a person would give it, and screenshots. Source it; then either
# begin_session <directory for screenshots>, or set a trap of your own that calls
# end_session and call start_xvfb; then start_program or open_window.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

APP_PID=""
SESSION_DIR=""

end_session() {
    if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null || true; wait "$APP_PID" 2>/dev/null || true; fi
    xvfb_stop
    if [ -n "$SESSION_DIR" ]; then rm -rf "$SESSION_DIR"; fi
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The start that most tests share: everything ended on exit, the directory for
# screenshots made, and Xvfb up with the default screen.
begin_session() {
    trap end_session EXIT
    mkdir -p "$1"
    start_xvfb
}

# Starts Xvfb on a display it picks itself (so parallel runs never collide),
# with a screen of <width>x<height>x<depth> (1024x768x24 unless given).
start_xvfb() {
    local screen=${1:-1024x768x24}
    SESSION_DIR=$(mktemp -d)
    xvfb_start "$SESSION_DIR" "$screen" || fail "Xvfb did not start"
    export XDG_RUNTIME_DIR="$SESSION_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# Runs the program in <working directory> and waits for its window; sets WINDOW.
start_program() {
    local program=$1 directory=$2 attempt
    for attempt in 1 2 3; do
        (cd "$directory" && exec "$program" </dev/null >"$SESSION_DIR/program.log" 2>&1) &
        APP_PID=$!
        # On a loaded machine the program has, rarely, found the fresh server refusing its
        # first connection; that is the test bed's failure, not the program's: start it again.
        WINDOW=$(wait_for_window '^MORVANEX 1\.2$' "$APP_PID") && return 0
        kill -0 "$APP_PID" 2>/dev/null && break
        grep -q "could not connect to display" "$SESSION_DIR/program.log" || break
        wait "$APP_PID" 2>/dev/null || true
        echo "start_program: the program could not connect to $DISPLAY; starting it again" >&2
    done
    {
        # What CI needs to tell a slow start from a failed one.
        echo "program $(kill -0 "$APP_PID" 2>/dev/null && echo "still running" || echo "ended");" \
            "its output:" >&2
        cat "$SESSION_DIR/program.log" >&2 || true
        echo "windows on $DISPLAY:" >&2
        xdotool search --name . getwindowname %@ >&2 2>/dev/null || true
        fail "the window did not appear"
    }
}

# start_program, then the window gets the keyboard.
open_window() {
    start_program "$@"
    xdotool windowfocus --sync "$WINDOW"
}

# Prints the id of the first visible window whose name matches <regex>; waits up to 30 s (a
# loaded machine can take a while to start the program), or until process <pid>, when given, ends.
wait_for_window() {
    local pattern=$1 pid=${2:-}
    for _ in $(seq 1 300); do
        local id
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            return 1
        fi
        sleep 0.1
    done
    return 1
}

# The window's client position and size as "x y width height".
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Saves the whole screen as <file>.
screenshot() {
    sleep 0.3
    import -window root "$1"
}

# Window-relative clicks on the laid-out controls of the program's window.
click_at() { xdotool mousemove --sync --window "$WINDOW" "$1" "$2" click 1; sleep 0.3; }
double_click_at() {
    xdotool mousemove --sync --window "$WINDOW" "$1" "$2" click --repeat 2 --delay 60 1
    sleep 0.5
}

# The y of entry <index> (from 0) of the directory list, in the window.
directory_entry_y() { echo $((8 + 2 + 16 * $1 + 8)); }

# Opens the first subdirectory of <directory>, the one the directory list shows, by a
# double-click: the list holds /, each directory down to <directory>, then its subdirectories.
open_first_subdirectory() {
    local depth
    depth=$(echo "$1" | tr -cd '/' | wc -c)
    double_click_at 60 "$(directory_entry_y $((depth + 1)))"
}

# Closes the error box <window id> with Enter, as a person would, and waits until it is gone.
close_error_box() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key Return
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name '^morvanex$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the error box stayed open"
}

# Waits up to five seconds for <file> to exist.
wait_for_file() {
    for _ in $(seq 1 50); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    fail "no $1"
}
