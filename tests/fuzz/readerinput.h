// SPDX-License-Identifier: MIT
// How the reader's fuzz harness turns bytes into a picture, shared with the program that writes
// its seeds: byte 0 is the width less one and byte 1 the height less one (modulo kMaxSide), byte 2
// holds the search (bit 0 set: the first code only), the rest the grey pixels row by row, repeated
// to fill the picture when there are too few.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/reader/greyimage.h"

namespace velmora::fuzz {

inline constexpr int kMaxSide = 160;  // room for a code whose narrow bar is 1.7 pixels
inline constexpr std::size_t kHeader = 3;
inline constexpr std::uint8_t kFirstCodeOnly = 1;

struct ReaderInput {
    GreyImage picture;
    bool first_only = false;
};

inline bool ParseReaderInput(const std::uint8_t* data, std::size_t size, ReaderInput& input)
{
    if (size <= kHeader)
        return false;
    const int width = data[0] % kMaxSide + 1;
    const int height = data[1] % kMaxSide + 1;
    input.first_only = (data[2] & kFirstCodeOnly) != 0;
    input.picture = GreyImage(width, height);
    const std::size_t pixels = size - kHeader;
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++i)
            input.picture.Row(y)[x] = data[kHeader + i % pixels];
    return true;
}

inline std::vector<std::uint8_t> ReaderInputBytes(const GreyImage& picture, bool first_only)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(picture.Width() - 1),
                                    static_cast<std::uint8_t>(picture.Height() - 1),
                                    first_only ? kFirstCodeOnly : std::uint8_t{0}};
    for (int y = 0; y < picture.Height(); ++y)
        bytes.insert(bytes.end(), picture.Row(y), picture.Row(y) + picture.Width());
    return bytes;
}

}  // namespace velmora::fuzz
