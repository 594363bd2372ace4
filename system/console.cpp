// SPDX-License-Identifier: MIT
#include "system/console.h"

#include <cerrno>

#include "system/oserror.h"

namespace velmora {
namespace {

bool WriteText(int stream, std::string_view text) noexcept;  // the system's own (below)

}  // namespace

std::optional<Reason> WriteToStream(int stream, std::span<const std::uint8_t> bytes) noexcept
{
    // Cleared first because successful calls need not reset errno: a failure that sets no code
    // would otherwise be reported with the cause of an earlier, unrelated error.
    errno = 0;
    if (WriteAll(stream, bytes))
        return std::nullopt;
    return CauseOfErrno(errno);
}

std::optional<Reason> WriteTextToStream(int stream, std::string_view text) noexcept
{
    errno = 0;
    if (WriteText(stream, text))
        return std::nullopt;
    // Read straight after the failed write, before another call can change errno; it is still 0
    // when the failure set no code.
    return CauseOfErrno(errno);
}

}  // namespace velmora

#ifdef _WIN32
#include "windows/console.inc"
#else
#include "unix/console.inc"
#endif
