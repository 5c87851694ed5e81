# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running program's window as a screen reader does, through AT-SPI:
names, roles, relations, the mode group, descriptions and the notification that
waits unseen; then double-clicks a directory (xdotool) and hears the directory
list announce the opened entry; picks its file, enters the output field, whose
focus is told before the name it proposes, and converts, whose end the
notification tells after the button's focus.
Usage: screen_reader.py <pid> <X window id> <path of the subdirectory to open>
(which holds one file, chapter.txt)"""
import os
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
notifications = [n for n in nodes if n.get_role() == R.NOTIFICATION]
if len(notifications) != 1:
    fail(f"expected one notification, found {len(notifications)}")
notification = notifications[0]
if notification.get_state_set().contains(Atspi.StateType.SHOWING) or notification.get_name():
    fail(f"before any run the notification shows, or says {notification.get_name()!r}")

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


KINDS = ("object:state-changed:focused", "object:state-changed:showing",
         "object:text-changed:insert", "object:text-caret-moved",
         "object:text-selection-changed", "object:property-change:accessible-description")


def heard_during(action, done, seconds=10):
    """The events (type, role, name, detail1) heard while `action` runs, until
    done(events) or the seconds pass."""
    events = []

    def on(event):
        try:
            events.append((event.type, event.source.get_role(), event.source.get_name(),
                           event.detail1))
        except GLib.Error:
            pass  # a source gone meanwhile

    listener = Atspi.EventListener.new(on)
    for kind in KINDS:
        listener.register(kind)
    # Events of earlier steps may still wait to be delivered: they are let pass first.
    settle = GLib.MainLoop()
    GLib.timeout_add(500, settle.quit)
    settle.run()
    events.clear()
    action()
    loop = GLib.MainLoop()
    GLib.timeout_add(seconds * 1000, loop.quit)
    GLib.timeout_add(100, lambda: (loop.quit() if done(events) else True))
    loop.run()
    for kind in KINDS:
        listener.deregister(kind)
    return events


def click(x, y):
    subprocess.run(["xdotool", "mousemove", "--sync", "--window", x_window, str(x), str(y),
                    "click", "1"], check=True)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


output_field = "Имя измененного файла:"
click(168 + 30, 8 + 2 + 6)  # chapter.txt, the one entry of the file list
time.sleep(0.5)
# Entering the output field: its focus comes first, before the name it proposes.
events = heard_during(lambda: click(8 + 60, 272 + 10),
                      lambda e: any(t == "object:state-changed:focused" for t, _, n, _ in e
                                    if n == output_field), seconds=5)
own = [(t, d) for t, _, n, d in events if n == output_field]
if not own or own[0] != ("object:state-changed:focused", 1):
    fail(f"entering the output field, its first event is not its focus: {own}")
# The run: the button's focus, then the notification of its end, by the output's name.
said = "Конвертирование завершено: _chapter.txt"
events = heard_during(lambda: key("Tab"),
                      lambda e: any(t == "object:state-changed:showing" and n == said
                                    for t, _, n, _ in e))
focus_at = next((i for i, (t, r, n, d) in enumerate(events)
                 if t == "object:state-changed:focused" and n == "Конвертировать" and d == 1), None)
shown_at = next((i for i, (t, r, n, d) in enumerate(events)
                 if t == "object:state-changed:showing" and r == R.NOTIFICATION and d == 1), None)
if shown_at is None or events[shown_at][2] != said:
    fail(f"the end of the run was not announced as {said!r}: {events}")
if focus_at is None or focus_at > shown_at:
    fail(f"the run's end was told before the button's focus: {events}")
if not os.path.exists(os.path.join(subdirectory, "_chapter.txt")):
    fail("the run wrote no _chapter.txt")
if frame.get_child_count() < 1:
    fail("the window left the accessibility bus")
print(f"ok: {len(nodes)} accessible objects read; opening {subdirectory} was announced; "
      "the output field's focus came first, the run's end after the button's")
