#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private X server, driven with the mouse: a directory
# and a file named in CP1251 (as an old Russian archive unpacks on Linux) are
# listed, opened, picked and converted into "_" followed by the same bytes.
# Usage: convert_legacy_names.sh <morvanex> <directory for screenshots> <data directory>
set -euo pipefail
program=$1
shots=$2
data=$3
source "$(dirname "$0")/xvfb_session.sh"
trap end_session EXIT
mkdir -p "$shots"

start_xvfb
work="$SESSION_DIR/w"
directory=$(printf '\xca\xed\xe8\xe3\xe8')  # "Книги" in CP1251
file=$(printf '\xc3\xeb\xe0\xe2\xe0 1.txt')  # "Глава 1.txt" in CP1251
mkdir -p "$work/$directory"
cp "$data/hyphenated.txt" "$work/$directory/$file"
start_program "$program" "$work"
xdotool windowfocus --sync "$WINDOW"

# The directory list: /, tmp, <session>, w, then the one subdirectory.
depth=$(echo "$work" | tr -cd '/' | wc -c)
double_click_at 60 "$(directory_entry_y $((depth + 1)))"
screenshot "$shots/legacy-1-opened.png"
click_at 200 16 # the file list's only entry
click_at 100 282 # the output field: proposes "_" and the name
click_at 16 362 # the third mode: removal of hyphenation
click_at 100 282 # back into the output field, as the mode click took the focus
screenshot "$shots/legacy-2-named.png"
click_at 370 388 # Convert
wait_for_file "$work/$directory/_$file"
sleep 0.3
screenshot "$shots/legacy-3-converted.png"

cmp "$work/$directory/_$file" "$data/hyphenated.expected" || fail "the output differs"
# Exactly the input and "_" + its bytes, nothing else, nowhere else.
names=$(cd "$work/$directory" && printf '%s\n' * | LC_ALL=C sort)
expected=$(printf '%s\n' "$file" "_$file" | LC_ALL=C sort)
[ "$names" = "$expected" ] || fail "the directory holds: $(printf '%q ' $names)"
[ "$(find "$work" -type f | wc -l)" -eq 2 ] || fail "files written elsewhere: $(find "$work" -type f)"
kill -0 "$APP_PID" || fail "the program ended"
echo "converted a CP1251-named file by mouse; screenshots in $shots"
