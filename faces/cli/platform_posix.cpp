// SPDX-License-Identifier: MIT
#include "faces/cli/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "system/filesaver.h"

namespace velmora::cli {

// Answers the questions put to the system with direct POSIX calls, names passing through as the
// bytes they came in. The functions share no state. The argument list only copies argv's pointers,
// the closing null included, so argv must outlive it.
ProgramArguments::ProgramArguments(int argc, char** argv) : pointers_(argv, argv + argc + 1) {}

void PrepareStandardStreams() noexcept {}

bool WriteStreamText(int fd, std::string_view text) noexcept
{
    return WriteAll(fd, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool IsTerminal(int fd) noexcept
{
    return ::isatty(fd) == 1;
}

unsigned ProcessorCount() noexcept
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell, which becomes 1 here; the upper bound keeps the cast
    // within range.
    return online < 1 ? 1u : static_cast<unsigned>(std::min<long>(online, 1 << 20));
}

int OpenForReading(const std::string& path) noexcept
{
    // O_NOCTTY keeps a terminal opened by name from becoming the controlling one.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

bool IsSymbolicLink(const std::string& path) noexcept
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<unsigned long long> FreeBytes(const std::string& folder) noexcept
{
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return std::nullopt;
    return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
}

PathKind KindOf(const std::string& path) noexcept
{
    struct stat info {};
    // stat follows links: a link to a folder counts as a folder, a dangling link as nothing.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true, S_ISDIR(info.st_mode)};
}

}  // namespace velmora::cli
