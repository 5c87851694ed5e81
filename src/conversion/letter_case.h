// SPDX-License-Identifier: GPL-3.0-or-later
// File names compared as a file system that ignores letter case compares them
// (FAT, exFAT, NTFS and Windows shares, ext4's casefold directories): the
// letters of every script, not only ASCII, so that "ГЛАВА.TXT" and
// "глава.txt" are one name there.
#pragma once

#include <string_view>

// Whether `a` and `b` are the same name but for letter case. Names are bytes:
// UTF-8 sequences compare by their letters (Unicode's simple case mapping),
// bytes that are no UTF-8 (a name in an 8-bit code page) compare exactly,
// ASCII letters among them without regard to case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
