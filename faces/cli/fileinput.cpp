// SPDX-License-Identifier: MIT
#include "faces/cli/fileinput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "faces/cli/messages.h"
#include "faces/cli/platform.h"
#include "system/systemerror.h"

namespace velmora::cli {
namespace {

// Opens a file or standard input and reads it whole into a string under a size limit.
// ReadWholeFile takes a descriptor from OpenInput, lets ReadAll drain it, then closes it unless it
// is standard input's. The cause of a failure travels in errno until OpenError turns it into text,
// so no other call may come between them.
std::string OpenError(int error)
{
    return std::string(Text(ProblemOfErrno(error, true)));
}

bool ReadAll(int fd, std::size_t limit, std::string& out, std::string& error)
{
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = OpenError(errno);
            return false;
        }
        if (n == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(n));
        // The check follows the append: exactly `limit` bytes pass, and after a refusal `out`
        // still holds what was read.
        if (out.size() > limit) {
            error = DescribeWith(Reason::kInputTooLarge, limit);
            return false;
        }
    }
}

}  // namespace

int OpenInput(const std::string& path, unsigned long long& size) noexcept
{
    const int fd = path == "-" ? STDIN_FILENO : OpenForReading(path);
    if (fd < 0)
        return -1;
    struct stat info {};
    // Opening a folder for reading can succeed, so the type is checked here; if fstat fails, the
    // zeroed `info` leads to a size of 0.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        if (fd != STDIN_FILENO)
            ::close(fd);
        // Set after close, which could change errno itself.
        errno = EISDIR;
        return -1;
    }
    size = S_ISREG(info.st_mode) ? static_cast<unsigned long long>(info.st_size) : 0;
    return fd;
}

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& out,
                   std::string& error)
{
    out.clear();
    unsigned long long size = 0;
    const int fd = OpenInput(path, size);
    if (fd < 0) {
        error = OpenError(errno);
        return false;
    }
    const bool ok = ReadAll(fd, limit, out, error);
    if (fd != STDIN_FILENO)
        ::close(fd);
    return ok;
}

std::string ShownName(const std::string& path)
{
    return path == "-" ? std::string(msg::kStandardInput) : path;
}

}  // namespace velmora::cli
