// SPDX-License-Identifier: MIT
// The program's arguments and its standard streams. Texts are UTF-8 on every system; on Windows
// they are converted at this edge and the system's wide-character calls are used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/barcode/failure.h"

namespace velmora {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// The program's arguments as UTF-8 texts: argv itself on POSIX, the wide command line on Windows.
class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);
    int Count() const noexcept { return static_cast<int>(pointers_.size()) - 1; }
    char** Values() noexcept { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;  // NUL-terminated like argv
};

// Makes the standard streams carry bytes unchanged (Windows: binary mode, no CR/LF translation)
// and lets a console show a progress line's escape sequences. Called once at start.
void PrepareStandardStreams() noexcept;

// Writes all bytes to an open file descriptor, going on while the system makes progress; false at
// the first write that fails or stores nothing (errno tells why).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) noexcept;

// Writes bytes, or a text, to a stream; nothing when all was written, else why it failed (kNone
// when the system did not say). A console gets a text as UTF-16, readable whatever its code page;
// anything else the UTF-8 bytes.
std::optional<Reason> WriteToStream(int stream, std::span<const std::uint8_t> bytes) noexcept;
std::optional<Reason> WriteTextToStream(int stream, std::string_view text) noexcept;

// Whether the stream is a terminal (a console on Windows).
bool IsTerminal(int stream) noexcept;

// The number of processors online, at least 1.
unsigned ProcessorCount() noexcept;

}  // namespace velmora
