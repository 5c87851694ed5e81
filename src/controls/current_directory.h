// The process's current directory, which both file-system lists follow.
#pragma once

#include <QString>

// The current directory as an absolute path without a trailing "/" (except "/").
QString CurrentDirectory();

// Makes `path` the current directory; raises the EInOutError of the system's
// error (e.g. "File access denied" for a directory that may not be entered).
void ChangeCurrentDirectory(const QString& path);
