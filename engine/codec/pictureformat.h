// SPDX-License-Identifier: MIT
// The picture file formats and the one entry point that encodes a picture into any of them.
//
//   bmp  24-bit BMP (engine/codec/bmpencoder.h), scaled by ScaleUp; the default
//   png  1-bit PNG (engine/codec/pngencoder.h)
//   svg  vector rectangles (engine/codec/svgencoder.h)
//   pdf  one vector page (engine/codec/pdfencoder.h)
// A format is named by its lowercase name ("png"), its name in any case, or the extension of a
// file name (".PNG" as well as ".png"); a name with no known extension stands for BMP.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/barcode/numberentry.h"
#include "engine/barcode/raster.h"
#include "engine/codec/pictureoptions.h"

namespace velmora {

enum class PictureFormat { kBmp, kPng, kSvg, kPdf };

// The format of a name such as "png" or "PNG"; nothing for an unknown name.
std::optional<PictureFormat> ParsePictureFormat(std::string_view name) noexcept;

// The format that a file name's extension asks for, BMP when it asks for none that is known.
PictureFormat FormatOfFileName(std::string_view file_name) noexcept;

// "bmp", "png", "svg", "pdf".
std::string_view FormatName(PictureFormat format) noexcept;

// ".bmp", ".png", ".svg", ".pdf".
std::string_view FormatExtension(PictureFormat format) noexcept;

// The file image of the picture in the format, at the options' scale and resolution. With the
// default options the BMP is exactly EncodeBmp(picture).
std::vector<std::uint8_t> EncodePicture(Bitmap&& picture, PictureFormat format,
                                        const PictureOptions& options = {});

// The file image of a pattern's picture: EncodePicture(DrawPicture(pattern), format, options),
// with the picture drawn at one bit a pixel for the formats that need no more.
std::vector<std::uint8_t> EncodePicture(const BarPattern& pattern, PictureFormat format,
                                        const PictureOptions& options = {});

}  // namespace velmora
