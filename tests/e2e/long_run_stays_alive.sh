#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private X server through a long conversion (a sparse
# input of several GiB): another window is mapped over the form and removed
# while the run goes on, and the form repaints what it uncovered at once;
# the run then completes. Screenshots are kept.
# Usage: long_run_stays_alive.sh <morvanex> <directory for screenshots>
set -euo pipefail
program=$1
shots=$2
source "$(dirname "$0")/../support/xvfb_session.sh"
trap 'kill "${COVER_PID:-}" 2>/dev/null || true; end_session' EXIT
mkdir -p "$shots"

start_xvfb
work="$SESSION_DIR/w"
mkdir -p "$work"

# Sized from the free space: the output is written for real (the input is
# sparse, but counts too), with a margin of 1 GiB left over.
gib=$((1 << 30))
free=$(($(df --output=avail -B1 "$work" | tail -1)))
size=$((4 * gib))
if [ $((2 * size + gib)) -gt "$free" ]; then
    size=$(((free - gib) / 2 / gib * gib))
fi
[ "$size" -ge $((2 * gib)) ] ||
    fail "needs at least 5 GiB free in $work for a long run (2 GiB in, 2 GiB out, 1 GiB margin); has $((free / gib)) GiB"
truncate -s "$size" "$work/long.txt"

start_program "$program" "$work"
xdotool windowfocus --sync "$WINDOW"
read -r form_x form_y _ _ < <(window_geometry "$WINDOW")
click_at 200 16 # the file list's only entry: long.txt
screenshot "$shots/long-1-before.png"

# Over the radio buttons and the background beside them: what the run does
# not change (the output field shows "1.txt" and Convert its focus meanwhile).
cover_x=$((form_x + 12)) cover_y=$((form_y + 298)) cover_w=250 cover_h=76
region="${cover_w}x${cover_h}+${cover_x}+${cover_y}"

click_at 370 388 # Convert: the run starts
wait_for_file "$work/1.txt"

xmessage -geometry "$region" -buttons '' "Another window over the form" &
COVER_PID=$!
wait_for_window '^xmessage$' >/dev/null || fail "the covering window did not appear"
screenshot "$shots/long-2-covered.png"
kill "$COVER_PID"
wait "$COVER_PID" 2>/dev/null || true
COVER_PID=""
# The form has about 100 ms to repaint what was uncovered.
sleep 0.2
import -window root "$shots/long-3-uncovered.png"
written=$(stat -c %s "$work/1.txt")
[ "$written" -lt "$size" ] ||
    fail "the run ended before the form was uncovered ($((size / gib)) GiB); it must still be going"

crop() { convert "$1" -crop "$region" +repage "$2"; }
crop "$shots/long-1-before.png" "$SESSION_DIR/before.png"
crop "$shots/long-2-covered.png" "$SESSION_DIR/covered.png"
crop "$shots/long-3-uncovered.png" "$SESSION_DIR/uncovered.png"
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
[ "$(differing "$SESSION_DIR/before.png" "$SESSION_DIR/covered.png")" -gt 1000 ] ||
    fail "the other window did not cover the form"
uncovered=$(differing "$SESSION_DIR/before.png" "$SESSION_DIR/uncovered.png")
[ "$uncovered" -eq 0 ] ||
    fail "$uncovered pixels of the uncovered part were not repainted while the run went on"

# The run goes on to its end: the whole output, the program still there.
for _ in $(seq 1 600); do
    [ "$(stat -c %s "$work/1.txt")" -eq "$size" ] && break
    sleep 0.5
done
[ "$(stat -c %s "$work/1.txt")" -eq "$size" ] || fail "the output never reached the input's size"
sleep 0.5
screenshot "$shots/long-4-done.png"
kill -0 "$APP_PID" || fail "the program ended"
echo "a $((size / gib)) GiB run: the form repainted while covered and uncovered; screenshots in $shots"
