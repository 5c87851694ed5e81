#include "controls/current_directory.h"

#include "controls/local_string.h"
#include "conversion/in_out_error.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

QString CurrentDirectory() {
    // The system's bytes, not Qt's decoding of them: a directory named in a
    // legacy encoding keeps its name.
    std::error_code failure;
    const std::filesystem::path current = std::filesystem::current_path(failure);
    return failure ? QString() : DecodeName(current.native());
}

void ChangeCurrentDirectory(const QString& path) {
    const std::string localPath = EncodeName(path);
    if (::chdir(localPath.c_str()) != 0) {
        throw InOutErrorFromErrno(errno, localPath);
    }
}
