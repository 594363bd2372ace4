// SPDX-License-Identifier: MIT
// The options that choose the picture file written by draw and batch, read once for both:
//
//   --format F  a format that writes (engine/codec/pictureformat.h), in any case; by default the
//               one the extension of the file name asks for, else BMP
//   --scale N   1 to kMaxScale: every pixel becomes an N x N square
//   --dpi D     1 to kMaxDpi pixels per inch, stored in BMP and PNG files and giving SVG and PDF
//               their physical size (kDefaultDpi when not given)
// A wrong value is a usage error naming what is expected.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/pictureformat.h"
#include "faces/common/options.h"

namespace velmora::cli {

// The names of the formats that write, in the table's order: what --format takes.
std::vector<std::string_view> WrittenFormatNames();

inline constexpr OptionSyntax kFormatOption{
    '\0', "format", "FORMAT", "", "(par défaut : d'après l'extension du nom, sinon bmp)", {},
    WrittenFormatNames,
    "Les formats\\ : @FORMATS_DESCRIBED@."};
inline constexpr OptionSyntax kScaleOption{
    '\0', "scale", "N", "", "chaque pixel devient un carré de N × N pixels", {1, kMaxScale}, {},
    "Chaque barre garde sa largeur exacte en pixels entiers."};
inline constexpr OptionSyntax kDpiOption{
    '\0', "dpi", "D", "", "résolution en pixels par pouce, écrite dans le fichier", {1, kMaxDpi}, {},
    "Les fichiers SVG et PDF en tirent leur taille réelle (@DEFAULT_DPI@ pixels par pouce sans "
    "elle)."};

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
