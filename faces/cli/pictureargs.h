// SPDX-License-Identifier: MIT
// The options that choose the picture file written by draw and batch, read once for both:
//
//   --format bmp|png|svg|pdf  the file format; by default the one the extension of the file name
//                             asks for (".png", ".svg", ".pdf", any case), else BMP
//   --scale N                 1 to 32: every pixel becomes an N x N square
//   --dpi D                   1 to 2400 pixels per inch, stored in BMP and PNG files and giving
//                             SVG and PDF their physical size (96 when not given)
// A wrong value is a usage error naming what is expected.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "faces/common/options.h"
#include "engine/codec/pictureformat.h"

namespace velmora::cli {

inline constexpr OptionSyntax kFormatOption{
    '\0', "format", "FORMAT", "bmp, png, svg ou pdf",
    "bmp, png, svg ou pdf (par défaut : d'après l'extension du nom, sinon bmp)"};
inline constexpr OptionSyntax kScaleOption{
    '\0', "scale", "N", "un nombre de 1 à 32",
    "chaque pixel devient un carré de N × N pixels (1 à 32)"};
inline constexpr OptionSyntax kDpiOption{
    '\0', "dpi", "D", "un nombre de 1 à 2400",
    "résolution en pixels par pouce (1 à 2400), écrite dans le fichier"};

struct PictureArgs {
    std::optional<PictureFormat> format;  // as given with --format
    PictureOptions options;               // scale and resolution; the title is the caller's
};

// Reads --format, --scale and --dpi; throws UsageError for a wrong value.
PictureArgs ReadPictureArgs(const ParsedArgs& args);

// The format to write a file under this name in: the one given with --format, else the one of
// the name's extension, else BMP.
PictureFormat FormatFor(const PictureArgs& picture, std::string_view file_name);

}  // namespace velmora::cli
