// SPDX-License-Identifier: MIT
#include "engine/codec/bmpencoder.h"

#include "engine/barcode/failure.h"
#include "engine/barcode/scaling.h"
#include "engine/codec/pictureoptions.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

// Writes the header fields in file order and places them before pixel rows that Bitmap already
// stores in BMP layout. The const overload builds a new file and copies the rows into it; the
// rvalue overload taking a dpi fills the room at the front of the bitmap's own storage. The
// overload taking options scales if asked and forwards to that one. The assertion ties the two
// sizes together, because the reused storage must have its pixels exactly where the header says
// they start.
static_assert(Bitmap::kFileHeaderRoom == kBmpHeaderSize);

class HeaderWriter {
public:
    explicit HeaderWriter(std::uint8_t* out) : out_(out) {}
    void U16(std::uint16_t v) { Bytes(v, 2); }
    void U32(std::uint32_t v) { Bytes(v, 4); }
    void S32(std::int32_t v) { Bytes(static_cast<std::uint32_t>(v), 4); }

private:
    void Bytes(std::uint32_t v, int count)
    {
        // Emits the lowest byte first on any machine: U16(0x4D42) writes 42 4D, the letters "BM".
        for (int i = 0; i < count; ++i)
            *out_++ = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::uint8_t* out_;
};

void WriteHeaders(const Bitmap& bitmap, int dpi, std::uint8_t* out)
{
    CheckPictureOptions({.dpi = dpi});
    const std::int32_t resolution = PixelsPerMetre(dpi);
    const std::size_t image_size = bitmap.RowSize() * static_cast<std::size_t>(bitmap.Height());
    // The limit is lowered by the header size so that bfSize, the image plus 54 bytes, still fits
    // in 32 bits.
    if (image_size > std::numeric_limits<std::uint32_t>::max() - kBmpHeaderSize)
        throw std::length_error(std::string(Text(Reason::kTooLargeForBmp)));
    const auto image = static_cast<std::uint32_t>(image_size);

    HeaderWriter w(out);
    // BITMAPFILEHEADER
    w.U16(0x4D42);                                       // bfType: "BM"
    w.U32(static_cast<std::uint32_t>(kBmpHeaderSize) + image);  // bfSize
    w.U16(0);                                            // bfReserved1
    w.U16(0);                                            // bfReserved2
    w.U32(static_cast<std::uint32_t>(kBmpHeaderSize));   // bfOffBits
    // BITMAPINFOHEADER
    w.U32(40);                                           // biSize
    w.S32(bitmap.Width());                               // biWidth
    w.S32(bitmap.Height());                              // biHeight: positive, rows bottom-up
    w.U16(1);                                            // biPlanes
    w.U16(24);                                           // biBitCount
    w.U32(0);                                            // biCompression: BI_RGB
    w.U32(image);                                        // biSizeImage
    w.S32(resolution);                                   // biXPelsPerMeter
    w.S32(resolution);                                   // biYPelsPerMeter
    w.U32(0);                                            // biClrUsed
    w.U32(0);                                            // biClrImportant
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap, int dpi)
{
    const auto rows = bitmap.PixelRows();
    std::vector<std::uint8_t> file;
    // Reserves the final size at once, so appending the rows does not reallocate.
    file.reserve(kBmpHeaderSize + rows.size());
    file.resize(kBmpHeaderSize);
    WriteHeaders(bitmap, dpi, file.data());
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

std::vector<std::uint8_t> EncodeBmp(Bitmap&& bitmap, const PictureOptions& options)
{
    CheckPictureOptions(options);
    // A named rvalue parameter is an lvalue; without std::move this would pick the copying
    // overload.
    if (options.scale == 1)
        return EncodeBmp(std::move(bitmap), options.dpi);
    // The scaled bitmap is a temporary, so it too goes to the overload that reuses storage.
    return EncodeBmp(ScaleUp(bitmap, options.scale), options.dpi);
}

std::vector<std::uint8_t> EncodeBmp(Bitmap&& bitmap, int dpi)
{
    // The header is built aside first because WriteHeaders needs the sizes that TakeStorage
    // resets. If it throws, the bitmap still has its pixels.
    std::uint8_t header[kBmpHeaderSize];
    WriteHeaders(bitmap, dpi, header);
    std::vector<std::uint8_t> file = std::move(bitmap).TakeStorage();
    std::memcpy(file.data(), header, kBmpHeaderSize);
    return file;
}

}  // namespace velmora
