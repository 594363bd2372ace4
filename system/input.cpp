// SPDX-License-Identifier: MIT
#include "system/input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/console.h"
#include "system/oserror.h"

namespace velmora {
namespace {

// Opens a file for reading: a file descriptor, or -1 with errno set (ENOENT, EACCES, EISDIR...).
int OpenForReading(const std::string& path) noexcept;  // the system's own (below)

}  // namespace

// Opens a file or standard input, hands its bytes out chunk by chunk, and can gather them whole in
// memory. The constructor settles the state: fd_ turns non-negative only when the input opened and
// was not found to be a folder; otherwise failure_ holds the cause. Read uses fd_ unchecked, so it
// needs an open input, which ReadWholeFile makes sure of through IsOpen.
InputFile::InputFile(const std::string& path)
{
    const int fd = path == "-" ? kStandardInput : OpenForReading(path);
    if (fd < 0) {
        failure_ = CauseOfErrno(errno, true);
        return;
    }
    struct stat info {};
    // POSIX lets a folder be opened for reading, so it is caught here rather than at the first
    // read.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        if (fd != kStandardInput)
            ::close(fd);
        failure_ = CauseOfErrno(EISDIR, true);
        return;
    }
    fd_ = fd;
    // info starts zeroed, so a failed fstat counts as no regular file and gives size 0.
    size_ = S_ISREG(info.st_mode) ? static_cast<unsigned long long>(info.st_size) : 0;
}

InputFile::~InputFile()
{
    if (fd_ >= 0 && fd_ != kStandardInput)
        ::close(fd_);
}

bool InputFile::IsStandardInput() const noexcept
{
    return fd_ == kStandardInput;
}

bool InputFile::IsTerminal() const noexcept
{
    return IsOpen() && velmora::IsTerminal(fd_);
}

InputFile::Chunk InputFile::Read(char* buffer, std::size_t room) noexcept
{
    const auto n = ::read(fd_, buffer, static_cast<unsigned>(room));
    if (n >= 0)
        return {static_cast<std::size_t>(n), Reason::kNone, false};
    if (errno == EINTR)
        return {0, Reason::kNone, true};
    return {0, CauseOfErrno(errno, true), false};
}

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& out,
                   std::string& error)
{
    out.clear();
    InputFile input(path);
    if (!input.IsOpen()) {
        error = Text(input.Failure());
        return false;
    }
    char buffer[65536];
    while (true) {
        const InputFile::Chunk chunk = input.Read(buffer, sizeof buffer);
        if (chunk.interrupted)
            continue;
        if (chunk.failure != Reason::kNone) {
            error = Text(chunk.failure);
            return false;
        }
        // A short read is no end of input; only a count of 0 without interruption or failure is.
        if (chunk.count == 0)
            return true;
        out.append(buffer, chunk.count);
        // Tested after the append: exactly `limit` bytes pass, and on failure `out` keeps what was
        // gathered.
        if (out.size() > limit) {
            error = DescribeWith(Reason::kInputTooLarge, limit);
            return false;
        }
    }
}

}  // namespace velmora

#ifdef _WIN32
#include "windows/input.inc"
#else
#include "unix/input.inc"
#endif
