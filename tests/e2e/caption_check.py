# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks in a screenshot of the whole output that the error box's caption is
drawn whole: Qt's own Wayland title bar centres the caption over the box and
clips it where its buttons begin, so a cut caption is drawn off-centre. Only
the caption's own text is measured: the window's icon, which the bar draws at
its left where one is installed, stands apart from it.
Usage: caption_check.py <screenshot.png> <the box's width, frame included>"""
import subprocess
import sys

shot, box = sys.argv[1], int(sys.argv[2])
width, height = (int(v) for v in subprocess.run(
    ["identify", "-format", "%w %h", shot], check=True, capture_output=True, text=True).stdout.split())
raw = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def pixel(x, y):
    at = 3 * (y * width + x)
    return raw[at], raw[at + 1], raw[at + 2]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


# The title bar's top rows are one light grey across the box (less its rounded
# corners); grey, so that no light row of the window beneath passes for it.


def light_grey(colour):
    return sum(colour) > 600 and max(colour) - min(colour) < 16



found = None
for y in range(height):
    x = 0
    while x < width:
        start, colour = x, pixel(x, y)
        while x < width and pixel(x, y) == colour:
            x += 1
        if box - 8 <= x - start <= box and light_grey(colour):
            found = (start - (box - (x - start)) // 2, y, colour)
            break
    if found:
        break
if not found:
    fail(f"no title bar {box} pixels wide in {shot}")
left, top, background = found

# Columns where the caption draws, between the left frame and the buttons
# (three 18-pixel buttons, 5 apart, 8 from the right edge, 5 more before them).
buttons = 3 * 18 + 2 * 5 + 8 + 5
inked = [x for x in range(left + 8, left + box - buttons)
         if any(sum(abs(a - b) for a, b in zip(pixel(x, y), background)) > 90
                for y in range(top + 4, min(top + 26, height)))]
# Runs of inked columns: the letters of a caption stand closer than this (a
# space included), while the icon stands well apart from a centred caption.
GAP = 8
runs = []
for x in inked:
    if runs and x - runs[-1][-1] <= GAP:
        runs[-1].append(x)
    else:
        runs.append([x])
caption = max(runs, key=len, default=[])
if len(caption) < 2 or caption[-1] - caption[0] < 20:
    fail(f"no caption in the title bar at {left},{top}")
first, last = caption[0] - left, caption[-1] - left
others = ", ".join(f"{r[0] - left}..{r[-1] - left}" for r in runs if r is not caption)
if abs((first + last) / 2 - box / 2) > 3:
    fail(f"the caption spans {first}..{last} in a {box}-pixel box: cut"
         + (f" (beside it: {others})" if others else ""))
print(f"ok: the caption spans {first}..{last}, centred in the {box}-pixel box"
      + (f" (beside it: {others})" if others else ""))
