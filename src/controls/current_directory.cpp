#include "controls/current_directory.h"

#include "controls/local_string.h"
#include "conversion/in_out_error.h"

#include <QDir>
#include <cerrno>
#include <unistd.h>

QString CurrentDirectory() {
    return QDir::cleanPath(QDir::currentPath());
}

void ChangeCurrentDirectory(const QString& path) {
    const std::string localPath = EncodeName(path);
    if (::chdir(localPath.c_str()) != 0) {
        throw InOutErrorFromErrno(errno, localPath);
    }
}
