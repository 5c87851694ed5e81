#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on highly scaled screens. Where the laid-out place would put
# the bottom row off the screen, the window moves up onto it, keeping its size
# and its left edge; where it does not fit at all (scale 2 on 1280x800: 640x400
# in the program's own pixels), it is made as high as the screen, its scroll bars
# reaching the rest.
# Usage: high_dpi.sh <morvanex> <directory for screenshots>
set -euo pipefail
program=$1
shots=$2
source "$(dirname "$0")/../support/xvfb_session.sh"
trap end_session EXIT

# <screen> <scale> <client width> <height> <x> <y>, all in the screen's pixels.
check_screen() {
    local screen=$1 scale=$2
    start_xvfb "${screen}x24"
    local work="$SESSION_DIR/work"
    mkdir -p "$work"
    QT_SCALE_FACTOR=$scale start_program "$program" "$work"
    sleep 0.5
    local x y width height
    read -r x y width height < <(window_geometry "$WINDOW")
    local case="scale $scale on $screen"
    [ "$width x $height" = "$3 x $4" ] || fail "$case: the client area is ${width}x${height}, not $3x$4"
    [ "$x,$y" = "$5,$6" ] || fail "$case: the window opened at $x,$y, not $5,$6"
    [ $((x + width)) -le "${screen%x*}" ] && [ $((y + height)) -le "${screen#*x}" ] ||
        fail "$case: the window reaches off the screen"
    mkdir -p "$shots"
    screenshot "$shots/high-dpi-$screen-$scale.png"
    kill -0 "$APP_PID" || fail "$case: the program ended"
    end_session
    APP_PID="" SESSION_DIR=""
    echo "$case: the window opened whole on the screen at $x,$y, ${width}x${height}"
}

# Twice 432x404, moved up just enough for the laid-out outer height (438, frame
# included) to fit.
check_screen 1920x1080 2 864 808 334 204
# One and a half times 432x404, moved up likewise: 533 pixels of the program's own.
check_screen 1280x800 1.5 648 606 251 143
# As high as the 400 pixels of the program's own allow (less the laid-out caption
# bar and frame, 34), at the top of the screen.
check_screen 1280x800 2 864 732 334 0
