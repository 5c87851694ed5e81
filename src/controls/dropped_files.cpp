// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/dropped_files.h"

#include "controls/path_text.h"

#include <QMimeData>
#include <QUrl>

QString FirstDroppedPath(const QMimeData& data) {
    if (!data.hasUrls()) {
        return {};
    }
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        // QUrl::toLocalFile() would decode the bytes as UTF-8 and replace what is not.
        const QByteArray bytes =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!bytes.isEmpty()) {
            return DecodeName(std::string_view(bytes.constData(), bytes.size()));
        }
    }
    return {};
}
