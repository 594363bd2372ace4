// SPDX-License-Identifier: MIT
#include "faces/cli/templatesource.h"

#include <algorithm>
#include <cctype>

#include "engine/labels/xmlreader.h"
#include "faces/cli/messages.h"
#include "system/input.h"
#include "system/paths.h"

namespace velmora::cli {
namespace {

// Finds a label template by its name or in a file, and lists the templates there are. Find sends a
// value that looks like a file to FromFile, which fills a catalogue of its own, and looks up other
// values in the shared catalogue_. The folders are read into that one once at most, by the first
// List or the first name it lacks. A bad file met in a folder is noted in problems_ and passed
// over, whereas one the user named throws.
constexpr std::string_view kSystemFolder = "/libglabels-3.0/templates";
constexpr std::string_view kUserFolder = "/libglabels/templates";
constexpr std::string_view kPaperFile = "paper-sizes.xml";

bool EndsWith(std::string_view text, std::string_view end)
{
    // Without this test a short text would put the iterator below before its beginning.
    if (text.size() < end.size())
        return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) {
                          // The casts matter: tolower is undefined for a negative char, as bytes
                          // of UTF-8 letters can be.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// The template files of a folder: the system's hold "-templates.xml" files beside their paper
// sizes and vendor lists; the user's any ".template" or ".xml" file.
bool IsTemplateFileName(std::string_view name, bool user_folder)
{
    // The paper sizes are left out because AddPaperSizes reads them on its own.
    if (user_folder)
        return EndsWith(name, ".template") || (EndsWith(name, ".xml") && name != kPaperFile);
    return EndsWith(name, "-templates.xml");
}

// The bytes of a file, or an Exception "Impossible de lire le fichier de modèles F : raison".
std::string ReadTemplateBytes(const std::string& path)
{
    std::string bytes, error;
    // The path is also the exception's subject, by which ReadFolders recognises a failure from
    // here.
    if (!ReadWholeFile(path, kMaxXmlBytes, bytes, error))
        throw Exception(msg::CannotReadTemplateFile(path) + " : " + error, path);
    return bytes;
}

}  // namespace

// Judges by the form alone, without looking at the disk: "Avery L7160" is a name, "./mine" a file
// even if absent, which is then reported as a file that cannot be read.
bool IsTemplateFile(std::string_view value)
{
#ifdef _WIN32
    constexpr std::string_view kSeparators = "/\\";
#else
    constexpr std::string_view kSeparators = "/";
#endif
    return EndsWith(value, ".xml") || EndsWith(value, ".template") ||
           value.find_first_of(kSeparators) != std::string_view::npos;
}

// The user's folder comes first when there is one; ReadFolders relies on that order.
std::vector<std::string> TemplateSource::Folders()
{
    std::vector<std::string> folders;
    if (const auto config = UserConfigFolder())
        folders.push_back(*config + std::string(kUserFolder));
    for (const std::string& data : SharedDataFolders())
        folders.push_back(data + std::string(kSystemFolder));
    return folders;
}

void TemplateSource::AddPaperSizes(TemplateCatalogue& catalogue)
{
    for (const std::string& folder : Folders()) {
        const std::string path = folder + "/" + std::string(kPaperFile);
        // A folder without paper sizes is normal and not noted as a problem.
        if (!KindOf(path).exists)
            continue;
        try {
            catalogue.AddPaperSizes(ReadTemplateBytes(path));
        } catch (const Exception& error) {
            problems_.push_back(Failure{msg::InFile(path, error.Message()), path, Reason::kNone});
        }
    }
}

void TemplateSource::ReadFolders()
{
    if (folders_read_)
        return;
    // Set before the reading, so that a second call does not add templates or problems twice.
    folders_read_ = true;
    AddPaperSizes(catalogue_);
    // True for the first folder only, and only if the user has one; the end of the loop clears it.
    bool user_folder = UserConfigFolder().has_value();
    for (const std::string& folder : Folders()) {
        for (const std::string& name : FileNamesIn(folder)) {
            if (!IsTemplateFileName(name, user_folder))
                continue;
            const std::string path = folder + "/" + name;
            try {
                catalogue_.AddTemplates(ReadTemplateBytes(path));
            } catch (const Exception& error) {
                // A failure to read already has the path in its message; one from parsing gets it
                // added by InFile.
                const bool read = error.Subject() == path;  // the message names the file already
                problems_.push_back(Failure{read ? error.Message() : msg::InFile(path, error.Message()),
                                            path, Reason::kNone});
            }
        }
        user_folder = false;
    }
}

LabelTemplate TemplateSource::FromFile(const std::string& path, std::string_view name)
{
    TemplateCatalogue catalogue;
    AddPaperSizes(catalogue);
    std::vector<std::string> names;
    // Kept outside the try, because its message already names the file and would name it twice.
    const std::string bytes = ReadTemplateBytes(path);
    try {
        names = catalogue.AddTemplates(bytes);
    } catch (const Exception& error) {
        throw Exception(msg::InFile(path, error.Message()), path);
    }
    if (!name.empty()) {
        // The suggestions come from this file's catalogue, not from the shared one.
        if (!catalogue.Has(name))
            throw UnknownTemplateError(msg::TemplateNotInFile(name, path), std::string(name),
                                       catalogue.Closest(name, kClosestTemplates));
        return catalogue.Find(name);
    }
    if (names.empty())
        throw TemplateError(msg::NoTemplateInFile(path), path);
    // Without a name the choice must be plain: the file has to hold exactly one template.
    if (names.size() > 1)
        throw TemplateError(msg::SeveralTemplatesInFile(path, names), path);
    return catalogue.Find(names.front());
}

LabelTemplate TemplateSource::Find(const std::string& value)
{
    // "FICHIER#NOM", unless the whole value names a file.
    const std::size_t hash = value.rfind('#');
    // The last "#" splits, so "a#b.xml#Petit" means template Petit of a#b.xml, while an existing
    // file "a#b.xml" is opened whole. "b.xml#" leaves an empty name, treated as none.
    if (hash != std::string::npos && !KindOf(value).exists &&
        IsTemplateFile(std::string_view(value).substr(0, hash)))
        return FromFile(value.substr(0, hash), std::string_view(value).substr(hash + 1));
    if (IsTemplateFile(value))
        return FromFile(value, {});
    // A name already in the catalogue costs no reading of folders.
    if (!catalogue_.Has(value))
        ReadFolders();
    // Tested again after the reading, so the closest names are also drawn from the folders.
    if (!catalogue_.Has(value))
        throw UnknownTemplateError(Describe(Reason::kTemplateNotFound, {value}), value,
                                   catalogue_.Closest(value, kClosestTemplates));
    return catalogue_.Find(value);
}

std::vector<TemplateCatalogue::Listing> TemplateSource::List(std::string_view filter)
{
    ReadFolders();
    return catalogue_.List(filter);
}

}  // namespace velmora::cli
