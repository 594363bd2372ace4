// SPDX-License-Identifier: MIT
#include "faces/cli/decode.h"

#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "engine/barcode/barreader.h"
#include "engine/barcode/failure.h"
#include "faces/cli/messages.h"
#include "faces/cli/json.h"
#include "faces/cli/output.h"
#include "engine/codec/pictureformat.h"
#include "system/input.h"
#include "system/paths.h"

namespace velmora::cli {
namespace {

constexpr std::array kDecodeOptions{
    OptionSyntax{'\0', "bars", "", "", "ajoute les 25 barres, N étroite et W large"},
    OptionSyntax{'\0', "json", "", "", "un objet JSON par fichier sur la sortie standard"},
};

// The reading of one file, or a French reason in `error`.
bool DecodeFile(const std::string& path, BarReading& reading, std::string& error)
{
    std::string bytes;
    if (!ReadWholeFile(path, kMaxFileBytes, bytes, error))
        return false;
    try {
        const std::span<const std::uint8_t> data(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        reading = ReadBars(DecodePicture(data));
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

std::string Numbers(const BarReading& reading)
{
    return std::to_string(reading.numbers[0]) + " " + std::to_string(reading.numbers[1]) + " " +
           std::to_string(reading.numbers[2]);
}

std::string JsonResult(const std::string& file, const BarReading* reading, const std::string& error)
{
    std::string json = "{\"file\":";
    json += JsonString(file);
    if (reading) {
        json += ",\"numbers\":";
        json += JsonNumbers(reading->numbers);
        json += ",\"bars\":\"";
        json += reading->Letters();
        json += "\",\"scale\":";
        json += std::to_string(reading->scale);
    } else {
        json += ",\"error\":";
        json += JsonString(DisplayText(error));
    }
    json += "}\n";
    return json;
}

}  // namespace

const CommandSyntax kDecodeCommand{
    "decode", "[--bars] [--json] FICHIER...",
    "Lit des fichiers @READ@ de code-barres (« - » : l'entrée standard) et écrit les trois "
    "nombres qu'ils montrent, précédés du nom du fichier quand il y en a plusieurs. Une image "
    "agrandie (280N × 140N pixels en carrés de N × N) est lue aussi ; --json donne N (« scale »).",
    kDecodeOptions, false, "lit des fichiers @READ@ de code-barres et écrit les trois nombres.",
    NamesFile};

int RunDecode(const ParsedArgs& args)
{
    if (args.operands.empty())
        throw UsageError(std::string(msg::kFilesExpected));
    const bool bars = args.Has("bars");
    const bool json = args.Has("json");
    int status = kExitOk;
    const bool prefixed = args.operands.size() > 1;
    for (const std::string& file : args.operands) {
        BarReading reading;
        std::string error;
        const bool read = DecodeFile(file, reading, error);
        if (!read) {
            PrintError(Failure{msg::ShownName(file) + " : " + error, file, Reason::kNone});
            status = kExitFailed;
        }
        std::string out;
        if (json) {
            out = JsonResult(file, read ? &reading : nullptr, error);
        } else if (read) {
            out = prefixed ? msg::ShownName(file) + " : " : std::string();
            out += Numbers(reading);
            if (bars)
                out += ' ' + reading.Letters();
            out += '\n';
        }
        WriteOut(out);
    }
    return status;
}

}  // namespace velmora::cli
