// SPDX-License-Identifier: GPL-3.0-or-later
// A FUSE file system for the tests that behaves as FAT, exFAT or a Windows
// share do through FUSE: it shows a directory of the real disk (the backing
// directory) and finds every name without regard to letter case, in every
// script. Like libfuse's default, it keeps no inode numbers of its own
// (no use_ino): the kernel numbers every name it is asked about anew, so
// "a.txt" and "A.TXT", or two hard links of one file, have different inode
// numbers though they are one file.
//
//     case-folding-fs BACKING MOUNT_POINT READY_FD
//
// Runs in the foreground, single-threaded, until it is unmounted or sent
// SIGTERM (which unmounts it), and writes one byte to READY_FD once the kernel
// has taken the mount. tests/support/fuse_mount.h starts and ends it.
#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string g_backing;
int g_readyFd = -1;

// Each name as wide characters, lowered: the process runs in a UTF-8 locale.
std::wstring Folded(const std::string& name) {
    std::wstring wide;
    std::mbstate_t state{};
    const char* at = name.data();
    const char* const end = at + name.size();
    while (at < end) {
        wchar_t character = 0;
        const std::size_t length = std::mbrtowc(&character, at, end - at, &state);
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
            wide += static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(*at));
            state = {};
            ++at;
            continue;
        }
        wide += static_cast<wchar_t>(std::towlower(std::towupper(character)));
        at += length == 0 ? 1 : length;
    }
    return wide;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The entry of `directory` (a backing path) that `name` finds: itself when it
// exists, else the first whose name equals it but for letter case, else
// `name` (which is then to be created under that spelling).
std::string EntryFor(const std::string& directory, const std::string& name) {
    struct stat info {};
    std::string exact = directory;
    exact += '/';
    exact += name;
    if (::lstat(exact.c_str(), &info) == 0) {
        return name;
    }
    const std::unique_ptr<DIR, DirectoryCloser> stream(::opendir(directory.c_str()));
    if (stream) {
        const std::wstring wanted = Folded(name);
        while (const dirent* entry = ::readdir(stream.get())) {
            if (Folded(entry->d_name) == wanted) {
                return entry->d_name;
            }
        }
    }
    return name;
}

// The backing path of a path in the mount, part by part.
std::string Backing(const char* path) {
    std::string real = g_backing;
    const std::string inside = path;
    std::size_t from = 0;
    while (from < inside.size()) {
        const std::size_t slash = inside.find('/', from);
        const std::size_t to = slash == std::string::npos ? inside.size() : slash;
        if (to > from) {
            const std::string entry = EntryFor(real, inside.substr(from, to - from));
            real += '/';
            real += entry;
        }
        from = to + 1;
    }
    return real;
}

int Result(int status) {
    return status < 0 ? -errno : status;
}

void* Init(fuse_conn_info* /*connection*/, fuse_config* config) {
    config->use_ino = 0; // libfuse's default, said aloud: the point of this file system
    if (g_readyFd >= 0) {
        const char ready = 1;
        if (::write(g_readyFd, &ready, 1) != 1) {
            std::perror("case-folding-fs: ready");
        }
        ::close(g_readyFd);
        g_readyFd = -1;
    }
    return nullptr;
}

int GetAttr(const char* path, struct stat* info, fuse_file_info* file) {
    if (file != nullptr) {
        return Result(::fstat(static_cast<int>(file->fh), info));
    }
    return Result(::lstat(Backing(path).c_str(), info));
}

int ReadLink(const char* path, char* buffer, std::size_t size) {
    const ssize_t length = ::readlink(Backing(path).c_str(), buffer, size - 1);
    if (length < 0) {
        return -errno;
    }
    buffer[length] = '\0';
    return 0;
}

int MakeDirectory(const char* path, mode_t mode) {
    return Result(::mkdir(Backing(path).c_str(), mode));
}

int Unlink(const char* path) {
    return Result(::unlink(Backing(path).c_str()));
}

int RemoveDirectory(const char* path) {
    return Result(::rmdir(Backing(path).c_str()));
}

int Symlink(const char* target, const char* path) {
    return Result(::symlink(target, Backing(path).c_str()));
}

int Rename(const char* from, const char* to, unsigned int flags) {
    if (flags != 0) {
        return -EINVAL;
    }
    return Result(::rename(Backing(from).c_str(), Backing(to).c_str()));
}

int Link(const char* from, const char* to) {
    return Result(::link(Backing(from).c_str(), Backing(to).c_str()));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* /*file*/) {
    return Result(::chmod(Backing(path).c_str(), mode));
}

int ChangeOwner(const char* path, uid_t owner, gid_t group, fuse_file_info* /*file*/) {
    return Result(::lchown(Backing(path).c_str(), owner, group));
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
    if (file != nullptr) {
        return Result(::ftruncate(static_cast<int>(file->fh), size));
    }
    return Result(::truncate(Backing(path).c_str(), size));
}

int Open(const char* path, fuse_file_info* file) {
    const int fd = ::open(Backing(path).c_str(), file->flags);
    if (fd < 0) {
        return -errno;
    }
    file->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
    const int fd = ::open(Backing(path).c_str(), file->flags, mode);
    if (fd < 0) {
        return -errno;
    }
    file->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int Read(const char* /*path*/, char* buffer, std::size_t size, off_t offset, fuse_file_info* file) {
    const ssize_t got = ::pread(static_cast<int>(file->fh), buffer, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int Write(const char* /*path*/, const char* buffer, std::size_t size, off_t offset,
          fuse_file_info* file) {
    const ssize_t put = ::pwrite(static_cast<int>(file->fh), buffer, size, offset);
    return put < 0 ? -errno : static_cast<int>(put);
}

int StatFs(const char* /*path*/, struct statvfs* info) {
    return Result(::statvfs(g_backing.c_str(), info));
}

int Release(const char* /*path*/, fuse_file_info* file) {
    ::close(static_cast<int>(file->fh));
    return 0;
}

int Fsync(const char* /*path*/, int /*dataOnly*/, fuse_file_info* file) {
    return Result(::fsync(static_cast<int>(file->fh)));
}

int ReadDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t /*offset*/,
                  fuse_file_info* /*file*/, fuse_readdir_flags /*flags*/) {
    const std::unique_ptr<DIR, DirectoryCloser> stream(::opendir(Backing(path).c_str()));
    if (!stream) {
        return -errno;
    }
    while (const dirent* entry = ::readdir(stream.get())) {
        if (fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags{}) != 0) {
            break;
        }
    }
    return 0;
}

int Access(const char* path, int mask) {
    return Result(::access(Backing(path).c_str(), mask));
}

int SetTimes(const char* path, const struct timespec times[2], fuse_file_info* /*file*/) {
    return Result(::utimensat(AT_FDCWD, Backing(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int Allocate(const char* /*path*/, int mode, off_t offset, off_t length, fuse_file_info* file) {
    return Result(::fallocate(static_cast<int>(file->fh), mode, offset, length));
}

fuse_operations Operations() {
    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.readlink = ReadLink;
    operations.mkdir = MakeDirectory;
    operations.unlink = Unlink;
    operations.rmdir = RemoveDirectory;
    operations.symlink = Symlink;
    operations.rename = Rename;
    operations.link = Link;
    operations.chmod = ChangeMode;
    operations.chown = ChangeOwner;
    operations.truncate = Truncate;
    operations.open = Open;
    operations.create = Create;
    operations.read = Read;
    operations.write = Write;
    operations.statfs = StatFs;
    operations.release = Release;
    operations.fsync = Fsync;
    operations.readdir = ReadDirectory;
    operations.access = Access;
    operations.utimens = SetTimes;
    operations.fallocate = Allocate;
    return operations;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BACKING MOUNT_POINT READY_FD\n", argv[0]);
        return 2;
    }
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        std::fprintf(stderr, "case-folding-fs: no C.UTF-8 locale\n");
        return 1;
    }
    char* backing = ::realpath(argv[1], nullptr);
    if (backing == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    g_backing = backing;
    std::free(backing);
    g_readyFd = std::atoi(argv[3]);

    std::string program = argv[0];
    std::string mountPoint = argv[2];
    std::string foreground = "-f", singleThreaded = "-s", options = "-o",
                names = "fsname=case-folding,subtype=case-folding";
    std::vector<char*> arguments = {program.data(), foreground.data(), singleThreaded.data(),
                                    options.data(), names.data(),      mountPoint.data()};
    const fuse_operations operations = Operations();
    return fuse_main(static_cast<int>(arguments.size()), arguments.data(), &operations, nullptr);
}
