// SPDX-License-Identifier: MIT
// velmora-cli sheet: the lines of a CSV file as one PDF of label sheets; velmora-cli templates:
// the label templates there are.
//
//   velmora-cli sheet [-o FICHIER.pdf] [--template MODÈLE] [--start N] [--offset X,Y] [--dpi D]
//                     [--text] [--border] [--skip-errors] [FICHIER | -]
//   velmora-cli templates [--all] [TEXTE]
//
// sheet reads the lines batch reads (faces/cli/csvreader.h: LEFT, MIDDLE, RIGHT and a NAME that a
// sheet does not use), as a stream, and writes every code in a label of the template
// (faces/cli/templatesource.h; kDefaultTemplateName without --template), from label N of the first
// sheet, shifted by the printer's offset, at the largest whole number of printer dots a pixel that
// fits each label at the printer's resolution (engine/labels/sheetlayout.h). Pages are written as
// their labels are read, into a file saved safely (system/filesaver.h): it appears only complete,
// and an old file of that name is kept whatever fails. Default file: kDefaultSheetFile; "-o -"
// writes to standard output.
//
// A bad line is said as batch says it ("ligne N : ..."), every one of them, and then no sheet is
// written (a sheet with holes wastes labels) unless --skip-errors, which prints the other lines.
// Where the output cannot be taken back (standard output, a device), the lines are all read and
// checked before the first byte goes out, their numbers kept meanwhile (12 bytes a line).
// Exit status: 0 the sheet written from every line, 1 a failure (lines in error, a template refused,
// labels too small, the output), 2 wrong use, an unknown template (the closest names said) or
// unreadable input. SIGINT, SIGTERM, SIGHUP end the run without a sheet, by the signal.
//
// templates lists every usable template whose name or description holds TEXTE (any case): name,
// labels a sheet, label size and page size in millimetres; --all adds those refused and why, and the
// files of the folders that could not be read. The last line counts them.
#pragma once

#include <string_view>

#include "faces/common/options.h"

namespace velmora::cli {

inline constexpr std::string_view kDefaultSheetFile = "etiquettes.pdf";

extern const CommandSyntax kSheetCommand;
extern const CommandSyntax kTemplatesCommand;

int RunSheet(const ParsedArgs& args);
int RunTemplates(const ParsedArgs& args);

}  // namespace velmora::cli
