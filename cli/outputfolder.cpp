#include "cli/outputfolder.h"

#include <algorithm>
#include <system_error>

#include "cli/platform.h"

namespace velmora::cli {
namespace fs = std::filesystem;
namespace {

// The path with every symbolic link followed, including a last one whose target does not exist
// yet; empty when it cannot be worked out (a loop of links, an unreadable folder).
fs::path ResolveLinks(fs::path path)
{
    std::error_code error;
    for (int hops = 0; hops < 40; ++hops) {
        path = fs::weakly_canonical(path, error);
        if (error)
            return {};
        const fs::file_status status = fs::symlink_status(path, error);
        if (!fs::is_symlink(status))
            return path;
        // A link that weakly_canonical could not follow: its target does not exist yet.
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            return {};
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return {};
}

bool IsStrictlyInside(const fs::path& path, const fs::path& folder)
{
    const auto [folder_end, path_at] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end() && path_at != path.end();
}

}  // namespace

OutputFolder::OutputFolder(std::string folder)
    : folder_(std::move(folder)), shown_(folder_.empty() ? "." : folder_)
{
}

bool OutputFolder::Create(std::string& error)
{
    std::error_code failure;
    const fs::path folder = PathFromUtf8(shown_);
    fs::create_directories(folder, failure);
    if (failure || !fs::is_directory(folder)) {
        error = "Impossible de créer le dossier " + shown_;
        return false;
    }
    return true;
}

void OutputFolder::Resolve()
{
    std::error_code error;
    real_ = fs::weakly_canonical(fs::absolute(PathFromUtf8(shown_), error), error);
}

std::filesystem::path OutputFolder::ResolveSubfolder(const fs::path& relative)
{
    if (relative.empty())
        return real_;
    const auto [at, fresh] = subfolders_.try_emplace(Utf8FromPath(relative));
    if (fresh)
        at->second = ResolveLinks(real_ / relative);
    return at->second;
}

std::string OutputFolder::Place(const std::string& name, Placement& placement)
{
    try {
        return PlaceChecked(name, placement);
    } catch (const std::system_error&) {
        // A name the system cannot take (on Windows, bytes that are no UTF-8): as the save says it.
        placement.path = folder_.empty() ? name : folder_ + "/" + name;
        return "Impossible de créer le fichier " + placement.path;
    }
}

std::string OutputFolder::PlaceChecked(const std::string& name, Placement& placement)
{
    const std::string quoted = "Le nom « " + name + " »";
    const std::string folder = folder_.empty() ? "le dossier courant" : "le dossier " + folder_;
    if (name.find('\0') != std::string::npos)
        return quoted + " contient un caractère nul";
    const fs::path relative = PathFromUtf8(name);
    const fs::path file_name = relative.filename();
    if (file_name.empty() || file_name == ".")
        return quoted + " ne désigne pas un fichier";
    if (relative.has_root_path())
        return quoted + " est un chemin absolu ; il doit rester dans " + folder;
    for (const fs::path& part : relative)
        if (part == "..")
            return quoted + " contient « .. » ; il doit rester dans " + folder;
    const fs::path subfolder = real_.empty() ? fs::path() : ResolveSubfolder(relative.parent_path());
    fs::path resolved = subfolder.empty() ? fs::path() : subfolder / file_name;
    if (!resolved.empty() && IsSymbolicLink(Utf8FromPath(resolved)))
        resolved = ResolveLinks(resolved);
    placement.path = folder_.empty() ? name : Utf8FromPath(PathFromUtf8(folder_) / relative);
    if (resolved.empty())  // a loop of links or a folder that cannot be read: as the save says it
        return "Impossible de créer le fichier " + placement.path;
    if (!IsStrictlyInside(resolved, real_))
        return quoted + " mène hors du " + folder.substr(3) + " par un lien symbolique";
    placement.key = Utf8FromPath(resolved);
    placement.in_subfolder = relative.has_parent_path();
    return {};
}

std::string WithBmpExtension(const std::string& name)
{
    fs::path file_name;
    try {
        file_name = PathFromUtf8(name).filename();
    } catch (const std::system_error&) {
        return name;  // a name the system cannot take keeps its form; Place refuses it
    }
    if (file_name.empty() || file_name == "." || file_name == ".." || file_name.has_extension())
        return name;  // a name that is no file's keeps its form, so that Place refuses it as typed
    return name + ".bmp";
}

}  // namespace velmora::cli
