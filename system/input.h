// SPDX-License-Identifier: MIT
// Reading input: a file, or standard input for "-", as a stream or whole into memory.
#pragma once

#include <cstddef>
#include <string>

#include "engine/barcode/failure.h"

namespace velmora {

class InputFile {
public:
    // Opens the file named `path` for reading, or takes standard input for "-". A file that cannot
    // be opened, or is a folder, leaves the input closed with the cause in Failure().
    explicit InputFile(const std::string& path);
    ~InputFile();  // closes a file, never standard input
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const noexcept { return fd_ >= 0; }
    Reason Failure() const noexcept { return failure_; }  // in the reading forms
    bool IsStandardInput() const noexcept;
    bool IsTerminal() const noexcept;
    // The size of a regular file; 0 for anything else (a pipe, a terminal).
    unsigned long long Size() const noexcept { return size_; }

    struct Chunk {
        std::size_t count = 0;        // bytes read; 0 at the end or on a failure
        Reason failure = Reason::kNone;
        bool interrupted = false;     // a signal broke the read off before anything was read
    };
    Chunk Read(char* buffer, std::size_t room) noexcept;

private:
    int fd_ = -1;
    Reason failure_ = Reason::kNone;
    unsigned long long size_ = 0;
};

// Makes a line of a text file UTF-8. A line that is UTF-8 already is kept; on Windows, one that is
// not (a CSV saved by a spreadsheet in Windows-1252) is read in the system's ANSI code page, as
// Windows reads a text file without a byte-order mark. Elsewhere a name is bytes: the line is kept.
void MakeUtf8(std::string& line);

// Reads all bytes of the file named `path`, or of standard input when `path` is "-", into `out`.
// Stops with a French reason in `error` and returns false when the file cannot be opened or read,
// is a folder, or holds more than `limit` bytes (then at most limit + 1 bytes are read).
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& out,
                   std::string& error);

}  // namespace velmora
