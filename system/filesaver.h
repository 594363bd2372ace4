// SPDX-License-Identifier: MIT
// Saving bytes under a file name without ever losing the file being replaced, whole (SaveBytes) or
// in chunks as they are made (FileSaver, for a document too large to hold in memory).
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
// FileSaver keeps these guarantees for bytes given in any number of chunks: the temporary file is
// made when it is constructed, grows with every Write, and takes the target's name only at Commit;
// a saver destroyed before Commit (a failure, or a caller that gives up) removes it and leaves the
// target as it was. A device is opened when the saver is made and written chunk by chunk.
//
// Failures:
//   FileCreateError  "Impossible de créer le fichier <name> : <cause>"  the file cannot be opened or
//                    created: missing folder, a folder as target, no right to write the file or in
//                    its folder, a name the system refuses
//   WriteError       the same sentence ("... : disque plein"): a write stored fewer bytes than
//                    given (disk full, device error), or flushing or naming the file failed, so
//                    the file was not created either
//   FileExistsError  "Le fichier <name> existe déjà"  the target exists and replacing was not
//                    allowed
// <name> is the name as given, unchanged; it is the failure's Subject(). The cause is what the
// system told (dossier introuvable, permission refusée, disque plein...), also the failure's
// Cause(); without one the sentence ends at the name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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

// A file being saved in chunks. Each call may throw the failures above; after one, the saver can
// only be destroyed.
class FileSaver {
public:
    // Examines the target and makes the temporary file (or opens the device): FileCreateError or
    // FileExistsError when the target cannot be written.
    explicit FileSaver(const std::string& name, const SaveOptions& options = {});
    ~FileSaver();  // before Commit: the temporary file is removed, the target untouched
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void Write(std::string_view bytes);
    // Flushes the file when asked and puts it in place under the target's name (closes a device).
    void Commit();

    // Whether the bytes go straight to their target (a device, a pipe): then whatever was written
    // before a failure has reached it.
    bool WritesInPlace() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The one-chunk case of FileSaver.
void SaveBytes(const std::string& name, std::span<const std::uint8_t> bytes,
               const SaveOptions& options = {});

// Flushes to disk the file system that holds the given path (a file or folder); false on failure.
// On Windows every file was flushed as it was saved: true when the path exists.
bool FlushFileSystemOf(const std::string& path) noexcept;

}  // namespace velmora
