#include "cli/output.h"

#include <unistd.h>

#include <string>

#include "barcode/errors.h"
#include "cli/platform.h"

namespace velmora::cli {

bool WriteTextTo(int fd, std::string_view text) noexcept
{
    return WriteStreamText(fd, text);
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
