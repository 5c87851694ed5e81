#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private X server: the window opens with its exact
# caption at its laid-out place and size; a screenshot is kept.
# Usage: window_opens.sh <morvanex> <directory for screenshots>
set -euo pipefail
program=$1
shots=$2
source "$(dirname "$0")/../support/xvfb_session.sh"
trap end_session EXIT

start_xvfb
work="$SESSION_DIR/work"
mkdir -p "$work/texts"
printf 'line\r\n' >"$work/first.txt"
start_program "$program" "$work"

for property in WM_NAME _NET_WM_NAME; do
    value=$(xprop -id "$WINDOW" "$property")
    case "$value" in
    *'= "MORVANEX 1.2"') ;;
    *) fail "$property is $value" ;;
    esac
done

read -r x y width height < <(window_geometry "$WINDOW")
[ "$x $y" = "167 163" ] || fail "the window opened at $x,$y"
[ "$width x $height" = "432 x 404" ] || fail "the client area is ${width}x${height}"

mkdir -p "$shots"
screenshot "$shots/window-opens.png"
[ -s "$shots/window-opens.png" ] || fail "no screenshot"
kill -0 "$APP_PID" || fail "the program ended"
echo "window opened as laid out; screenshot in $shots/window-opens.png"
