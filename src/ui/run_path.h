// SPDX-License-Identifier: GPL-3.0-or-later
// Where a run will read or write, as the window shows it: the path the
// conversion forms for a name (the directory prefix and the name joined as they
// are), made absolute against the current directory when it is relative, each
// byte of a name in another encoding shown as the lists show it (U+FFFD).
#pragma once

#include <QString>
#include <string>

// Empty when the prefix and the name are both empty: the run has no path then.
QString ShownRunPath(const std::string& dirPrefix, const QString& name,
                     const QString& currentDirectory);
