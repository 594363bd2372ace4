// SPDX-License-Identifier: MIT
// The window description's texts (UTF-8 string views) as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace velmora {

inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace velmora
