#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private X server, driven with the mouse and keys as a
# person would: open a subdirectory, pick a file, enter the output field,
# Convert, and compare the output byte for byte; then a missing input: the
# error box, closed with Enter, and the window goes on working.
# Usage: convert_by_mouse.sh <morvanex> <directory for screenshots> <data directory>
set -euo pipefail
source "$(dirname "$0")/../support/mouse_conversion.sh" "$@"
mkdir -p "$WORK/samples"
cp "$DATA/hyphenated.txt" "$WORK/samples/story.txt"
printf 'not this one\r\n' >"$WORK/top.txt"
open_window "$PROGRAM" "$WORK"
shot started

open_first_subdirectory "$WORK" # samples
shot samples-opened
convert_first_file_by_hyphenation "$WORK/samples/_story.txt"
cmp "$WORK/samples/_story.txt" "$DATA/hyphenated.expected" || fail "the output differs"
[ ! -e "$WORK/_story.txt" ] || fail "output written into the wrong directory"

# A missing input, typed into the input field.
click_at 100 242
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 missing.txt
click_at 370 388
box=$(wait_for_window '^morvanex$') || fail "no error box"
shot error-box
close_error_box "$box"
[ ! -e "$WORK/samples/1.txt" ] || fail "a failed run created its output"
shot box-closed

# The window goes on working: the input field again, then Convert into 1.txt.
click_at 100 242
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 story.txt
click_at 370 388
wait_for_file "$WORK/samples/1.txt"
sleep 0.3
shot converted-again
cmp "$WORK/samples/1.txt" "$DATA/hyphenated.expected" || fail "the second output differs"
kill -0 "$APP_PID" || fail "the program ended"
echo "converted by mouse and keys; screenshots in $SHOTS"
