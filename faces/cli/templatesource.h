// SPDX-License-Identifier: MIT
// Where velmora-cli's label templates come from, and how a --template value is read.
//
//   built in      always (engine/labels/templatecatalogue.h); found first
//   the user's    Linux: every *.template and *.xml file of libglabels/templates in the user's
//                 configuration folder ($XDG_CONFIG_HOME, else ~/.config)
//   the system's  Linux: every *-templates.xml file of libglabels-3.0/templates in each shared data
//                 folder ($XDG_DATA_HOME, else ~/.local/share, then $XDG_DATA_DIRS, else
//                 /usr/local/share:/usr/share), with the paper sizes of its paper-sizes.xml
//   a file        --template FICHIER: a value ending in .xml or .template (any case), or holding
//                 a folder separator, is a file; "FICHIER#NOM" names one template of a file that
//                 holds several
// Windows has the built-ins and files given by path. The folders are read only when a name is not
// a built-in, and then once: a built-in template or a file given by path never costs their reading.
// A file of a folder that cannot be read, or is no template file, is a problem kept for the caller
// to show (Problems()); the others are still read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/barcode/failure.h"
#include "engine/labels/templatecatalogue.h"
#include "faces/cli/output.h"

namespace velmora::cli {

// A --template value that names no template; the message names it, Closest() the names most like
// it.
class UnknownTemplateError : public Exception {
public:
    UnknownTemplateError(const std::string& message, std::string name,
                         std::vector<std::string> closest)
        : Exception(message, std::move(name)), closest_(std::move(closest))
    {
    }
    const std::vector<std::string>& Closest() const noexcept { return closest_; }

private:
    std::vector<std::string> closest_;
};

// Where template files are looked for, as the help says it.
#ifdef _WIN32
inline constexpr std::string_view kTemplateFoldersHelp =
    "sous Windows, seulement les fichiers donnés par leur chemin";
#else
inline constexpr std::string_view kTemplateFoldersHelp =
    "les fichiers .template et .xml de ~/.config/libglabels/templates ($XDG_CONFIG_HOME), puis "
    "les fichiers *-templates.xml de libglabels-3.0/templates dans les dossiers de données "
    "($XDG_DATA_HOME, ~/.local/share, puis $XDG_DATA_DIRS, /usr/local/share et /usr/share ; "
    "paquet glabels-data)";
#endif

// How many close names an unknown one gets.
inline constexpr std::size_t kClosestTemplates = 3;

class TemplateSource {
public:
    // The template a --template value names. Throws UnknownTemplateError for a name that names
    // none, TemplateError for a template refused or a file that holds none or several, and
    // Exception for a file that cannot be read or is no template file.
    LabelTemplate Find(const std::string& value);

    // Every template of the built-ins and the folders whose name or description holds `filter`.
    std::vector<TemplateCatalogue::Listing> List(std::string_view filter);

    // Files of the folders that could not be used, each "FICHIER : raison".
    const std::vector<Failure>& Problems() const noexcept { return problems_; }

    // The folders searched, in order (none on Windows).
    static std::vector<std::string> Folders();

private:
    void ReadFolders();
    LabelTemplate FromFile(const std::string& path, std::string_view name);
    void AddPaperSizes(TemplateCatalogue& catalogue);

    TemplateCatalogue catalogue_;
    bool folders_read_ = false;
    std::vector<Failure> problems_;
};

// Whether a --template value is a file rather than a name.
bool IsTemplateFile(std::string_view value);

}  // namespace velmora::cli
