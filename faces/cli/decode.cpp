// SPDX-License-Identifier: MIT
#include "faces/cli/decode.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "engine/barcode/barreader.h"
#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"
#include "engine/reading/readcodes.h"
#include "faces/cli/json.h"
#include "faces/cli/messages.h"
#include "faces/cli/output.h"
#include "system/input.h"
#include "system/paths.h"

namespace velmora::cli {
namespace {

// Reads the codes in each picture named on the command line and prints them as text or as JSON,
// one line per code. RunDecode takes the files in order: DecodeFile loads and reads one, its
// results are formatted into a single string, and that string is written before the next file is
// opened. DecodeFile turns the reader's exceptions into an error text, so a bad picture marks the
// exit status as failed while the following files are still read.
constexpr std::array kDecodeOptions{
    OptionSyntax{'\0', "bars", "", "", "ajoute les 25 barres, N étroite et W large"},
    OptionSyntax{'\0', "json", "", "",
                 "un objet JSON par code lu (ou par fichier en erreur) sur la sortie standard"},
    OptionSyntax{'\0', "strict", "", "",
                 "n'accepte qu'une image exactement telle que velmora la dessine"},
};

// The codes of one file, or a French reason in `error`.
bool DecodeFile(const std::string& path, ReadMode mode, PictureCodes& codes, std::string& error)
{
    std::string bytes;
    // On failure the reason is already in error, which was passed along to be filled.
    if (!ReadWholeFile(path, kMaxPictureFileBytes, bytes, error))
        return false;
    try {
        // A view of the same bytes as unsigned values, without a copy: bytes must stay alive and
        // unchanged while the codes are read.
        const std::span<const std::uint8_t> data(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        codes = ReadCodesFromBytes(data, mode);
        return true;
    } catch (const Exception& failure) {
        error = failure.Message();
    } catch (const std::bad_alloc&) {
        error = Text(Reason::kOutOfMemory);
    }
    return false;
}

// Whether something of that name exists: then an argument such as "-200_256_5.bmp", which batch
// names for a negative number, is a file to read rather than an unknown option.
bool NamesFile(std::string_view argument)
{
    return KindOf(std::string(argument)).exists;
}

// A measure in pixels or degrees, to a hundredth.
std::string Hundredths(double value)
{
    char text[32];
    // Adding 0.0 turns a negative zero into zero: -0.001 rounds to -0.0 and would otherwise print
    // as "-0.00".
    std::snprintf(text, sizeof text, "%.2f", std::round(value * 100) / 100 + 0.0);
    return text;
}

std::string JsonCode(const std::string& file, const FoundCode& code, int exact_scale)
{
    std::string json = "{\"file\":";
    json += JsonString(file);
    json += ",\"numbers\":";
    json += JsonNumbers(code.numbers);
    json += ",\"bars\":\"";
    json += BarLetters(code.wide);
    json += '"';
    // A positive scale marks the exact picture, which is described by its scale alone. Otherwise
    // the position and the quality of the reading are given instead.
    if (exact_scale > 0) {
        json += ",\"scale\":";
        json += std::to_string(exact_scale);
    } else {
        json += ",\"corners\":[";
        for (std::size_t i = 0; i < code.corners.size(); ++i) {
            // The comma goes before every corner but the first, so none is left before the closing
            // bracket.
            json += i == 0 ? "[" : ",[";
            json += Hundredths(code.corners[i].x) + ',' + Hundredths(code.corners[i].y) + ']';
        }
        // An angle just below 360 degrees rounds to 0, never to 360.
        const double angle = std::round(code.angle * 100) / 100;
        // The test is made on the rounded value: 359.997 rounds to 360 and prints as 0.00, while
        // 359.994 stays 359.99.
        json += "],\"angle\":" + Hundredths(angle >= 360 ? angle - 360 : angle);
        json += ",\"narrow_bar\":" + Hundredths(code.narrowBar);
        json += ",\"margin\":" + Hundredths(code.margin);
    }
    // The newline ends the object, so the output can be read one line at a time.
    json += "}\n";
    return json;
}

std::string JsonError(const std::string& file, const std::string& error)
{
    return "{\"file\":" + JsonString(file) + ",\"error\":" + JsonString(DisplayText(error)) + "}\n";
}

}  // namespace

// The operands are file names, not numbers, so the numeric flag is false. NamesFile is given so
// that an existing file whose name begins with "-" is taken as an operand.
const CommandSyntax kDecodeCommand{
    "decode", "[--bars] [--json] [--strict] FICHIER...",
    "Lit des fichiers @READ@ (« - » : l'entrée standard) et écrit les trois nombres de chaque "
    "code-barres qu'ils montrent, une ligne par code dans l'ordre de lecture, précédée du nom du "
    "fichier quand il y en a plusieurs. Une image telle que velmora la dessine, même agrandie "
    "(280N × 140N pixels en carrés de N × N), est lue exactement ; --json donne N (« scale »). "
    "Dans toute autre image (scan, capture d'écran, photo), le code est cherché à toute place, "
    "taille et orientation ; --json donne ses quatre coins en pixels, son angle en degrés, la "
    "largeur de sa barre étroite en pixels et la marge de sa lecture (de 0 à 1).",
    kDecodeOptions, false, "lit les codes-barres de fichiers @READ@ et écrit leurs trois nombres.",
    NamesFile};

int RunDecode(const ParsedArgs& args)
{
    if (args.operands.empty())
        throw UsageError(std::string(msg::kFilesExpected));
    const bool bars = args.Has("bars");
    const bool json = args.Has("json");
    const ReadMode mode = args.Has("strict") ? ReadMode::kExactOnly : ReadMode::kAnyPicture;
    int status = kExitOk;
    // Depends on how many files were asked for, not on how many could be read, so the form of the
    // lines does not change when one fails.
    const bool prefixed = args.operands.size() > 1;
    for (const std::string& file : args.operands) {
        // Declared inside the loop so that nothing from one file is carried over to the next.
        PictureCodes codes;
        std::string error;
        const bool read = DecodeFile(file, mode, codes, error);
        if (!read) {
            // Printed with --json too: the failure then appears both on standard error and as an
            // object on standard output.
            PrintError(Failure{msg::ShownName(file) + " : " + error, file, Reason::kNone});
            // Never set back to success, so one failed file decides the exit status whatever
            // follows.
            status = kExitFailed;
        }
        std::string out;
        if (json && !read) {
            out = JsonError(file, error);
        } else {
            // A failed file without --json also comes here. DecodeFile assigns codes only on
            // success, so the loop then works on the object as it was first constructed.
            for (const FoundCode& code : codes.codes) {
                if (json) {
                    out += JsonCode(file, code, codes.exact_scale);
                    continue;
                }
                if (prefixed)
                    out += msg::ShownName(file) + " : ";
                out += NumbersText(code.numbers);
                if (bars)
                    out += ' ' + BarLetters(code.wide);
                out += '\n';
            }
        }
        // One write per file, after its error message if any, so the results of earlier files are
        // handed over before a later one is read.
        WriteOut(out);
    }
    return status;
}

}  // namespace velmora::cli
