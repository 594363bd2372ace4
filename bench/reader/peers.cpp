// SPDX-License-Identifier: MIT
#define ZX_USE_UTF8 1
#include "peers.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <vector>

namespace velmora::bench {

testing::Symbol PeerSymbol(PeerKind kind, const std::string& digits, int narrow, int height)
{
    if (kind == PeerKind::kItf)
        return testing::ItfSymbol(digits, narrow, height);
    // Asking for a size of 1 x 1 without a margin gives the smallest matrix, one column per
    // module. Scaling and the quiet zone are added here instead, so that the bar width is exactly
    // `narrow`.
    const ZXing::BitMatrix modules =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(digits, 1, 1);
    const int quiet = 10 * narrow;
    testing::Symbol s;
    s.width = modules.width() * narrow + 2 * quiet;
    s.height = height;
    s.ink.assign(static_cast<std::size_t>(s.width * s.height), false);
    // Each row repeats row 0 of the matrix, and x / narrow widens a module to `narrow` units. With
    // narrow 3 the quiet zone is 30 units, and units 30 to 32 show module 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < modules.width() * narrow; ++x)
            s.ink[static_cast<std::size_t>(y * s.width + quiet + x)] = modules.get(x / narrow, 0);
    return s;
}

namespace {

// zxing-cpp's own defaults (try harder, try rotated, try downscaled), the one format.
ZXing::DecodeHints Hints(PeerKind kind)
{
    ZXing::DecodeHints hints;
    hints.setFormats(kind == PeerKind::kItf ? ZXing::BarcodeFormat::ITF : ZXing::BarcodeFormat::Code128);
    return hints;
}

// The view points into the picture without copying it, so the picture must outlive it. No row
// stride is passed, so the rows must follow one another without gaps.
ZXing::ImageView View(const GreyImage& picture)
{
    return {picture.Row(0), picture.Width(), picture.Height(), ZXing::ImageFormat::Lum};
}

}  // namespace

std::string ZxingRead(const GreyImage& picture, PeerKind kind)
{
    const ZXing::Result result = ZXing::ReadBarcode(View(picture), Hints(kind));
    // An invalid result becomes an empty string, which callers take as nothing read.
    return result.isValid() ? result.text() : std::string();
}

std::vector<std::string> ZxingReadAll(const GreyImage& picture, PeerKind kind)
{
    std::vector<std::string> texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(View(picture), Hints(kind)))
        if (result.isValid())
            texts.push_back(result.text());
    return texts;
}

}  // namespace velmora::bench
