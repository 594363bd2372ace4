// The folder a batch writes into, and the check that keeps every output name inside it.
//
// A name is taken relative to the folder. It is refused when it is empty or ends in a folder
// separator, holds a NUL character, is absolute, has a ".." component, or would land outside the
// folder once the symbolic links along it (the last one included, even when it points nowhere yet)
// are followed. An accepted name gives the path to write (the folder as given joined with the name,
// or the name alone when the folder is the current one by default) and a key, the resolved path,
// that is the same for two names of the same file.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace velmora::cli {

class OutputFolder {
public:
    // `folder` as the user gave it; empty for the current folder.
    explicit OutputFolder(std::string folder);

    // Creates the folder and its parents when missing; false with a French message on failure.
    bool Create(std::string& error);

    // Resolves the folder itself (after Create, or as it would be when it does not exist yet).
    void Resolve();

    struct Placement {
        std::string path;      // the file to write
        std::string key;       // the resolved path
        bool in_subfolder = false;
    };
    // Checks a name (".bmp" already appended); fills the placement, or returns a French message.
    std::string Place(const std::string& name, Placement& placement);

    const std::string& Shown() const noexcept { return shown_; }

private:
    std::string PlaceChecked(const std::string& name, Placement& placement);
    std::filesystem::path ResolveSubfolder(const std::filesystem::path& relative);

    std::string folder_;
    std::string shown_;
    std::filesystem::path real_;
    std::map<std::string, std::filesystem::path> subfolders_;  // resolved once each
};

// The name with ".bmp" appended when its last component is a file name without an extension.
std::string WithBmpExtension(const std::string& name);

}  // namespace velmora::cli
