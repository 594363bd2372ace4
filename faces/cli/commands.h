// SPDX-License-Identifier: MIT
// velmora-cli: the barcode engine for scripts.
//
//   velmora-cli pattern [--] LEFT MIDDLE RIGHT
//   velmora-cli draw [-o FILE] [--] LEFT MIDDLE RIGHT
//   velmora-cli batch ...   (faces/cli/batch.h)     velmora-cli decode ...   (faces/cli/decode.h)
//   velmora-cli --help | --version            velmora-cli COMMAND --help
//
// LEFT, MIDDLE and RIGHT are the texts of the window's left, middle and right number boxes, read
// exactly as the window reads them. Every command's arguments go through faces/common/options.h.
// Exit status: 0 done, 1 a text, a save or an output failed (the message on standard error, as the
// window's error box shows it, after "velmora-cli: "), 2 wrong use (one line naming the problem,
// then where to find help).
#pragma once

#include <span>

#include "faces/common/options.h"

namespace velmora::cli {

int Run(int argc, char** argv);

// Every command, in the order the general help lists them.
std::span<const CommandSyntax* const> Commands();

// The program's own options, before any command (--version; -h/--help is implied).
extern const CommandSyntax kProgramSyntax;

}  // namespace velmora::cli
