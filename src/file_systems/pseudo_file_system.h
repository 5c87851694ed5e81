// SPDX-License-Identifier: GPL-3.0-or-later
// The kernel's own file systems (proc, sysfs, debugfs and their kin): their
// "regular files" are views of kernel state, not text on a disk. They report
// sizes they do not have (/proc/self/pagemap: hundreds of GiB), give bytes
// without end, block a reader (/proc/kmsg) or act on what is written to them,
// so the program neither reads nor writes them. A small library of its own:
// the core refuses such files, the window's file list leaves them out.
#pragma once

#include <string>

// Whether the open descriptor `fd` lies on one of them. A descriptor the
// system cannot tell about counts as on disk: its reads and writes will tell.
bool IsOnPseudoFileSystem(int fd);

// Whether `path`, links followed, lies on one of them. A name the system
// cannot tell about (a missing file) counts as on disk.
bool IsOnPseudoFileSystem(const std::string& path);
