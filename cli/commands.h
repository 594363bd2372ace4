// velmora-cli: the barcode engine for scripts.
//
//   velmora-cli pattern [--] LEFT MIDDLE RIGHT
//   velmora-cli draw [-o FILE] [--] LEFT MIDDLE RIGHT
//
// LEFT, MIDDLE and RIGHT are the texts of the window's left, middle and right number boxes, read
// exactly as the window reads them. Exit status: 0 done, 1 a text or a save failed (the message on
// standard error, as the window's error box shows it), 2 wrong use (usage on standard error).
#pragma once

#include <span>

namespace velmora::cli {

using Args = std::span<char* const>;

int Run(int argc, char** argv);

int RunPattern(Args args);
int RunDraw(Args args);

void PrintUsage(int fd);

}  // namespace velmora::cli
