// SPDX-License-Identifier: MIT
// velmora-cli batch: one picture for every line of a CSV file.
//
//   velmora-cli batch [-d DIR] [-j N] [--force | -n] [--dry-run] [--json]
//                     [--format F] [--scale N] [--dpi D] [FILE | -]
//
// Each line (see faces/cli/csvreader.h) holds LEFT, MIDDLE, RIGHT, the three box texts read as the
// window reads them, and optionally NAME. The file is NAME (the format's extension, ".bmp" without
// --format, appended when it has no extension) or "L_M_R.bmp" (".png"... with --format) from the
// three numbers; it is written in the format of --format, else the one its extension asks for (see
// faces/cli/pictureargs.h), at the scale and resolution of --scale and --dpi, inside DIR (default
// "."; created when missing). A name that is absolute, holds "..", or leads out of DIR through a
// symbolic link is refused; so is a second line naming the file of an earlier one, and an existing
// file unless --force (with -n it is skipped and counted, not an error). Files are written with the
// engine's safe save by N worker threads, and the file system is flushed once at the end.
//
// The input is read as a stream, one line at a time: memory holds the lines in flight (a few per
// worker) and the names already given, whatever the input's size. A line longer than 1 MiB is a
// line error ("ligne trop longue") and the run goes on. A line that fails for lack of disk space
// while other lines were being written is tried again alone, and the rest of the run is written one
// line at a time, so that a nearly full disk gives the files and messages of -j 1.
//
// Standard error gets "velmora-cli: ligne N : <message>" for every failed line, in line order
// whatever N, then one summary line; a progress line while writing when it is a terminal.
// --dry-run writes nothing and lists the files it would write, after the same checks as writing;
// --json prints one JSON object per line on standard output, with the format and, once written,
// the size in bytes of the file.
// SIGINT, SIGTERM, SIGHUP or a closed pipe stop the run between lines: the lines being written are
// finished, the progress line is erased, "interrompu : N images écrites" is said, and the program
// ends by the signal (exit status 128 + the signal).
// Exit status: 0 every line written (or skipped), 1 some line failed (or the final flush did, or an
// output), 2 wrong use or unreadable input.
#pragma once

#include <cstddef>

#include "faces/common/options.h"

namespace velmora::cli {

// The most worker threads -j takes, and the longest line read (longer ones are line errors).
inline constexpr unsigned kMaxJobs = 1024;
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

extern const CommandSyntax kBatchCommand;

int RunBatch(const ParsedArgs& args);

}  // namespace velmora::cli
