// SPDX-License-Identifier: MIT
#include "cli/fileinput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "barcode/messages.h"
#include "cli/platform.h"
#include "export/systemerror.h"

namespace velmora::cli {
namespace {

std::string OpenError(int error)
{
    return std::string(msg::Reason(ProblemOfErrno(error, true)));
}

// Appends until end of file; on failure out keeps what was read so far.
bool ReadAll(int fd, std::size_t limit, std::string& out, std::string& error)
{
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read is no failure; the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = OpenError(errno);
            return false;
        }
        if (n == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(n));
        // A file of exactly limit bytes passes. The test follows each block, so memory stays
        // bounded even for a stream with no end.
        if (out.size() > limit) {
            error = std::string(msg::kFileTooLarge) + " (plus de " + std::to_string(limit) +
                    " octets)";
            return false;
        }
    }
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& out,
                   std::string& error)
{
    out.clear();
    if (path == "-")
        return ReadAll(STDIN_FILENO, limit, out, error);
    const int fd = OpenForReading(path);
    if (fd < 0) {
        error = OpenError(errno);
        return false;
    }
    struct stat info {};
    bool ok = false;
    // POSIX systems let a folder be opened for reading, so it is refused here with the reason for
    // EISDIR; when fstat fails, the read decides.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        error = OpenError(EISDIR);
    else
        ok = ReadAll(fd, limit, out, error);
    ::close(fd);
    return ok;
}

std::string ShownName(const std::string& path)
{
    return path == "-" ? std::string(msg::kStandardInput) : path;
}

}  // namespace velmora::cli
