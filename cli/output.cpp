#include "cli/output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "barcode/errors.h"

namespace velmora::cli {

bool WriteAllTo(int fd, std::span<const std::uint8_t> bytes) noexcept
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteTextTo(int fd, std::string_view text) noexcept
{
    return WriteAllTo(fd, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void PrintError(std::string_view message) noexcept
{
    try {
        WriteTextTo(STDERR_FILENO, DisplayText(message) + "\n");
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

}  // namespace velmora::cli
