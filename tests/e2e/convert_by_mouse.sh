#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private X server, driven with the mouse and keys as a
# person would: open a subdirectory, pick a file, enter the output field,
# Convert, and compare the output byte for byte; then a missing input: the
# error box, closed with Enter, and the window goes on working.
# Usage: convert_by_mouse.sh <morvanex> <directory for screenshots> <data directory>
set -euo pipefail
program=$1
shots=$2
data=$3
source "$(dirname "$0")/xvfb_session.sh"
trap end_session EXIT
mkdir -p "$shots"

start_xvfb
# A short path keeps every directory entry in view: /, tmp, <session>, w, samples.
work="$SESSION_DIR/w"
mkdir -p "$work/samples"
cp "$data/hyphenated.txt" "$work/samples/story.txt"
printf 'not this one\r\n' >"$work/top.txt"
start_program "$program" "$work"
xdotool windowfocus --sync "$WINDOW"

step=0
shot() { step=$((step + 1)); screenshot "$shots/convert-$step-$1.png"; }
shot started

# The directory list: 16-pixel entries from its top; "samples" is the fifth.
depth=$(echo "$work" | tr -cd '/' | wc -c)
double_click_at 60 "$(directory_entry_y $((depth + 1)))"
shot samples-opened

click_at 200 16 # the file list's first entry: story.txt
shot file-selected
click_at 100 282 # the output field: proposes _story.txt
click_at 16 362 # the third mode: removal of hyphenation
shot output-entered
click_at 100 282 # back into the output field, as the mode click took the focus
click_at 370 388 # Convert
wait_for_file "$work/samples/_story.txt"
sleep 0.3
shot converted
cmp "$work/samples/_story.txt" "$data/hyphenated.expected" || fail "the output differs"
[ ! -e "$work/_story.txt" ] || fail "output written into the wrong directory"

# A missing input, typed into the input field.
click_at 100 242
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 missing.txt
click_at 370 388
box=$(wait_for_window '^morvanex$') || fail "no error box"
shot error-box
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^morvanex$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^morvanex$' >/dev/null 2>&1 && fail "the error box stayed open"
[ ! -e "$work/samples/1.txt" ] || fail "a failed run created its output"
shot box-closed

# The window goes on working: the input field again, then Convert into 1.txt.
click_at 100 242
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 story.txt
click_at 370 388
wait_for_file "$work/samples/1.txt"
sleep 0.3
shot converted-again
cmp "$work/samples/1.txt" "$data/hyphenated.expected" || fail "the second output differs"
kill -0 "$APP_PID" || fail "the program ended"
echo "converted by mouse and keys; screenshots in $shots"
