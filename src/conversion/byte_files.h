// SPDX-License-Identifier: GPL-3.0-or-later
// The two files of a conversion, read and written in blocks through a caller's
// buffer. Every operation checks its result at once and throws EInOutError.
#pragma once

#include "conversion/file_descriptor.h"
#include "conversion/replacement_file.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Which file an open descriptor refers to, whatever path reached it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// An existing regular file opened for reading only.
class ByteInput {
public:
    // Opens `path` as typed. An empty path names no file (code 2); a directory,
    // a pipe, a socket, a device or a file of the kernel's own file systems
    // (pseudo_file_system.h) is not a file to convert (code 5).
    explicit ByteInput(const std::string& path);
    // Takes over an already open descriptor, read from its current position.
    ByteInput(FileDescriptor fd, std::string path);

    // The file's size in bytes, full 64 bits.
    std::int64_t Size() const;
    FileIdentity Identity() const;

    // Reads into data[0, capacity) until it is full or the file has no more;
    // returns how many bytes arrived. Once a read has found the end, AtEnd() holds.
    std::size_t Fill(unsigned char* data, std::size_t capacity);
    bool AtEnd() const noexcept { return atEnd_; }

    // Closes and reports a failed close; the destructor closes quietly.
    void Close();

    const std::string& Path() const noexcept { return path_; }

private:
    FileDescriptor fd_;
    std::string path_;
    bool atEnd_ = false;
};

// A regular file written as a conversion's output. A file that did not exist
// is created and written directly. An existing file is not touched until the
// output is complete: the output goes into a replacement beside it
// (replacement_file.h), which Close() renames over it, so that a failure
// leaves the existing file exactly as it was. Only where no replacement can
// take its place (a directory the process may not write, another user's file
// in a sticky directory, a file mounted over its name) is the existing file
// emptied and written in place.
class ByteOutput {
public:
    // Makes the output for `path`, a link followed to its target, unless that
    // is the very file `input` names (any spelling, link or hard link): then
    // nothing is touched and the "same file" error is thrown. An existing
    // directory, pipe, socket, device or file of the kernel's own file systems
    // (pseudo_file_system.h) of that name (through a link too), or a name in a
    // directory of such a file system, is refused with code 5, neither waited
    // on nor emptied, and nothing is created. An existing file that may not be
    // written is refused too (code 5), even where its directory could take a
    // replacement.
    ByteOutput(const std::string& path, const FileIdentity& input);
    // Takes over an already open descriptor, written from its current position.
    ByteOutput(FileDescriptor fd, std::string path);
    ByteOutput(ByteOutput&&) = delete;
    ByteOutput& operator=(ByteOutput&&) = delete;
    // Without Close(): a replacement is removed and the existing file kept; a
    // new file, or one written in place, keeps what was written.
    ~ByteOutput();

    // Asks the file system for room for `bytes` more bytes from where writing
    // stands, without changing the file's size: the blocks are then allocated
    // in one go instead of page by page as the writes arrive. Only a regular
    // file takes it, and a refusal is no error (the writes will tell). Room the
    // writes leave unused is given back when the file is closed.
    void Reserve(std::int64_t bytes);

    // Writes data[0, size) at once, unbuffered: what the call returns with is on
    // its way to the file. A write the system takes only in part goes on with
    // the rest until all is written or the system refuses (its error is
    // reported); a write that takes no byte and reports nothing is a full disk.
    void Write(const unsigned char* data, std::size_t size);

    // Closes the file and reports a failed close; a replacement then takes the
    // existing file's place. Only here does the existing file change.
    void Close();

    // The output's path as it was given, which every failure names.
    const std::string& Path() const noexcept { return path_; }

private:
    // Frees the room reserved past the file's end; the file keeps its bytes.
    void GiveBackRoom() noexcept;
    // Opens the existing regular file `target_` for writing, after the checks
    // above, and makes its replacement. Returns false when `target_` vanished.
    bool ReplaceExisting(const FileIdentity& input);
    // Creates `target_`, which did not exist. Returns false when it appeared meanwhile.
    bool CreateNew();

    FileDescriptor fd_;
    std::string path_;
    std::string target_; // the file the output ends up as: `path_`, links followed
    ReplacementName replacement_;
    bool reserved_ = false;
};
