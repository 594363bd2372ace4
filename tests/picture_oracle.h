// SPDX-License-Identifier: MIT
// The barcode picture described pixel by pixel, independently of the drawing code: which pixels of
// the 280 x 140 picture are black for a given pattern.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/barcode/numberentry.h"

namespace velmora::test {

bool ExpectedBlack(const BarPattern& pattern, int x, int y);

// The whole BMP file the picture of a pattern must give, built from ExpectedBlack.
std::vector<std::uint8_t> ExpectedBmpFile(const BarPattern& pattern);

// Reads a whole file; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

}  // namespace velmora::test
