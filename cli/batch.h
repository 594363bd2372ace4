// velmora-cli batch: one picture for every line of a CSV file.
//
//   velmora-cli batch [-d DIR] [-j N] [--force] [--dry-run] [--json] [FILE | -]
//
// Each line (see cli/csvreader.h) holds LEFT, MIDDLE, RIGHT, the three box texts read as the window
// reads them, and optionally NAME. The file is NAME (".bmp" appended when it has no extension) or
// "L_M_R.bmp" from the three numbers, inside DIR (default "."; created when missing). A name that
// is absolute, holds "..", or leads out of DIR through a symbolic link is refused; so is a second
// line naming the file of an earlier one, and an existing file unless --force. Files are written
// with the engine's safe save (temporary file, then rename) by N worker threads, and the file system
// is flushed once at the end.
//
// Standard error gets "ligne N : <message>" for every failed line, in line order whatever N, then
// one summary line; a progress line while writing when it is a terminal. --dry-run writes nothing
// and lists the files it would write; --json prints one JSON object per line on standard output.
// Exit status: 0 every line written, 1 some line failed (or the final flush did), 2 wrong use or
// unreadable input.
#pragma once

#include "cli/commands.h"

namespace velmora::cli {

int RunBatch(Args args);

}  // namespace velmora::cli
