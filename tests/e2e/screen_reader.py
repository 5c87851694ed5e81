# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running program's window as a screen reader does, through AT-SPI:
names, roles, relations, the mode group and descriptions; then double-clicks a
directory (xdotool) and hears the directory list announce the opened entry.
Usage: screen_reader.py <pid> <X window id> <path of the subdirectory to open>"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

pid, x_window, subdirectory = int(sys.argv[1]), sys.argv[2], sys.argv[3]
R = Atspi.Role


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def walk(node):
    yield node
    if node.get_role() in (R.LIST, R.TABLE):
        return
    for child in children(node):
        yield from walk(child)


def application():
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == pid:
                for frame in children(app):
                    if frame.get_name() == "MORVANEX 1.2":
                        return frame
        time.sleep(0.1)
    fail("the program's window is not on the accessibility bus")


frame = application()
nodes = list(walk(frame))


def one(role, name):
    found = [n for n in nodes if n.get_role() == role and n.get_name() == name]
    if len(found) != 1:
        fail(f"expected one {role.value_nick} named {name!r}, found {len(found)}: "
             + ", ".join(f"{n.get_role().value_nick}:{n.get_name()!r}" for n in nodes))
    return found[0]


def labelled_by(node):
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return []


edit_role = R.TEXT if any(n.get_role() == R.TEXT for n in nodes) else R.ENTRY
for label in ("Имя входящего файла:", "Имя измененного файла:"):
    edit = one(edit_role, label)
    if labelled_by(edit) != [label]:
        fail(f"the edit {label!r} is labelled by {labelled_by(edit)}")
directories = one(R.LIST, "Каталоги")
one(R.LIST, "Файлы")
one(R.PROGRESS_BAR, "Ход конвертирования")
button = one(R.PUSH_BUTTON, "Конвертировать")
if "фокус" not in button.get_description():
    fail(f"the button's description is {button.get_description()!r}")
group = one(R.PANEL, "Режим конвертирования")
radios = [(c.get_role(), c.get_name()) for c in children(group)]
expected = [(R.RADIO_BUTTON, n) for n in
            ("Удаление пустых строк", "Удаление форматирования", "Удаление переносов")]
if radios != expected:
    fail(f"the mode group holds {radios}")
for child in children(group):
    if child.get_parent() != group:
        fail("a radio button's parent is not its group")
if not children(group)[0].get_state_set().contains(Atspi.StateType.CHECKED):
    fail("the first mode is not announced as checked")
entries = children(directories)
if not entries or entries[0].get_description() != "/":
    fail("the directory list's first entry does not describe itself as /")

# Opening a directory is announced.
heard = []


def on_event(event):
    # Qt names the list, or the entry selected in it, as the source.
    if event.source == directories or event.source.get_parent() == directories:
        heard.append(event.type)


listener = Atspi.EventListener.new(on_event)
listener.register("object:selection-changed")
listener.register("object:state-changed:selected")
listener.register("object:property-change:accessible-description")
row = next(i for i, e in enumerate(entries) if e.get_description() == subdirectory)
y = 8 + 2 + 16 * row + 8
subprocess.run(["xdotool", "mousemove", "--sync", "--window", x_window, "60", str(y),
                "click", "--repeat", "2", "--delay", "60", "1"], check=True)
loop = GLib.MainLoop()
GLib.timeout_add(5000, loop.quit)
GLib.timeout_add(100, lambda: (loop.quit() if len(set(heard)) >= 2 else True))
loop.run()
if not any(t in ("object:selection-changed", "object:state-changed:selected") for t in heard):
    fail(f"opening {subdirectory} announced no selection: {heard}")
if not any(t.startswith("object:property-change:accessible-description") for t in heard):
    fail(f"opening {subdirectory} announced no new description: {heard}")
if directories.get_description() != subdirectory:
    fail(f"the directory list describes itself as {directories.get_description()!r}")
print(f"ok: {len(nodes)} accessible objects read; opening {subdirectory} was announced")
