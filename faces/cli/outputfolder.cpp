// SPDX-License-Identifier: MIT
#include "faces/cli/outputfolder.h"

#include <algorithm>
#include <system_error>

#include "faces/cli/messages.h"
#include "system/oserror.h"
#include "system/paths.h"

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

std::optional<Failure> OutputFolder::Create()
{
    std::error_code failure;
    const fs::path folder = PathFromUtf8(shown_);
    fs::create_directories(folder, failure);
    if (!failure && !fs::is_directory(folder))
        failure = std::make_error_code(std::errc::not_a_directory);
    if (failure)
        return Failure{msg::CannotCreateFolder(shown_), shown_, CauseOfErrno(failure.value())};
    return std::nullopt;
}

void OutputFolder::Resolve()
{
    std::error_code error;
    real_ = fs::weakly_canonical(fs::absolute(PathFromUtf8(shown_), error), error);
    const NameLimits limits = NameLimitsOf(real_);
    name_max_ = limits.name_max;
    windows_names_ = limits.windows_names;
}

std::optional<Reason> OutputFolder::NameProblem(const std::string& path)
{
    if (path.size() >= MaxPathLength())
        return Reason::kNameTooLong;
    for (const fs::path& part : PathFromUtf8(path)) {
        const std::string component = Utf8FromPath(part);
        // Bytes on POSIX, UTF-16 units on Windows: what each system counts.
        if (static_cast<long>(part.native().size()) > name_max_)
            return Reason::kNameTooLong;
        if (!windows_names_ || part == part.root_path() || part == part.root_name())
            continue;
        if (component.find_first_of("\"*:<>?\\|") != std::string::npos ||
            std::any_of(component.begin(), component.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            return Reason::kBadName;
    }
    return std::nullopt;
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

std::optional<Failure> OutputFolder::Place(const std::string& name, Placement& placement)
{
    try {
        return PlaceChecked(name, placement);
    } catch (const std::system_error&) {
        // A name the system cannot take (on Windows, bytes that are no UTF-8): as the save says it.
        constexpr auto kSeparator = static_cast<char>(fs::path::preferred_separator);
        placement.path = folder_.empty() ? name : folder_ + kSeparator + name;
        return Failure{Describe(Reason::kCannotCreateFile, {placement.path}), placement.path,
                       Reason::kBadName};
    }
}

std::optional<Failure> OutputFolder::PlaceChecked(const std::string& name, Placement& placement)
{
    const auto refuse = [&](std::string message) {
        return Failure{std::move(message), name, Reason::kNone};
    };
    if (name.find('\0') != std::string::npos)
        return refuse(msg::NameHasNul(name));
    const fs::path relative = PathFromUtf8(name);
    const fs::path file_name = relative.filename();
    if (file_name.empty() || file_name == ".")
        return refuse(msg::NameIsNoFile(name));
    if (relative.has_root_path())
        return refuse(msg::NameIsAbsolute(name, folder_));
    for (const fs::path& part : relative)
        if (part == "..")
            return refuse(msg::NameHasDotDot(name, folder_));
    placement.path = folder_.empty()
                         ? name
                         : Utf8FromPath((PathFromUtf8(folder_) / relative).make_preferred());
    if (const auto problem = NameProblem(placement.path))
        return Failure{Describe(Reason::kCannotCreateFile, {placement.path}), placement.path, *problem};
    const fs::path subfolder = real_.empty() ? fs::path() : ResolveSubfolder(relative.parent_path());
    fs::path resolved = subfolder.empty() ? fs::path() : subfolder / file_name;
    if (!resolved.empty() && IsSymbolicLink(Utf8FromPath(resolved)))
        resolved = ResolveLinks(resolved);
    if (resolved.empty())  // a loop of links or a folder that cannot be read: as the save says it
        return Failure{Describe(Reason::kCannotCreateFile, {placement.path}), placement.path,
                       Reason::kLinkLoop};
    if (!IsStrictlyInside(resolved, real_))
        return refuse(msg::NameLeavesThroughLink(name, folder_));
    // Inside the folder, the part after it is enough to tell two files apart.
    placement.key = Utf8FromPath(resolved).substr(Utf8FromPath(real_).size());
    placement.in_subfolder = relative.has_parent_path();
    return std::nullopt;
}

std::string WithExtension(const std::string& name, std::string_view extension)
{
    fs::path file_name;
    try {
        file_name = PathFromUtf8(name).filename();
    } catch (const std::system_error&) {
        return name;  // a name the system cannot take keeps its form; Place refuses it
    }
    if (file_name.empty() || file_name == "." || file_name == ".." || file_name.has_extension())
        return name;  // a name that is no file's keeps its form, so that Place refuses it as typed
    return name + std::string(extension);
}

}  // namespace velmora::cli
