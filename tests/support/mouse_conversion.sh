# SPDX-License-Identifier: GPL-3.0-or-later
# What the end-to-end tests that convert a sample by the mouse share: their start and the
# clicks from a file to its converted output. Source it with the test's own arguments,
# <morvanex> <directory for screenshots> <data directory>: it sets PROGRAM, SHOTS and DATA,
# begins the session on a private X server and makes WORK, an empty directory whose short path
# keeps every entry of the directory list in view (/, tmp, <session>, w, then w's
# subdirectories).
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

PROGRAM=$1
SHOTS=$2
DATA=$3
begin_session "$SHOTS"
WORK="$SESSION_DIR/w"
mkdir -p "$WORK"

# Saves the screen as <SHOTS>/<the test's name>-<n>-<name>.png, numbered in the order taken.
SHOT_COUNT=0
shot() {
    SHOT_COUNT=$((SHOT_COUNT + 1))
    screenshot "$SHOTS/$(basename "$0" .sh)-$SHOT_COUNT-$1.png"
}

# Converts the file list's first entry into the name the window proposes for it, by removal of
# hyphenation, as a person would with the mouse; waits for <the output file>.
convert_first_file_by_hyphenation() {
    click_at 200 16 # the file list's first entry
    shot file-selected
    click_at 100 282 # the output field: proposes "_" and the name
    click_at 16 362  # the third mode: removal of hyphenation
    shot output-entered
    click_at 100 282 # back into the output field, as the mode click took the focus
    click_at 370 388 # Convert
    wait_for_file "$1"
    sleep 0.3
    shot converted
}
