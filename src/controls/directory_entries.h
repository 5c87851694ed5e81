// SPDX-License-Identifier: GPL-3.0-or-later
// What a directory holds, read by bytes, so that every name comes through
// whatever encoding it was written in.
#pragma once

#include <QString>
#include <QStringList>

enum class EntryKind {
    Directory,   // a directory, or a link to one
    RegularFile, // a regular file, or a link to one; never a device, FIFO or socket, nor a
                 // file of the kernel's own file systems (/proc, /sys, ...: pseudo_file_system.h)
};

// The names (DecodeName) of the entries of `directory` that are of `kind` once
// links are followed, hidden ones (a leading ".") left out, sorted by name
// without regard to case. Empty when the directory cannot be read.
QStringList ListEntryNames(const QString& directory, EntryKind kind);

// Sorts names without regard to case; names equal but for case keep a fixed order.
void SortByNameIgnoringCase(QStringList& names);
