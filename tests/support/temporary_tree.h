// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary directory tree that is also the process's current directory
// while it lives; the previous current directory comes back afterwards.
#pragma once

#include "controls/path_text.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

class TemporaryTree {
public:
    TemporaryTree()
        : root_(DecodeName(std::filesystem::canonical(directory_.Path()).native()))
        , current_(directory_.Path()) {}
    TemporaryTree(const TemporaryTree&) = delete;
    TemporaryTree& operator=(const TemporaryTree&) = delete;

    bool IsValid() const { return !root_.isEmpty(); }
    // Canonical, so that it compares equal to what the lists show.
    QString Root() const { return root_; }
    QString Path(const QString& relative) const { return Root() + QLatin1Char('/') + relative; }

    void MakeDirectory(const QString& relative) const { QDir(Root()).mkpath(relative); }
    void MakeFile(const QString& relative, const QByteArray& content = {}) const {
        QFile file(Path(relative));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
    }

    // By bytes, for names in any encoding; each returns whether it worked.
    std::string RootBytes() const { return EncodeName(root_); }
    std::string PathBytes(const std::string& relative) const {
        return RootBytes() + "/" + relative;
    }
    bool MakeDirectoryBytes(const std::string& relative) const {
        return ::mkdir(PathBytes(relative).c_str(), 0755) == 0;
    }
    bool MakeFileBytes(const std::string& relative, const std::string& content = {}) const {
        const int fd = ::open(PathBytes(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return false;
        }
        const bool written =
            ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        return ::close(fd) == 0 && written;
    }
    std::string ReadBytes(const std::string& relative) const {
        std::ifstream file(PathBytes(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    bool ExistsBytes(const std::string& relative) const {
        struct stat info {};
        return ::lstat(PathBytes(relative).c_str(), &info) == 0;
    }
    bool MakeLink(const std::string& target, const std::string& relative) const {
        return ::symlink(target.c_str(), PathBytes(relative).c_str()) == 0;
    }
    bool MakeFifo(const std::string& relative) const {
        return ::mkfifo(PathBytes(relative).c_str(), 0644) == 0;
    }
    // A socket bound to the name; the socket file stays once it is closed.
    bool MakeSocket(const std::string& relative) const {
        const std::string path = PathBytes(relative);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof(address.sun_path)) {
            return false;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) {
            return false;
        }
        const bool bound =
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        return bound;
    }

private:
    // Removed by bytes, so that entries of legacy names go too.
    TemporaryDirectory directory_;
    QString root_;
    WorkingDirectory current_;
};
