// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the output's name leads to the input file itself, which writing the
// output would destroy.
#pragma once

#include "conversion/byte_files.h"

#include <string>

// Whether `outputPath` names the file that `inputPath` opened as `input`:
//  - by what the name leads to: the same device and inode (any spelling of
//    the path, a link, a hard link);
//  - by the names, for file systems that ignore letter case and keep no
//    inode number of their own (FAT, exFAT or a Windows share through FUSE,
//    which numbers every name it is asked about anew): with links followed,
//    both names lie in the same directory, differ only in letter case, both
//    open, and the directory lists at most one of them under its exact name.
//    A case-sensitive file system lists both. A directory that cannot be
//    read cannot tell, and the names then count as one file.
// A name that leads nowhere (no such file yet) names no input.
bool NamesTheInput(const std::string& outputPath, const std::string& inputPath,
                   const FileIdentity& input);
