// SPDX-License-Identifier: MIT
// What velmora-cli asks of the operating system, with one implementation file per platform
// (platform_posix.cpp, platform_win32.cpp). Texts and names are UTF-8 on every platform; on Windows
// they are converted at this edge and the system's wide-character calls are used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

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
// and lets a console show the progress line's escape sequences. Called once at start.
void PrepareStandardStreams() noexcept;

// Writes a whole text to a stream: a console gets it as UTF-16 (readable whatever its code page),
// anything else the UTF-8 bytes. False when writing fails.
bool WriteStreamText(int fd, std::string_view text) noexcept;

// Whether the stream is a terminal (a console on Windows).
bool IsTerminal(int fd) noexcept;

// The number of processors online, at least 1.
unsigned ProcessorCount() noexcept;

// Opens a file for reading: a file descriptor, or -1 with errno set (ENOENT, EACCES, EISDIR...).
int OpenForReading(const std::string& path) noexcept;

// Whether the path is a symbolic link itself (not followed).
bool IsSymbolicLink(const std::string& path) noexcept;

// Whether the path names an existing folder; whether it names anything at all.
struct PathKind {
    bool exists = false;
    bool folder = false;
};
PathKind KindOf(const std::string& path) noexcept;

// The room left for an ordinary user on the file system of a folder, in bytes; nothing when the
// system cannot tell.
std::optional<unsigned long long> FreeBytes(const std::string& folder) noexcept;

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

}  // namespace velmora::cli
