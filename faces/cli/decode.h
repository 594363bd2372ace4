// SPDX-License-Identifier: MIT
// velmora-cli decode: reads barcode pictures back.
//
//   velmora-cli decode [--bars] [--json] FILE...      ("-" reads standard input)
//
// Each file must be in a format read (engine/codec/pictureformat.h) and hold a barcode picture of
// this program, at any whole-pixel scale (engine/barcode/barreader.h). For each one, standard output
// gets the three numbers "L M R" (prefixed by "FILE : " when several files are given), followed by
// the 25 letters N/W with --bars; with --json one object a file instead:
// {"file":..., "numbers":[L,M,R], "bars":"NN...", "scale":N} or
// {"file":..., "error":...}, where standard input is "-". A file that fails gives
// "velmora-cli: FILE : <reason>" on standard error.
// Exit status: 0 every file read, 1 some file failed, 2 wrong use.
#pragma once

#include <cstddef>

#include "faces/common/options.h"

namespace velmora::cli {

// The largest file read: above the largest picture file this program writes (the 24-bit BMP at
// the largest scale, some 115 MiB) with room for what an image editor adds, far below a size that
// could hurt.
inline constexpr std::size_t kMaxFileBytes = std::size_t{128} << 20;

extern const CommandSyntax kDecodeCommand;

int RunDecode(const ParsedArgs& args);

}  // namespace velmora::cli
