// SPDX-License-Identifier: MIT
// Opening an input file (or standard input for "-"), and reading a whole one into memory with a
// size limit.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::cli {

// Opens the file named `path` for reading, or gives standard input for "-": the file descriptor,
// or -1 with errno set when the file cannot be opened or is a folder (EISDIR). `size` gets the size
// of a regular file, 0 for anything else (a pipe, a terminal). The caller closes a descriptor other
// than standard input's.
int OpenInput(const std::string& path, unsigned long long& size) noexcept;

// Reads all bytes of the file named `path`, or of standard input when `path` is "-", into `out`.
// Stops with a French reason in `error` and returns false when the file cannot be opened or read,
// is a folder, or holds more than `limit` bytes (then at most limit + 1 bytes are read).
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& out,
                   std::string& error);

// How a file name is shown in messages: "entrée standard" for "-", else the name.
std::string ShownName(const std::string& path);

}  // namespace velmora::cli
