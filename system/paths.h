// SPDX-License-Identifier: MIT
// Paths and what the file system says of them. Names are UTF-8 on every system; on Windows they
// are UTF-16 inside std::filesystem::path and in the system's calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A path from a UTF-8 name and back: the same bytes on POSIX, UTF-16 inside on Windows (where a
// name that is no UTF-8 throws std::filesystem::filesystem_error or std::system_error).
inline std::filesystem::path PathFromUtf8(std::string_view name)
{
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}
inline std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Whether the path is a symbolic link itself (not followed).
bool IsSymbolicLink(const std::string& path) noexcept;

// Whether the path names anything at all, and whether that is a folder.
struct PathKind {
    bool exists = false;
    bool folder = false;
};
PathKind KindOf(const std::string& path) noexcept;

// The room left for an ordinary user on the file system of a folder, in bytes; nothing when the
// system cannot tell.
std::optional<unsigned long long> FreeBytes(const std::string& folder) noexcept;

// What names the file system that holds a folder takes: at most `name_max` bytes a component
// (UTF-16 units on Windows), and whether it refuses the characters " * : < > ? \ | and control
// characters, as Windows' file systems do (FAT, exFAT, NTFS, SMB). Asked of the nearest folder of
// the path that exists.
struct NameLimits {
    long name_max = 255;
    bool windows_names = false;
};
NameLimits NameLimitsOf(const std::filesystem::path& folder) noexcept;

// The longest path the system takes, in bytes (UTF-16 units on Windows).
std::size_t MaxPathLength() noexcept;

// The folders where programs look for shared data, the user's first: $XDG_DATA_HOME (else
// ~/.local/share), then each folder of $XDG_DATA_DIRS (else /usr/local/share and /usr/share).
// Relative paths in these variables are ignored, as the XDG base directory rules say. Windows:
// none (programs there keep their data beside themselves).
std::vector<std::string> SharedDataFolders();

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config; nothing when neither is
// known. Windows: nothing.
std::optional<std::string> UserConfigFolder();

// The names of the regular files (links followed) directly inside a folder, sorted; none when the
// folder is missing or cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);

}  // namespace velmora
