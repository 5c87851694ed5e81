#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under weston's headless backend, with no X server: it shows
# its window, and its error box (a double tap on a directory that vanished)
# with the whole caption in the title bar that Qt draws itself there, with and
# without the program's icon beside it.
# Usage: wayland.sh <morvanex> <directory for screenshots> <the icon's bitmaps, by size>
set -euo pipefail
program=$1
shots=$2
icons=$3
here=$(dirname "$0")
WESTON_PID="" APP_PID="" SESSION_DIR=""
end_session() {
    local pid
    for pid in $APP_PID $WESTON_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$SESSION_DIR" ]; then rm -rf "$SESSION_DIR"; fi
}
fail() {
    echo "FAIL: $*" >&2
    [ -z "$SESSION_DIR" ] || tail -n 20 "$SESSION_DIR/weston.log" "$SESSION_DIR"/program-*.log >&2 || true
    exit 1
}
trap end_session EXIT
wait_for() { # <seconds> <command...>
    local tries=$(($1 * 10))
    shift
    for _ in $(seq 1 "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

SESSION_DIR=$(mktemp -d)
unset DISPLAY
export XDG_RUNTIME_DIR="$SESSION_DIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=morvanex-test
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug </dev/null >"$SESSION_DIR/weston.log" 2>&1 &
WESTON_PID=$!
wait_for 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"

shoot() { # <png>: the headless output, by weston's screenshooter
    local dir="$SESSION_DIR/shot"
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && weston-screenshooter) || fail "weston-screenshooter failed"
    mv "$dir"/*.png "$1"
}

# Once without the program's icon and once with it, as where the package is
# installed: Qt's title bar draws the icon at its left, beside the caption.
for variant in without-icon with-icon; do
    share="$SESSION_DIR/share-$variant"
    mkdir -p "$share/icons/hicolor"
    cp /usr/share/icons/hicolor/index.theme "$share/icons/hicolor/"
    if [ "$variant" = with-icon ]; then
        for size in "$icons"/*x*; do
            mkdir -p "$share/icons/hicolor/${size##*/}/apps"
            cp "$size"/*.png "$share/icons/hicolor/${size##*/}/apps/"
        done
    fi
    work="$SESSION_DIR/w-$variant"
    mkdir -p "$work/gone" "$work/keep"
    log="$SESSION_DIR/program-$variant.log"
    port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    (cd "$work" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client XDG_DATA_DIRS="$share" \
        QT_QPA_GENERIC_PLUGINS="tuiotouch:udp=$port" QT_TUIOTOUCH_DELIVER_WITHOUT_FOCUS=1 \
        "$program" </dev/null >"$log" 2>&1) &
    APP_PID=$!
    titled() { grep -q "set_title(\"$1\")" "$log"; }
    wait_for 20 titled 'MORVANEX 1\.2' || fail "no window titled MORVANEX 1.2 ($variant)"
    sleep 1
    kill -0 "$APP_PID" || fail "the program ended ($variant)"
    mkdir -p "$shots"
    shoot "$shots/wayland-window-$variant.png"

    # "gone" is the fifth entry of the directory list (/, tmp, <session>, w-..., gone);
    # it is removed, so opening it fails.
    rmdir "$work/gone"
    depth=$(echo "$work" | tr -cd '/' | wc -c)
    /usr/bin/python3 "$here/tuio_tap.py" "$port" 60 $((8 + 2 + 16 * (depth + 1) + 8)) 432 404 2
    wait_for 10 titled morvanex || fail "no error box titled morvanex ($variant)"
    sleep 1
    shoot "$shots/wayland-error-box-$variant.png"
    box_width=$(awk '/set_title\("morvanex"\)/ {box = 1} box && /set_window_geometry/ {
        sub(/.*set_window_geometry\(/, ""); split($0, g, ", "); print g[3]; exit }' "$log")
    [ -n "$box_width" ] || fail "the error box's size is not in the protocol log ($variant)"
    /usr/bin/python3 "$here/caption_check.py" "$shots/wayland-error-box-$variant.png" "$box_width" ||
        fail "the caption is cut ($variant)"
    kill -0 "$APP_PID" || fail "the program ended ($variant)"
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
    echo "under Wayland, $variant: the window and its ${box_width}-pixel error box, caption whole"
done
