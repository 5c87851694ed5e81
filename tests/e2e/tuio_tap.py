# SPDX-License-Identifier: GPL-3.0-or-later
"""Taps a point of the program's window through Qt's TUIO touch input (UDP), the
one way into a window on a compositor without a seat. Coordinates are in the
window's own pixels; TUIO gives them as fractions of the window's size.
Usage: tuio_tap.py <port> <x> <y> <window width> <window height> <taps>"""
import socket
import struct
import sys
import time


def padded(text):
    data = text.encode() + b"\0"
    return data + b"\0" * (-len(data) % 4)


def message(address, *arguments):
    tags, data = ",", b""
    for argument in arguments:
        if isinstance(argument, str):
            tags, data = tags + "s", data + padded(argument)
        elif isinstance(argument, int):
            tags, data = tags + "i", data + struct.pack(">i", argument)
        else:
            tags, data = tags + "f", data + struct.pack(">f", argument)
    return padded(address) + padded(tags) + data


def bundle(*messages):
    data = padded("#bundle") + struct.pack(">Q", 1)
    for m in messages:
        data += struct.pack(">i", len(m)) + m
    return data


port, x, y, width, height, taps = (int(a) for a in sys.argv[1:7])
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
frame = 0


def send(*messages):
    global frame
    frame += 1
    sock.sendto(bundle(*messages, message("/tuio/2Dcur", "fseq", frame)), ("127.0.0.1", port))


for tap in range(taps):
    cursor = 10 + tap
    send(message("/tuio/2Dcur", "alive", cursor),
         message("/tuio/2Dcur", "set", cursor, x / width, y / height, 0.0, 0.0, 0.0))
    time.sleep(0.05)
    send(message("/tuio/2Dcur", "alive"))
    time.sleep(0.08)
