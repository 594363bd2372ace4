// SPDX-License-Identifier: MIT
// The other readers the reader's benchmarks compare with, reading other kinds of barcode drawn at
// the same bar width: zxing-cpp (Code 128 and Interleaved 2 of 5) and ZBar (both kinds).
#pragma once

#include <string>
#include <vector>

#include "tests/distortion.h"

namespace velmora::bench {

enum class PeerKind { kCode128, kItf };

// The symbol of `digits` (an even count for ITF), narrow bar `narrow` units, bars `height` tall,
// a quiet zone of ten narrow bars on either side.
testing::Symbol PeerSymbol(PeerKind kind, const std::string& digits, int narrow, int height);

// The text each reader reads from a grey picture, empty when it reads nothing: zxing-cpp's
// ReadBarcode (the first symbol it meets) and ZBar's first symbol.
std::string ZxingRead(const GreyImage& picture, PeerKind kind);
std::string ZbarRead(const GreyImage& picture, PeerKind kind);
// zxing-cpp's ReadBarcodes: the texts of every symbol it finds.
std::vector<std::string> ZxingReadAll(const GreyImage& picture, PeerKind kind);

}  // namespace velmora::bench
