// SPDX-License-Identifier: GPL-3.0-or-later
// Where a run will read or write: the path the conversion forms for a name (the
// directory prefix and the name joined as they are), made absolute against the
// current directory when it is relative.
#pragma once

#include <QString>
#include <string>

// The path as text that EncodeName turns back into its bytes. Empty when the
// prefix and the name are both empty: the run has no path then.
QString RunPath(const std::string& dirPrefix, const QString& name, const QString& currentDirectory);

// RunPath as the window shows it: each byte of a name in another encoding as
// the lists show it (U+FFFD).
QString ShownRunPath(const std::string& dirPrefix, const QString& name,
                     const QString& currentDirectory);
