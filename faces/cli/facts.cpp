// SPDX-License-Identifier: MIT
#include "faces/cli/facts.h"

#include <cctype>
#include <cstddef>
#include <cstdint>

#include "engine/barcode/drawing.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pictureformat.h"
#include "engine/codec/pictureoptions.h"
#include "faces/cli/batch.h"
#include "faces/cli/decode.h"
#include "engine/reading/readcodes.h"
#include "faces/cli/help.h"
#include "faces/cli/sheet.h"
#include "faces/cli/templatesource.h"
#include "engine/labels/sheetlayout.h"
#include "engine/labels/templatecatalogue.h"
#include "faces/common/options.h"
#include "velmora/version.h"

namespace velmora::cli {
namespace {

// 117654 as "117 654": French digit groups.
std::string Grouped(std::uint64_t number)
{
    // Each space goes in to the right of the digits still to be grouped, so positions further left
    // stay valid: "1234567" becomes "1234 567" with `at` at 4, then "1 234 567" with `at` at 1.
    std::string digits = std::to_string(number);
    // The strict comparison keeps a number of exactly three digits, or a leading group of three,
    // from getting a space in front.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, " ");
    return digits;
}

std::string Size(int width, int height)
{
    return std::to_string(width) + " × " + std::to_string(height);
}

std::string Mebibytes(std::uint64_t bytes)
{
    // The shift divides by 1 048 576 and drops the remainder, so a limit that is not a whole
    // number of mebibytes is shown rounded down.
    return std::to_string(bytes >> 20) + " Mio";
}

// The formats written (or read): their titles as a French list, their names spaced, their
// extensions as a bash pattern.
struct FormatLists {
    std::string titles;
    std::string names;
    std::string glob;
    // Each kept format's name with its description in parentheses.
    std::string described;
    // The first kept format counts as the default one and is left out here.
    std::string other_extensions;
};

// The pointer to member chooses the test, Writes or Reads, so both lists come from one pass over
// the same table and follow its order.
FormatLists ListOf(bool (PictureFileFormat::*keep)() const noexcept)
{
    std::vector<std::string_view> titles, extensions;
    // These strings are built here, unlike the titles, so they need an owner; the views OneOf
    // takes are made only after the loop, once the vector can no longer grow and move them.
    std::vector<std::string> described;
    FormatLists lists;
    for (const PictureFileFormat& format : kPictureFormats) {
        if (!(format.*keep)())
            continue;
        titles.push_back(format.title);
        described.push_back(std::string(format.name) + " (" + std::string(format.description) + ")");
        // `names` is empty only for the first kept format, so this one test places the separators
        // and also keeps the default extension out of `extensions`.
        if (!lists.names.empty()) {
            lists.names += ' ';
            lists.glob += '|';
            extensions.push_back(format.extension);  // those besides the default
        }
        lists.names += format.name;
        // The extension's first character is skipped, so it must have at least one; each other
        // character becomes a two-letter class, as in [pP][nN][gG] for ".png".
        for (const char c : format.extension.substr(1))
            lists.glob += std::string("[") + c + static_cast<char>(std::toupper(c)) + "]";
    }
    lists.titles = OneOf(titles);
    lists.other_extensions = OneOf(extensions);
    lists.described = OneOf(std::vector<std::string_view>(described.begin(), described.end()));
    return lists;
}

// The built-in templates' names, as a French list of quoted names.
std::string BuiltInTemplates()
{
    std::vector<std::string> quoted;
    for (const TemplateCatalogue::Listing& entry : TemplateCatalogue().List())
        quoted.push_back("« " + entry.name + " »");
    return OneOf(std::vector<std::string_view>(quoted.begin(), quoted.end()));
}

}  // namespace

// The keys are views of literals and the values are owned strings, all computed again at each
// call.
std::vector<std::pair<std::string_view, std::string>> Facts()
{
    const FormatLists written = ListOf(&PictureFileFormat::Writes);
    const FormatLists read = ListOf(&PictureFileFormat::Reads);
    // Both factors are widened before the multiplication, so the product is computed in 64 bits.
    const auto bmp_bytes = kBmpHeaderSize + static_cast<std::uint64_t>(NewPicture().RowSize()) *
                                                static_cast<std::uint64_t>(kPictureHeight);
    return {
        {"VERSION", std::string(kVersion)},
        {"PICTURE", Size(kPictureWidth, kPictureHeight)},
        {"BMP_BYTES", Grouped(bmp_bytes)},
        {"MAX_SCALE", std::to_string(kMaxScale)},
        {"MAX_DPI", std::to_string(kMaxDpi)},
        {"DEFAULT_DPI", std::to_string(kDefaultDpi)},
        {"MAX_JOBS", std::to_string(kMaxJobs)},
        {"MAX_PICTURE", Size(kMaxPictureWidth, kMaxPictureHeight)},
        {"MAX_LINE", Mebibytes(kMaxLineBytes)},
        {"MAX_FILE", Mebibytes(kMaxPictureFileBytes)},
        {"WRITTEN", written.titles},
        {"READ", read.titles},
        {"WRITTEN_NAMES", written.names},
        {"READ_NAMES", read.names},
        {"OTHER_EXTENSIONS", written.other_extensions},
        {"FORMATS_DESCRIBED", written.described},
        {"WRITTEN_GLOB", written.glob},
        {"READ_GLOB", read.glob},
        {"NUMBERS_HELP", std::string(kNumbersHelp)},
        {"SHEET_DPI", std::to_string(kDefaultSheetDpi)},
        {"QUIET_ZONE", MillimetresText(kQuietZoneMm)},
        {"MAX_OFFSET", MillimetresText(kMaxOffsetMm)},
        {"SHEET_FILE", std::string(kDefaultSheetFile)},
        {"DEFAULT_TEMPLATE", std::string(kDefaultTemplateName)},
        {"BUILTIN_TEMPLATES", BuiltInTemplates()},
        {"TEMPLATE_FOLDERS", std::string(kTemplateFoldersHelp)},
    };
}

std::string QuoteFacts(std::string_view text)
{
    // A text without "@" returns early, which spares building the whole table, template list
    // included.
    if (text.find('@') == std::string_view::npos)
        return std::string(text);
    const auto facts = Facts();
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // A closing "@" is looked for only when the current character is itself an "@"; otherwise
        // `end` stays npos and the character is copied below.
        const std::size_t end = text[at] == '@' ? text.find('@', at + 1) : std::string_view::npos;
        bool quoted = false;
        if (end != std::string_view::npos) {
            // "@@" gives an empty name, which matches no fact, so it stays as it is.
            const std::string_view name = text.substr(at + 1, end - at - 1);
            for (const auto& [fact, value] : facts) {
                if (fact == name) {
                    // The value goes straight to the output and is not scanned again, so an "@"
                    // inside a value is never expanded.
                    out += value;
                    at = end + 1;
                    quoted = true;
                    break;
                }
            }
        }
        // Only one character is copied after a failed match, so the second "@" may still open a
        // name: in "a@b@PICTURE@", "b" is no fact, yet "@PICTURE@" is replaced.
        if (!quoted)
            out += text[at++];
    }
    return out;
}

}  // namespace velmora::cli
