// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/directory_entries.h"

#include "controls/path_text.h"
#include "conversion/file_descriptor.h"
#include "file_systems/pseudo_file_system.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

bool IsOfKind(const struct stat& info, EntryKind kind) {
    return kind == EntryKind::Directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

// Whether the entry `name` of the directory open as `directoryFd`, a link
// followed, is a file of the kernel's own file systems, which the conversion
// refuses. An entry that is no link lies where its directory lies (`inPseudo`);
// a link is opened as a path only, which reads and acts on nothing.
bool IsKernelFile(int directoryFd, const dirent& entry, bool inPseudo) {
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return inPseudo;
    }
    const FileDescriptor file(::openat(directoryFd, entry.d_name, O_PATH | O_CLOEXEC));
    return file.IsOpen() ? IsOnPseudoFileSystem(file.Get()) : inPseudo;
}

} // namespace

QStringList ListEntryNames(const QString& directory, EntryKind kind) {
    QStringList names;
    const std::unique_ptr<DIR, DirectoryCloser> stream(::opendir(EncodeName(directory).c_str()));
    if (!stream) {
        return names;
    }
    const int directoryFd = ::dirfd(stream.get());
    const bool inPseudo = kind == EntryKind::RegularFile && IsOnPseudoFileSystem(directoryFd);
    while (const dirent* entry = ::readdir(stream.get())) {
        if (entry->d_name[0] == '.') {
            continue; // hidden, and "." and ".."
        }
        // Links followed: a link counts as what it leads to, a dangling one as nothing.
        struct stat info {};
        if (::fstatat(directoryFd, entry->d_name, &info, 0) != 0 || !IsOfKind(info, kind)) {
            continue;
        }
        if (kind == EntryKind::RegularFile && IsKernelFile(directoryFd, *entry, inPseudo)) {
            continue;
        }
        names << DecodeName(entry->d_name);
    }
    SortByNameIgnoringCase(names);
    return names;
}

void SortByNameIgnoringCase(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int ignoringCase = QString::compare(a, b, Qt::CaseInsensitive);
        return ignoringCase != 0 ? ignoringCase < 0 : a < b;
    });
}
