// SPDX-License-Identifier: MIT
// velmora-cli decode: reads the codes in pictures.
//
//   velmora-cli decode [--bars] [--json] [--strict] FILE...      ("-" reads standard input)
//
// Each file must be in a format read (engine/codec/pictureformat.h); its codes are read by
// ReadCodesFromBytes (engine/reading/readcodes.h): a picture exactly as this program draws it, at
// any whole-pixel scale, exactly; any other picture by the reader of real pictures, every code in
// reading order; with --strict only the exact picture. For each code, standard output gets the
// three numbers "L M R" (prefixed by "FILE : " when several files are given), followed by the 25
// letters N/W with --bars; with --json one object a code instead:
// {"file":..., "numbers":[L,M,R], "bars":"NN...", "scale":N} for the exact picture,
// {"file":..., "numbers":..., "bars":..., "corners":[[x,y],...], "angle":A, "narrow_bar":W,
// "margin":M} for a code found in another picture (corners top-left, top-right, bottom-right,
// bottom-left of the upright code in pixels, the angle in degrees counter-clockwise, to a
// hundredth), or {"file":..., "error":...} for a file that fails, where standard input is "-".
// A file that fails gives "velmora-cli: FILE : <reason>" on standard error, "aucun code Velmora
// trouvé" when it holds none.
// Exit status: 0 every file read, 1 some file failed, 2 wrong use.
#pragma once


#include "faces/common/options.h"

namespace velmora::cli {

extern const CommandSyntax kDecodeCommand;

int RunDecode(const ParsedArgs& args);

}  // namespace velmora::cli
