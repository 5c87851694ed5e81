# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's keyboard path, key by key, and what Orca says at each step, read
from Orca's debug log (every utterance is a line "SPEECH OUTPUT: '...'"). Each
step presses its keys, waits until Orca has said what it must (in that order),
then until the log has been quiet a while, so that the next step hears only its
own speech however loaded the machine. Prints what was heard, step by step.
Usage: orca_path.py <Orca's debug log> <the program's working directory>
Expects in it notes.txt, other.txt and books/chapter.txt."""
import os
import re
import subprocess
import sys
import time

log_path, work = sys.argv[1], sys.argv[2]
books = os.path.join(work, "books")
# An utterance of several lines (an error box's message and the file it names)
# goes on in lines indented past the time stamp; it ends at its closing quote,
# before Orca's voice settings or the end of its last line.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'[ \t]*(?:[{\[]|\n(?![ \t]{10})|\Z)", re.S)
CONTINUATION = re.compile(r"\n[ \t]+")
# Long enough for Orca on a loaded machine; a step that hears everything goes on at once.
PATIENCE = 30.0
QUIET = 0.8


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def utterances():
    with open(log_path, encoding="utf-8", errors="replace") as log:
        return [CONTINUATION.sub(" ", m.group(1)) for m in SPEECH.finditer(log.read())]


def wait_for_quiet():
    """Until the log has not grown for QUIET seconds (at most PATIENCE)."""
    deadline = time.monotonic() + PATIENCE
    size, since = os.path.getsize(log_path), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = os.path.getsize(log_path)
        if now != size:
            size, since = now, time.monotonic()
        elif time.monotonic() - since >= QUIET:
            return


def heard_in_order(heard, expected):
    """Whether every expected fragment is in `heard`, each after the one before."""
    at = 0
    for fragment in expected:
        while at < len(heard) and fragment not in heard[at]:
            at += 1
        if at == len(heard):
            return False
        at += 1
    return True


def press(*keys):
    for key in keys:
        subprocess.run(["xdotool", "key", key], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "150", text], check=True)


transcript = []


def step(name, action, expected, absent=()):
    """Runs `action` and checks what Orca says to it."""
    start = len(utterances())
    action()
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline and not heard_in_order(utterances()[start:], expected):
        time.sleep(0.1)
    wait_for_quiet()
    heard = utterances()[start:]
    transcript.append((name, heard))
    print(f"{name}: " + " | ".join(heard))
    if not heard_in_order(heard, expected):
        fail(f"{name}: expected to hear {expected} in this order, heard {heard}")
    for fragment in absent:
        if any(fragment in said for said in heard):
            fail(f"{name}: heard {fragment!r}: {heard}")


def wait_for_file(path):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline and not os.path.exists(path):
        time.sleep(0.1)
    if not os.path.exists(path):
        fail(f"no {path}")


# The window as it opens: its caption, then the field that has the focus.
step("window", lambda: None, ["MORVANEX 1.2", "Имя входящего файла:"])

# The modes are one group; Up from the first reaches the bar, Down comes back.
step("Shift+Tab to the modes", lambda: press("shift+Tab"),
     ["Режим конвертирования", "Удаление пустых строк"])
step("Up to the progress bar", lambda: press("Up"), ["Ход конвертирования"])
step("Down back to the mode", lambda: press("Down"), ["Удаление пустых строк"])

# The file list: its name, and each entry it selects, the first one too.
step("Shift+Tab to the files", lambda: press("shift+Tab"), ["Файлы", work])
step("first Down", lambda: press("Down"), ["notes.txt"])
# Type-ahead twice, with a pause between: each letter starts a prefix of its own.
step("type o", lambda: press("o"), ["other.txt"])
step("type n after a pause", lambda: press("n"), ["notes.txt"])
step("End", lambda: press("End"), ["other.txt"])
step("Home", lambda: press("Home"), ["notes.txt"])

# The directory list: its name, the entry highlighted, the directory opened.
step("Shift+Tab to the directories", lambda: press("shift+Tab"), ["Каталоги", work])
step("Down to books", lambda: press("Down"), ["books", books])
step("Enter opens books", lambda: press("Return"), ["books"])

# Another directory open, and yet the run would still read notes.txt, which the
# input field says where it is read from.
step("Tab to the files of books", lambda: press("Tab"), ["Файлы", books])
step("Tab to the modes", lambda: press("Tab"), ["Удаление пустых строк"])
step("Tab to the input name", lambda: press("Tab"),
     ["Имя входящего файла:", os.path.join(work, "notes.txt")])
step("Shift+Tab to the modes", lambda: press("shift+Tab"), ["Удаление пустых строк"])
step("Shift+Tab to the files", lambda: press("shift+Tab"), ["Файлы"])
step("first Down in a directory of one file", lambda: press("Down"), ["chapter.txt"])

# The whole job: a mode, the two names with their labels and paths, the run.
step("Tab to the modes", lambda: press("Tab"), ["Удаление пустых строк"])
step("Down to the second mode", lambda: press("Down"), ["Удаление форматирования"])
step("Tab to the input name", lambda: press("Tab"),
     ["Имя входящего файла:", os.path.join(books, "chapter.txt")])
step("Tab to the output name", lambda: press("Tab"),
     ["Имя измененного файла:", os.path.join(books, "_chapter.txt")])
step("Tab converts", lambda: press("Tab"),
     ["Конвертировать", "Конвертирование завершено: _chapter.txt"])
wait_for_file(os.path.join(books, "_chapter.txt"))
with open(os.path.join(books, "_chapter.txt"), "rb") as output:
    converted = output.read()
if converted != b"One  chapter\r\n":
    fail(f"books/_chapter.txt holds {converted!r}")

# A run that fails: its error box, captioned with the program's title, and back.
step("Shift+Tab to the output name", lambda: press("shift+Tab"), ["Имя измененного файла:"])
step("Shift+Tab to the input name", lambda: press("shift+Tab"), ["Имя входящего файла:"])
step("a name that is not there", lambda: (press("ctrl+a"), type_text("missing.txt")),
     ["m", "t"])
step("Tab to the output name", lambda: press("Tab"),
     ["Имя измененного файла:", os.path.join(books, "_missing.txt")])
# Orca passes over the button for the box that opens on it; it is heard once the box is closed.
step("Tab fails", lambda: press("Tab"), ["morvanex", "File not found. Input file: missing.txt"],
     absent=["Конвертирование завершено"])
step("Enter closes the box", lambda: press("Return"), ["MORVANEX 1.2", "Конвертировать"])
print(f"ok: Orca spoke every step of the keyboard path ({len(transcript)} steps)")
