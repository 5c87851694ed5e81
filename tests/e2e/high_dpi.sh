#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program at scale 2 on a 1920x1080 screen (960x540 in the program's
# own pixels): the laid-out place would put the bottom row off the screen, so
# the window moves up onto it, keeping its size and its left edge.
# Usage: high_dpi.sh <morvanex> <directory for screenshots>
set -euo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb_session.sh"
trap end_session EXIT

start_xvfb 1920x1080x24
export QT_SCALE_FACTOR=2
work="$SESSION_DIR/work"
mkdir -p "$work"
start_program "$program" "$work"
sleep 0.5
read -r x y width height < <(window_geometry "$WINDOW")
[ "$width x $height" = "864 x 808" ] || fail "the client area is ${width}x${height}, not twice 432x404"
[ "$x" = 334 ] || fail "the window left its laid-out left edge: x=$x"
# Moved up just enough for the laid-out outer height (438, frame included) to fit.
[ "$y" = 204 ] || fail "the window opened at y=$y"
[ $((y + height)) -le 1080 ] || fail "the bottom row lies off the screen"
mkdir -p "$shots"
screenshot "$shots/high-dpi.png"
kill -0 "$APP_PID" || fail "the program ended"
echo "at scale 2 the window opened whole on the screen at $x,$y"
