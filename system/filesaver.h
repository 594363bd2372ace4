// SPDX-License-Identifier: MIT
// Saving bytes under a file name without ever losing the file being replaced.
//
// A regular file (new or existing) is written as a new temporary file in the same folder, flushed
// to disk, and then renamed over the target in one step. Whatever fails, the target keeps its
// previous contents and no temporary file is left behind. Where the file system allows it, the
// temporary file has no name until it is complete (Linux's O_TMPFILE, then linked under its name),
// so that even a program killed midway leaves nothing. A replaced file keeps its permission
// bits (and, where allowed, its owner). A symbolic link is followed: the link stays and the file it
// points to gets the bytes. A target that exists and is not a regular file nor a folder (a device,
// a pipe) is opened and written directly.
//
// Windows: the name is handed to the system in UTF-16, so any name the file system accepts can be
// saved. An existing file is replaced with ReplaceFileW (it keeps the file's attributes and
// security), a new name taken with MoveFileExW and write-through, without replacing when that is
// not allowed, so that an existing name fails atomically; a read-only target is a create error.
// Windows has no whole-volume flush that an ordinary user may call, so each file is flushed before
// it is put in place even when SaveOptions::flush is false.
//
// Failures:
//   FileCreateError  "Impossible de créer le fichier <name>"  the file cannot be opened or created:
//                    missing folder, a folder as target, no right to write the file or in its
//                    folder, a name the system refuses
//   WriteError       "Erreur d'écriture dans le flux"  a write stored fewer bytes than given (disk
//                    full, device error), or flushing failed
//   FileExistsError  "Le fichier <name> existe déjà"  the target exists and replacing was not
//                    allowed
// <name> is the name as given, unchanged; it is the failure's Subject(), and Cause() says why when
// the system told (dossier introuvable, permission refusée, disque plein...).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/barcode/failure.h"

namespace velmora {

class FileCreateError : public Exception {
public:
    using Exception::Exception;
};

class WriteError : public Exception {
public:
    using Exception::Exception;
};

class FileExistsError : public Exception {
public:
    using Exception::Exception;
};

struct SaveOptions {
    // Replace an existing file. When false an existing target gives FileExistsError and is
    // untouched; the check and the rename are one atomic step.
    bool replace_existing = true;
    // Flush the file to disk before it is put in place. A caller writing many files may turn this
    // off and flush the whole file system once at the end (FlushFileSystemOf).
    bool flush = true;
};

void SaveBytes(const std::string& name, std::span<const std::uint8_t> bytes,
               const SaveOptions& options = {});

// Flushes to disk the file system that holds the given path (a file or folder); false on failure.
// On Windows every file was flushed as it was saved: true when the path exists.
bool FlushFileSystemOf(const std::string& path) noexcept;

}  // namespace velmora
