#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the manual page the way man and lintian read it: groff with every warning on, man-db's
# own run (as lintian makes it), and the NAME line that apropos and whatis index. Any word from
# them fails the check. The error box is captioned with the application title, which is the
# program's file name: the page must name it so.
# Usage: check-manual-page.sh MANUAL_PAGE
set -uo pipefail
page=$1
status=0

report() {
    if [ -n "$2" ]; then
        printf 'FAIL: %s says:\n%s\n' "$1" "$2" >&2
        status=1
    fi
}

report "groff -ww" "$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$page" 2>&1)"
report "man --warnings" "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
whatis=$(lexgrog "$page" 2>&1) || report lexgrog "$whatis"
case $whatis in
*': "morvanex - '*) ;;
*) report lexgrog "no NAME line for morvanex: $whatis" ;;
esac
text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l -Tutf8 "$page" 2>/dev/null | col -b | tr -s ' \n' '  ')
case $text in
*'error box captioned morvanex '*) ;;
*) report "the page" "it does not name the error box's caption as it is: morvanex" ;;
esac
[ "$status" -eq 0 ] && echo "ok: $page"
exit "$status"
