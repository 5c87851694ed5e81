// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's error box says of a failure: its message as the box has
// always shown it, for an "I/O error N" with the system's own explanation of
// the error number, and, where one of a conversion's files failed, a second
// line naming it as the window's fields show it ("Output file: _notes.txt").
#pragma once

#include <QString>
#include <exception>
#include <string>

// `dirPrefix` is the prefix that the conversion put before the fields' names;
// a failed file's path loses it again, so that it reads as the field shows it.
QString FailureText(const std::exception& failure, const std::string& dirPrefix);
