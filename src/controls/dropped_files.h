// SPDX-License-Identifier: GPL-3.0-or-later
// The files that a drag from a file manager carries.
#pragma once

#include <QString>

class QMimeData;

// The path of the first local file (or directory) among the dragged URLs, or
// empty when there is none. The path's bytes come from the URL's own percent
// encoding, so that a name that is not UTF-8 keeps its bytes (see local_string.h).
QString FirstDroppedPath(const QMimeData& data);
