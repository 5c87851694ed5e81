// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_path.h"

#include "controls/path_text.h"

QString RunPath(const std::string& dirPrefix, const QString& name,
                const QString& currentDirectory) {
    const QString path = DecodeName(dirPrefix + EncodeName(name));
    if (path.isEmpty()) {
        return path;
    }
    // A relative path resolves against the current directory, as the run opens it.
    return path.startsWith(QLatin1Char('/')) ? path : ChildPath(currentDirectory, path);
}

QString ShownRunPath(const std::string& dirPrefix, const QString& name,
                     const QString& currentDirectory) {
    return ShownText(RunPath(dirPrefix, name, currentDirectory));
}
