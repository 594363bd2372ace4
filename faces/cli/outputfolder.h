// SPDX-License-Identifier: MIT
// The folder a batch writes into, and the check that keeps every output name inside it.
//
// A name is taken relative to the folder. It is refused when it is empty or ends in a folder
// separator, holds a NUL character, is absolute, has a ".." component, or would land outside the
// folder once the symbolic links along it (the last one included, even when it points nowhere yet)
// are followed. An accepted name gives the path to write (the folder as given joined with the name,
// or the name alone when the folder is the current one by default) and a key, the resolved path,
// that is the same for two names of the same file.
//
// The checks a file system makes when the file is created are made here too, so that a dry run
// reports what writing would: a path component longer than the folder's file system allows
// (NAME_MAX), a path longer than PATH_MAX, and on file systems that refuse them (FAT, exFAT, NTFS,
// SMB) the characters " * : < > ? \ | and control characters. These give the save's own message
// with its reason: "Impossible de créer le fichier <path> : nom trop long".
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "faces/cli/output.h"

namespace velmora::cli {

class OutputFolder {
public:
    // `folder` as the user gave it; empty for the current folder.
    explicit OutputFolder(std::string folder);

    // Creates the folder and its parents when missing; the failure when that cannot be done.
    std::optional<Failure> Create();

    // Resolves the folder itself (after Create, or as it would be when it does not exist yet).
    void Resolve();

    struct Placement {
        std::string path;      // the file to write
        std::string key;       // the resolved path
        bool in_subfolder = false;
    };
    // Checks a name (".bmp" already appended); fills the placement, or returns the failure.
    std::optional<Failure> Place(const std::string& name, Placement& placement);

    const std::string& Shown() const noexcept { return shown_; }

private:
    std::optional<Failure> PlaceChecked(const std::string& name, Placement& placement);
    std::filesystem::path ResolveSubfolder(const std::filesystem::path& relative);
    std::optional<Reason> NameProblem(const std::string& path);

    std::string folder_;
    std::string shown_;
    std::filesystem::path real_;
    std::map<std::string, std::filesystem::path> subfolders_;  // resolved once each
    long name_max_ = 255;
    bool windows_names_ = false;  // the file system refuses the characters Windows refuses
};

// The name with `extension` (".bmp", ".png"...) appended when its last component is a file name
// without an extension.
std::string WithExtension(const std::string& name, std::string_view extension);

}  // namespace velmora::cli
