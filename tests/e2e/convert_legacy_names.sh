#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private X server, driven with the mouse: a directory
# and a file named in CP1251 (as an old Russian archive unpacks on Linux) are
# listed, opened, picked and converted into "_" followed by the same bytes.
# Usage: convert_legacy_names.sh <morvanex> <directory for screenshots> <data directory>
set -euo pipefail
source "$(dirname "$0")/../support/mouse_conversion.sh" "$@"
directory=$(printf '\xca\xed\xe8\xe3\xe8')  # "Книги" in CP1251
file=$(printf '\xc3\xeb\xe0\xe2\xe0 1.txt')  # "Глава 1.txt" in CP1251
mkdir -p "$WORK/$directory"
cp "$DATA/hyphenated.txt" "$WORK/$directory/$file"
open_window "$PROGRAM" "$WORK"
open_first_subdirectory "$WORK"
shot opened
convert_first_file_by_hyphenation "$WORK/$directory/_$file"

cmp "$WORK/$directory/_$file" "$DATA/hyphenated.expected" || fail "the output differs"
# Exactly the input and "_" + its bytes, nothing else, nowhere else.
names=$(cd "$WORK/$directory" && printf '%s\n' * | LC_ALL=C sort)
expected=$(printf '%s\n' "$file" "_$file" | LC_ALL=C sort)
[ "$names" = "$expected" ] || fail "the directory holds: $(printf '%q ' $names)"
[ "$(find "$WORK" -type f | wc -l)" -eq 2 ] || fail "files written elsewhere: $(find "$WORK" -type f)"
kill -0 "$APP_PID" || fail "the program ended"
echo "converted a CP1251-named file by mouse; screenshots in $SHOTS"
