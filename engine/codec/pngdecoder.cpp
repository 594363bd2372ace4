// SPDX-License-Identifier: MIT
#include "engine/codec/pngdecoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "engine/codec/pngcolours.h"

namespace velmora {
namespace {

// Turns a PNG's filtered scanlines into a blue, green, red bitmap in one pass over the file.
// ReadPng drives a PictureRows object: Begin sizes the picture and row buffers and prepares the
// colour lookups, so it has to come before any Row. Row undoes the filter using the row before it,
// then Colours writes the pixels where the interlace pass places them. The two row buffers swap
// after each row, so the rows of a pass must arrive in order from row 0. DecodePng moves the
// finished picture out at the end.
int PaethPredictor(int a, int b, int c) noexcept
{
    // With a = 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is chosen. The
    // sum needs int: it can go below 0 or above 255.
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc)
        return a;
    // Ties go to a, then b, then c, as the PNG standard fixes it. With a = 11, b = 8, c = 10, pb
    // and pc are both 1 and b must win; another order would corrupt this byte and those predicted
    // from it.
    return pb <= pc ? b : c;
}

// Undoes a row's filter: `in` the filtered bytes, `prior` the row above unfiltered (zeros for the
// first row of a pass), `bpp` the bytes of a pixel (at least 1).
void Unfilter(PngFilter filter, const std::uint8_t* in, const std::uint8_t* prior,
              std::uint8_t* out, std::size_t count, std::size_t bpp) noexcept
{
    // The first pixel has no left neighbour: these bytes are handled apart, so that out[i - bpp]
    // never reaches before the row.
    const std::size_t head = std::min(bpp, count);
    switch (filter) {
    case PngFilter::kNone:
        std::memcpy(out, in, count);
        return;
    case PngFilter::kSub:
        std::memcpy(out, in, head);
        for (std::size_t i = bpp; i < count; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + out[i - bpp]);
        return;
    case PngFilter::kUp:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
        return;
    case PngFilter::kAverage:
        for (std::size_t i = 0; i < head; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + prior[i] / 2);
        // The sum is taken in int and may reach 510: 200 and 100 average to 150, where an 8-bit
        // sum would have wrapped. Only the final result wraps modulo 256.
        for (std::size_t i = bpp; i < count; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + (out[i - bpp] + prior[i]) / 2);
        return;
    case PngFilter::kPaeth:
        // With left and upper left both 0 the predictor returns the byte above, so the first pixel
        // needs no call.
        for (std::size_t i = 0; i < head; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
        for (std::size_t i = bpp; i < count; ++i)
            out[i] = static_cast<std::uint8_t>(
                in[i] + PaethPredictor(out[i - bpp], prior[i], prior[i - bpp]));
        return;
    }
}

// Sample i of a row of samples packed at a depth below 8, or of 8 bits.
std::uint32_t PackedSample(const std::uint8_t* row, std::size_t i, int depth) noexcept
{
    if (depth == 8)
        return row[i];
    const std::size_t bit = i * static_cast<std::size_t>(depth);
    // The leftmost sample sits in the high bits. At depth 2, sample 5 starts at bit 10: byte 1,
    // shifted right by 8 - 2 - 2 = 4.
    const int shift = 8 - depth - static_cast<int>(bit % 8);
    return (row[bit / 8] >> shift) & ((1U << depth) - 1);
}

// PNG stores 16-bit samples high byte first: 0x12, 0x34 gives 0x1234 on any machine.
std::uint32_t Sample16(const std::uint8_t* row, std::size_t i) noexcept
{
    return std::uint32_t{row[2 * i]} << 8 | row[2 * i + 1];
}

// The picture made of the rows as they come: unfiltered, then every pixel of the row turned into
// its colour and put in its place (the pass's columns and row).
class PictureRows final : public PngRows {
public:
    void Begin(const PngStructure& structure) override
    {
        structure_ = structure;
        const PngHeader& header = structure_.header;
        picture_ = Bitmap(static_cast<int>(header.width), static_cast<int>(header.height));
        rule_.emplace(structure_);
        // Filters work on whole bytes, so pixels smaller than a byte use a distance of 1; 16-bit
        // colour with alpha uses 8.
        bytes_per_pixel_ = static_cast<std::size_t>(std::max(1, BitsPerPixel(header) / 8));
        // Rounded up to whole bytes: 10 pixels of 1 bit take 2. Sized for the full width, the
        // buffers also hold the narrower rows of interlace passes.
        const std::size_t row_bytes =
            (std::size_t{header.width} * static_cast<std::size_t>(BitsPerPixel(header)) + 7) / 8;
        current_.assign(row_bytes, 0);
        previous_.assign(row_bytes, 0);
        const std::vector<std::uint8_t>& key = structure_.transparency;
        const bool colour = (static_cast<int>(header.colour_type) & 2) != 0;
        // Colour types with their own alpha take no key, and a tRNS too short for its samples
        // leaves the picture unkeyed.
        keyed_ = header.colour_type != PngColourType::kPalette &&
                 (static_cast<int>(header.colour_type) & 4) == 0 &&
                 key.size() >= (colour ? 6U : 2U);
        for (std::size_t c = 0; keyed_ && c < (colour ? 3U : 1U); ++c)
            key_[c] = std::uint32_t{key[2 * c]} << 8 | key[2 * c + 1];
        if (header.bit_depth <= 8)
            MakeTables();
    }

    void Row(int pass, std::uint32_t row, std::span<const std::uint8_t> bytes) override
    {
        const std::size_t count = bytes.size() - 1;
        // Each pass is filtered as a picture of its own; without this its first row would be
        // predicted from the last row of the pass before.
        if (row == 0)
            std::fill_n(previous_.begin(), count, std::uint8_t{0});
        Unfilter(static_cast<PngFilter>(bytes[0]), bytes.data() + 1, previous_.data(),
                 current_.data(), count, bytes_per_pixel_);
        const PngPass& at = PassOf(structure_.header, pass);
        const std::uint32_t width = PassSize(structure_.header.width, at.x0, at.dx);
        // For a pass with x0 = 4 and dx = 8, writing starts at byte 12 of the row and moves on 24
        // bytes a pixel.
        std::uint8_t* out = picture_.Row(static_cast<int>(at.y0 + row * at.dy)) + 3 * at.x0;
        Colours(current_.data(), width, out, 3 * static_cast<std::size_t>(at.dx));
        // The unfiltered row becomes the next one's prior without a copy. The old prior is left in
        // current_, to be overwritten.
        std::swap(current_, previous_);
    }

    Bitmap Take() { return std::move(picture_); }

private:
    // For files of up to 8 bits a sample: the colour of every grey value or palette index, and the
    // opaque colour of every 8-bit sample.
    void MakeTables()
    {
        const PngHeader& header = structure_.header;
        const int depth = header.bit_depth;
        // Gives 255, 85, 17 and 1 for depths 1, 2, 4 and 8, so a 2-bit sample of 2 becomes 170.
        const std::uint32_t widen = 255 / ((1U << depth) - 1);
        for (std::uint32_t v = 0; v < 256; ++v)
            opaque_[v] = rule_->Channel(v, 255);
        if (header.colour_type == PngColourType::kPalette) {
            const std::vector<std::uint8_t>& alpha = structure_.transparency;
            // All 256 entries are filled, so any index a row can hold finds a colour, even past
            // the palette's end.
            for (std::uint32_t index = 0; index < 256; ++index) {
                std::array<std::uint8_t, 3> rgb{};
                if (index < structure_.palette.size())
                    rgb = structure_.palette[index];
                const std::uint32_t opacity = index < alpha.size() ? alpha[index] : 255U;
                for (std::size_t c = 0; c < 3; ++c)
                    table_[index][c] = rule_->Channel(rgb[2 - c], opacity);
            }
        } else if (header.colour_type == PngColourType::kGrey) {
            for (std::uint32_t raw = 0; raw < (1U << depth); ++raw) {
                // The key is compared before widening, since tRNS holds values at the file's
                // depth: a 2-bit key of 2 matches raw 2, not 170.
                const std::uint8_t grey = rule_->Channel(raw * widen, keyed_ && raw == key_[0] ? 0 : 255);
                table_[raw] = {grey, grey, grey};
            }
        }
    }

    // The colours of `width` pixels of unfiltered samples, every `step` bytes from `out` on.
    void Colours(const std::uint8_t* row, std::uint32_t width, std::uint8_t* out,
                 std::size_t step) const noexcept
    {
        const PngHeader& header = structure_.header;
        const bool sixteen = header.bit_depth == 16;
        const std::uint32_t opaque = sixteen ? 65535 : 255;
        switch (header.colour_type) {
        case PngColourType::kPalette:
        case PngColourType::kGrey:
            if (!sixteen) {
                for (std::uint32_t x = 0; x < width; ++x, out += step)
                    std::memcpy(out, table_[PackedSample(row, x, header.bit_depth)].data(), 3);
                return;
            }
            for (std::uint32_t x = 0; x < width; ++x, out += step) {
                const std::uint32_t grey = Sample16(row, x);
                out[0] = out[1] = out[2] = rule_->Channel(grey, keyed_ && grey == key_[0] ? 0 : opaque);
            }
            return;
        case PngColourType::kGreyAlpha:
            for (std::uint32_t x = 0; x < width; ++x, out += step) {
                const std::uint32_t grey = sixteen ? Sample16(row, 2 * x) : row[2 * x];
                const std::uint32_t alpha = sixteen ? Sample16(row, 2 * x + 1) : row[2 * x + 1];
                out[0] = out[1] = out[2] = rule_->Channel(grey, alpha);
            }
            return;
        case PngColourType::kColour:
            for (std::uint32_t x = 0; x < width; ++x, out += step) {
                std::array<std::uint32_t, 3> rgb{};
                for (std::size_t c = 0; c < 3; ++c)
                    rgb[c] = sixteen ? Sample16(row, 3 * x + c) : row[3 * x + c];
                // All three samples must match; one differing channel keeps the pixel opaque.
                const bool keyed = keyed_ && rgb == key_;
                if (!sixteen && !keyed) {
                    out[0] = opaque_[rgb[2]];
                    out[1] = opaque_[rgb[1]];
                    out[2] = opaque_[rgb[0]];
                    continue;
                }
                for (std::size_t c = 0; c < 3; ++c)
                    out[c] = rule_->Channel(rgb[2 - c], keyed ? 0 : opaque);
            }
            return;
        case PngColourType::kColourAlpha:
            for (std::uint32_t x = 0; x < width; ++x, out += step) {
                const std::uint32_t alpha = sixteen ? Sample16(row, 4 * x + 3) : row[4 * x + 3];
                // Offset 2 - c reads blue first, the order of the bitmap's bytes, while the file
                // stores red first.
                for (std::size_t c = 0; c < 3; ++c)
                    out[c] = rule_->Channel(sixteen ? Sample16(row, 4 * x + 2 - c) : row[4 * x + 2 - c],
                                            alpha);
            }
            return;
        }
    }

    PngStructure structure_;
    Bitmap picture_;
    // Optional because the rule can only be built from the structure that Begin receives.
    std::optional<PngColourRule> rule_;
    std::size_t bytes_per_pixel_ = 1;
    std::vector<std::uint8_t> current_;
    std::vector<std::uint8_t> previous_;
    bool keyed_ = false;                        // tRNS names a grey or colour as transparent
    std::array<std::uint32_t, 3> key_{};        // that grey, or red green blue
    std::array<std::uint8_t, 256> opaque_{};    // an opaque 8-bit sample's colour
    std::array<std::array<std::uint8_t, 3>, 256> table_{};  // a grey value's or index's colour
};

}  // namespace

Bitmap DecodePng(std::span<const std::uint8_t> bytes)
{
    PictureRows rows;
    ReadPng(bytes, &rows);
    return rows.Take();
}

}  // namespace velmora
