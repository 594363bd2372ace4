// SPDX-License-Identifier: MIT
#include "faces/cli/platform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <thread>

#include "system/filesaver.h"
#include "system/win32text.h"

// msvcrt.dll's wide form of the arguments that main() receives.
struct StartupInfo {
    int new_mode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expand,
                              StartupInfo* startup);

namespace velmora::cli {
namespace {

// The handle still belongs to the C runtime's descriptor, so callers must not close it.
HANDLE HandleOf(int fd) noexcept
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// GetConsoleMode succeeds on console handles only, so a stream redirected to a file or a pipe
// counts as no console.
bool IsConsole(HANDLE handle) noexcept
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// An empty result stands for every failure, a text that is no UTF-8 as well as an exception, which
// must not leave the noexcept callers. They test for empty before any system call.
std::wstring Wide(const std::string& text) noexcept
{
    std::wstring wide;
    try {
        if (!win32::WideFromUtf8(text, wide))
            wide.clear();
    } catch (...) {
        wide.clear();
    }
    return wide;
}

// The attributes of the file or folder a UTF-8 path names; INVALID_FILE_ATTRIBUTES when there is
// none or the path is no UTF-8.
DWORD AttributesOf(const std::string& path) noexcept
{
    const std::wstring wide = Wide(path);
    return wide.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide.c_str());
}

}  // namespace

ProgramArguments::ProgramArguments(int argc, char** argv)
{
    // The C runtime's wide arguments, split by the same rules as argv: no need for shell32.dll,
    // whose loading alone costs more than drawing a picture.
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    StartupInfo startup{0};
    // The 0 for expand leaves * and ? in the arguments as they were typed.
    if (__wgetmainargs(&count, &wide, &environment, 0, &startup) == 0 && wide != nullptr) {
        for (int i = 0; i < count; ++i)
            texts_.push_back(win32::Utf8FromWide(wide[i]));
    } else {
        texts_.assign(argv, argv + argc);
    }
    // Pointers are taken only once texts_ is full: a push_back that reallocates would move the
    // strings, and short ones hold their characters inside the object.
    for (std::string& text : texts_)
        pointers_.push_back(text.data());
    // Count() subtracts this closing null.
    pointers_.push_back(nullptr);
}

void PrepareStandardStreams() noexcept
{
    // Text mode would put a CR before every LF and so damage a PDF sent to standard output.
    for (int fd = 0; fd <= 2; ++fd)
        ::_setmode(fd, _O_BINARY);
    // Standard error alone is changed, because the progress line is drawn there. The old mode's
    // other flags are kept.
    const HANDLE error = HandleOf(2);
    DWORD mode = 0;
    if (error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode))
        ::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

bool WriteStreamText(int fd, std::string_view text) noexcept
{
    const HANDLE handle = HandleOf(fd);
    if (!IsConsole(handle))
        return WriteAll(fd, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    std::wstring wide;
    try {
        wide = win32::WideForDisplay(text);
    } catch (...) {
        return false;
    }
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        // At most 8192 UTF-16 units go out per call: 20000 units take calls of 8192, 8192 and 3616
        // when each is written whole.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
        DWORD written = 0;
        // A call that writes nothing counts as a failure; otherwise the loop would never end.
        if (!::WriteConsoleW(handle, rest.data(), chunk, &written, nullptr) || written == 0)
            return false;
        rest.remove_prefix(written);
    }
    return true;
}

bool IsTerminal(int fd) noexcept
{
    return IsConsole(HandleOf(fd));
}

unsigned ProcessorCount() noexcept
{
    // hardware_concurrency() may return 0 when the number is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

int OpenForReading(const std::string& path) noexcept
{
    const std::wstring wide = Wide(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    // A folder is singled out first because _wopen would fail on it with EACCES, and the caller
    // could not tell it from a file it may not read.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return -1;
    }
    return ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool IsSymbolicLink(const std::string& path) noexcept
{
    // The attributes are those of the link itself, not of its target, so a dangling link is still
    // seen.
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::optional<unsigned long long> FreeBytes(const std::string& folder) noexcept
{
    ULARGE_INTEGER available{};
    const std::wstring wide = Wide(folder);
    // The first of the three figures is the room open to the calling user, which counts disk
    // quotas.
    if (wide.empty() || !::GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return available.QuadPart;
}

PathKind KindOf(const std::string& path) noexcept
{
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    return {true, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

}  // namespace velmora::cli
