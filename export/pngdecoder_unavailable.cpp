// SPDX-License-Identifier: MIT
// DecodePng for builds without a PNG library: every PNG is refused with the reason why.
#include <array>
#include <cstring>

#include "export/pngdecoder.h"

namespace velmora {

bool HasPngSignature(std::span<const std::uint8_t> bytes) noexcept
{
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G',
                                                            '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= kSignature.size() &&
           std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0;
}

Bitmap DecodePng(std::span<const std::uint8_t>)
{
    throw EPngFormatError("lecture des fichiers PNG non disponible sur ce système");
}

}  // namespace velmora
