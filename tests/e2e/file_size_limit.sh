#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a file-size limit (prlimit --fsize, as `ulimit -f`
# sets it): a conversion whose output grows past the limit shows an error box,
# where the limit's signal would otherwise end the program; the program lives
# on and converts a small file next.
# Usage: file_size_limit.sh <morvanex> <directory for screenshots>
set -euo pipefail
program=$1
shots=$2
source "$(dirname "$0")/../support/xvfb_session.sh"
begin_session "$shots"
work="$SESSION_DIR/w"
mkdir -p "$work"
limit=$((1024 * 1024))
# Four times the limit, of lines and empty lines: the output is about as long.
(yes $'Some words on a line\r\n\r' || true) | head -c $((4 * limit)) >"$work/big.txt"
printf 'small\r\n\r\nfile\r\n' >"$work/small.txt"
printf 'small\r\n  file\r\n' >"$SESSION_DIR/small.expected"

# The limit is the program's alone; each exec keeps the process id that APP_PID names.
limited="$SESSION_DIR/limited"
printf '#!/bin/sh\nexec prlimit --fsize=%d %q\n' "$limit" "$program" >"$limited"
chmod +x "$limited"
open_window "$limited" "$work"
[ "$(prlimit --pid "$APP_PID" --fsize --output SOFT --noheadings | tr -d ' ')" = "$limit" ] ||
    fail "the program does not run under the limit"

step=0
shot() { step=$((step + 1)); screenshot "$shots/fsize-$step-$1.png"; }

# big.txt into 1.txt, by typing its name and a click on Convert.
click_at 100 242
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 big.txt
click_at 370 388
box=""
for _ in $(seq 1 300); do
    box=$(xdotool search --onlyvisible --name '^morvanex$' 2>/dev/null | head -1 || true)
    [ -n "$box" ] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended at the limit, without an error box"
    sleep 0.1
done
[ -n "$box" ] || fail "no error box"
shot error-box
kill -0 "$APP_PID" || fail "the program ended with the box open"
[ "$(stat -c %s "$work/big.txt")" -gt "$limit" ] || fail "the input is no longer past the limit"
if [ -e "$work/1.txt" ]; then
    [ "$(stat -c %s "$work/1.txt")" -le "$limit" ] || fail "the output grew past the limit"
fi
close_error_box "$box"
kill -0 "$APP_PID" || fail "the program ended after the error box"
shot box-closed

# A small file next, into its proposed name _small.txt.
click_at 100 242
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 small.txt
click_at 100 282
click_at 370 388
wait_for_file "$work/_small.txt"
sleep 0.3
shot small-converted
cmp "$work/_small.txt" "$SESSION_DIR/small.expected" || fail "the small file's output differs"
kill -0 "$APP_PID" || fail "the program ended"
echo "the file-size limit gave an error box, and the program converted on; screenshots in $shots"
