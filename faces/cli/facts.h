// SPDX-License-Identifier: MIT
// The facts velmora-cli's texts quote (its help, its manual page, its bash completion), each
// defined once where it belongs (a limit, a format of the format table, the version): in a text,
// "@NAME@" stands for the fact's value.
//
//   VERSION            the project's version                    1.0.0
//   PICTURE            the picture's size                       280 × 140
//   BMP_BYTES          the size of its BMP file                 117 654
//   MAX_SCALE, MAX_DPI, DEFAULT_DPI, MAX_JOBS                   32, 2400, 96, 1024
//   MAX_PICTURE        the largest picture written or read      8960 × 4480
//   MAX_LINE           the longest line batch reads             1 Mio
//   MAX_FILE           the largest file decode reads            128 Mio
//   WRITTEN, READ      the formats written, and read            BMP, PNG, SVG ou PDF
//   WRITTEN_NAMES, READ_NAMES   their names, spaced             bmp png svg pdf
//   OTHER_EXTENSIONS   the extensions of the formats written besides the default one
//   FORMATS_DESCRIBED  each format written with what it holds: bmp (24 bits ...), png (...)...
//   WRITTEN_GLOB, READ_GLOB     their extensions as a bash pattern, any case: [bB][mM][pP]|...
//   NUMBERS_HELP       how the three texts are read (faces/cli/help.h)
//   SHEET_DPI, QUIET_ZONE, MAX_OFFSET    label sheets' default resolution, quiet zone and largest
//                      printer offset (mm)                       600, 1,5, 20
//   SHEET_FILE, DEFAULT_TEMPLATE         sheet's default file and template
//   BUILTIN_TEMPLATES  the built-in templates' names, quoted
//   TEMPLATE_FOLDERS   where template files are looked for (faces/cli/templatesource.h)
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::cli {

// Every fact, by name.
std::vector<std::pair<std::string_view, std::string>> Facts();

// The text with every "@NAME@" of a fact replaced by its value; other text is left as it is.
std::string QuoteFacts(std::string_view text);

}  // namespace velmora::cli
