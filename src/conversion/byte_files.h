// SPDX-License-Identifier: GPL-3.0-or-later
// The two files of a conversion, read and written in blocks through a caller's
// buffer. Every operation checks its result at once and throws EInOutError.
#pragma once

#include "conversion/file_descriptor.h"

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
    // a pipe, a socket or a device is not a file to convert (code 5).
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

// A regular file created or emptied for writing.
class ByteOutput {
public:
    // Creates `path`, or empties the regular file of that name, unless it is the
    // very file `input` names (any spelling, link or hard link): then nothing is
    // touched and the "same file" error is thrown. An existing directory, pipe,
    // socket or device of that name (through a link too) is refused with code 5,
    // neither waited on nor emptied.
    ByteOutput(const std::string& path, const FileIdentity& input);
    // Takes over an already open descriptor, written from its current position.
    ByteOutput(FileDescriptor fd, std::string path);
    ByteOutput(ByteOutput&&) = delete;
    ByteOutput& operator=(ByteOutput&&) = delete;
    ~ByteOutput();

    // Asks the file system for room for `bytes` more bytes from where writing
    // stands, without changing the file's size: the blocks are then allocated
    // in one go instead of page by page as the writes arrive. Only a regular
    // file takes it, and a refusal is no error (the writes will tell). Room the
    // writes leave unused is given back when the file is closed.
    void Reserve(std::int64_t bytes);

    // Writes data[0, size) at once, unbuffered: what the call returns with is on
    // its way to the file. A write the system takes only in part is a full disk.
    void Write(const unsigned char* data, std::size_t size);

    // Closes and reports a failed close; the destructor closes quietly.
    void Close();

    const std::string& Path() const noexcept { return path_; }

private:
    // Frees the room reserved past the file's end; the file keeps its bytes.
    void GiveBackRoom() noexcept;

    FileDescriptor fd_;
    std::string path_;
    bool reserved_ = false;
};
