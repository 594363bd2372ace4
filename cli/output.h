// Small output helpers shared by the commands of velmora-cli.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Writes all of a text to a file descriptor; false when a write fails or stores nothing.
bool WriteTextTo(int fd, std::string_view text) noexcept;

// An error message on standard error as the window's error box shows it (with its final period).
void PrintError(std::string_view message) noexcept;

}  // namespace velmora::cli
