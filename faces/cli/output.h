// SPDX-License-Identifier: MIT
// Output of velmora-cli: standard output that must not fail silently, and messages on standard
// error, each one line "velmora-cli: <message>" with the period rule of the error box.
//
// When standard error is a terminal, a message shows the outside text it quotes (its subject) with
// control characters and bytes that are not UTF-8 as escapes ("\x1b") and cut after 200 characters
// with "…"; every other control character of the line is escaped too. Into a pipe or a file the
// line is written as it is.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/barcode/failure.h"

namespace velmora::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kProgramPrefix = "velmora-cli: ";

// A message for the user, the outside text it quotes, and why a file failed (if it did).
struct Failure {
    std::string message;
    std::string subject;
    Reason problem = Reason::kNone;

    static Failure From(const Exception& error);
    // The message with its reason and final period, as scripts read it.
    std::string Text() const;
};

// Writes all of a text to a file descriptor; false when a write fails or stores nothing (errno
// tells why).
bool WriteTextTo(int fd, std::string_view text) noexcept;

// Writes to standard output; throws WriteError with the reason when that fails.
void WriteOut(std::string_view text);
void WriteOut(std::span<const std::uint8_t> bytes);

// One message line on standard error. Errors writing it are ignored: there is no one left to tell.
void PrintError(const Failure& failure) noexcept;
void PrintError(std::string_view message) noexcept;
// A line on standard error after the program's name, no period added (usage
// errors, batch summaries).
void PrintNote(std::string_view text) noexcept;

// The line as a terminal should show it (see the top of this file).
std::string ForTerminal(std::string_view line, std::string_view subject);

// Whether standard error is a terminal (asked once).
bool ErrorsToTerminal() noexcept;

}  // namespace velmora::cli
