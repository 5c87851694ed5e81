// SPDX-License-Identifier: GPL-3.0-or-later
// Names as old Russian and Western European archives give them when unpacked
// on Linux: bytes of a single-byte code page, none of them valid UTF-8.
#pragma once

#include <string>

inline const std::string kCp1251Directory = "\xca\xed\xe8\xe3\xe8";  // "Книги", CP1251
inline const std::string kCp1251File = "\xc3\xeb\xe0\xe2\xe0 1.txt"; // "Глава 1.txt", CP1251
inline const std::string kCp866File = "\x83\xab\xa0\xa2\xa0 2.txt";  // "Глава 2.txt", CP866
inline const std::string kKoi8File = "\xe7\xcc\xc1\xd7\xc1 3.txt";   // "Глава 3.txt", KOI8-R
inline const std::string kLatin1File = "caf\xe9.txt";                // "café.txt", Latin-1
inline const std::string kLatin1Directory = "Fran\xe7"
                                            "ais"; // "Français", Latin-1
