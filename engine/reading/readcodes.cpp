// SPDX-License-Identifier: MIT
#include "engine/reading/readcodes.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/barcode/barreader.h"
#include "engine/barcode/drawing.h"
#include "engine/codec/pictureformat.h"
#include "engine/reader/greyimage.h"

namespace velmora {
namespace {

// Turns the bytes of a picture into codes, trying the exact bar reading first and searching a grey
// copy only when that gives nothing. An exact reading is rewritten as a FoundCode, so callers get
// one result type from either path.
FoundCode ExactCode(const BarReading& reading)
{
    const double width = kPictureWidth * reading.scale;
    const double height = kPictureHeight * reading.scale;
    FoundCode code;
    code.numbers = reading.numbers;
    code.wide = reading.wide;
    // Clockwise from the top-left: at scale 2 the corners are (0, 0), (560, 0), (560, 280) and (0,
    // 280).
    code.corners = {{{0, 0}, {width, 0}, {width, height}, {0, height}}};
    code.angle = 0;
    code.narrowBar = kNarrowBar * reading.scale;
    code.margin = 1;
    return code;
}

// The exact reading of the picture, or nothing; with `strict`, its fault passes through.
std::optional<BarReading> ReadExactly(const Bitmap& picture, bool strict)
{
    try {
        return ReadBars(picture);
    } catch (const NotABarcodePicture&) {
        if (strict)
            throw;
        return std::nullopt;
    }
}

}  // namespace

PictureCodes ReadCodesFromBytes(std::span<const std::uint8_t> bytes, ReadMode mode)
{
    PictureCodes result;
    GreyImage grey;
    {
        const Bitmap picture = DecodePicture(bytes);
        if (const std::optional<BarReading> exact =
                ReadExactly(picture, mode == ReadMode::kExactOnly)) {
            result.exact_scale = exact->scale;
            result.codes.push_back(ExactCode(*exact));
            return result;
        }
        // The grey copy is declared outside this block so that it outlives the colour picture,
        // which is freed before the search allocates its own memory.
        grey = GreyFromBitmap(picture);
    }
    result.codes = FindCodes(grey.View());
    if (result.codes.empty())
        throw NoCodeFound(std::string(Text(Reason::kNoCodeFound)));
    return result;
}

}  // namespace velmora
