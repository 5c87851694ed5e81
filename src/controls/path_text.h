// SPDX-License-Identifier: GPL-3.0-or-later
// Paths as the window handles them: names between the system's bytes and Qt's
// text, the joining of a directory and a name, and the process's current
// directory, which both file-system lists follow.
//
// File names, paths and messages are bytes to the system and to the conversion
// core, but text to Qt. This pair carries them across losslessly: valid UTF-8
// becomes its characters, and every byte that is not part of valid UTF-8 (a
// name in CP1251, KOI8-R or Latin-1) becomes the lone surrogate U+DC80 + byte,
// as Python's file-system encoding does. Qt draws such a character as U+FFFD,
// and valid UTF-8 never decodes to one, so EncodeName(DecodeName(b)) == b for
// all bytes b, and editing keeps the bytes of every character it leaves.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString DecodeName(std::string_view bytes);
std::string EncodeName(const QString& text);

// The text as it is drawn: every stand-in for an undecodable byte (every lone
// surrogate) becomes U+FFFD, so that the result is valid text for Qt's text functions (its
// regular expressions match nothing in a string with lone surrogates).
QString ShownText(const QString& text);

// `name` inside `directory`: one "/" between them, none added after a root "/".
QString ChildPath(const QString& directory, const QString& name);

// Whether `path` names a directory (a link to one included); raises the
// EInOutError of the system's error when nothing can be looked at there (e.g.
// "File not found").
bool IsDirectoryPath(const QString& path);

// The current directory as an absolute path without a trailing "/" (except "/").
QString CurrentDirectory();

// Makes `path` the current directory; raises the EInOutError of the system's
// error (e.g. "File access denied" for a directory that may not be entered).
void ChangeCurrentDirectory(const QString& path);
