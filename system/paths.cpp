// SPDX-License-Identifier: MIT
#include "system/paths.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include "windows/paths.inc"
#else
#include "unix/paths.inc"
#endif

namespace velmora {

// Lists a folder through error codes instead of exceptions for the iteration, then sorts, because
// the system returns entries in no set order.
std::vector<std::string> FileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(PathFromUtf8(folder), error);
    // A failed opening or step ends the loop; names found before it are kept.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code kind_error;
        if (entries->is_regular_file(kind_error))
            names.push_back(Utf8FromPath(entries->path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velmora
