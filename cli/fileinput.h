// SPDX-License-Identifier: MIT
// Reading a whole input file (or standard input for "-") into memory, with a size limit.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::cli {

// Reads all bytes of the file named `path`, or of standard input when `path` is "-", into `out`.
// Stops with a French reason in `error` and returns false when the file cannot be opened or read,
// is a folder, or holds more than `limit` bytes (then at most limit + 1 bytes are read).
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& out,
                   std::string& error);

// How a file name is shown in messages: "entrée standard" for "-", else the name.
std::string ShownName(const std::string& path);

}  // namespace velmora::cli
