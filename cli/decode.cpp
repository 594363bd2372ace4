/*
 * Reads bar code images and prints the three numbers each one shows, as plain text or as one JSON
 * object per file. RunDecode parses the options, then takes the files in order: each is read whole
 * into memory, decoded, and its result written before the next is opened. A file that cannot be
 * read gets a message on standard error and makes the final status 1, but the others are still
 * tried; a failed write ends the run at once.
 */
#include "cli/decode.h"

#include <unistd.h>

#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "barcode/barreader.h"
#include "barcode/errors.h"
#include "cli/fileinput.h"
#include "cli/json.h"
#include "cli/output.h"
#include "export/bmpdecoder.h"

namespace velmora::cli {
namespace {

// Far above any BMP of 280 x 140 (at most some 160 kB, colour profile included), far below a size
// that could hurt.
constexpr std::size_t kMaxFileBytes = 16 << 20;

struct DecodeOptions {
    std::vector<std::string> files;
    bool bars = false;
    bool json = false;
    bool help = false;
};

int UsageError(const std::string& problem)
{
    WriteTextTo(STDERR_FILENO, "velmora-cli decode : " + problem + "\n\n");
    PrintUsage(STDERR_FILENO);
    return kExitUsage;
}

// Returns kExitOk, or the status of a usage error already printed. Parsing goes on after -h, so a
// wrong option behind it is still refused.
int ParseDecodeArgs(Args args, DecodeOptions& options)
{
    bool only_files = false;
    for (const char* raw : args) {
        const std::string_view arg = raw;
        // A lone - is a file, standard input; a name such as -a.bmp needs -- before it.
        if (only_files || arg == "-" || !arg.starts_with("-"))
            options.files.emplace_back(arg);
        else if (arg == "--")
            only_files = true;
        else if (arg == "--bars")
            options.bars = true;
        else if (arg == "--json")
            options.json = true;
        else if (arg == "-h" || arg == "--help")
            options.help = true;
        else
            return UsageError("option inconnue : " + std::string(arg));
    }
    if (options.files.empty() && !options.help)
        return UsageError("il faut au moins un fichier (ou - pour l'entrée standard)");
    return kExitOk;
}

// The reading of one file, or a French reason in `error`.
bool DecodeFile(const std::string& path, BarReading& reading, std::string& error)
{
    std::string bytes;
    if (!ReadWholeFile(path, kMaxFileBytes, bytes, error))
        return false;
    try {
        // The span only views bytes, which stays alive until the bars are read.
        const std::span<const std::uint8_t> data(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        reading = ReadBars(DecodeBmp(data));
        return true;
    } catch (const Exception& failure) {
        error = failure.Message();
    } catch (const std::bad_alloc&) {
        error = "Mémoire insuffisante";
    }
    return false;
}

std::string Numbers(const BarReading& reading)
{
    return std::to_string(reading.numbers[0]) + " " + std::to_string(reading.numbers[1]) + " " +
           std::to_string(reading.numbers[2]);
}

// A null reading selects the error member, so an object holds either the numbers and bars or the
// error.
std::string JsonResult(const std::string& file, const BarReading* reading, const std::string& error)
{
    std::string json = "{\"file\":";
    json += JsonString(ShownName(file));
    if (reading) {
        json += ",\"numbers\":";
        json += JsonNumbers(reading->numbers);
        json += ",\"bars\":\"";
        json += reading->Letters();
        json += '"';
    } else {
        json += ",\"error\":";
        json += JsonString(DisplayText(error));
    }
    json += "}\n";
    return json;
}

}  // namespace

int RunDecode(Args args)
{
    DecodeOptions options;
    if (const int status = ParseDecodeArgs(args, options); status != kExitOk)
        return status;
    if (options.help) {
        PrintUsage(STDOUT_FILENO);
        return kExitOk;
    }
    int status = kExitOk;
    // Names are put before the numbers only when several files are given, so a single file yields
    // bare numbers.
    const bool prefixed = options.files.size() > 1;
    for (const std::string& file : options.files) {
        BarReading reading;
        std::string error;
        const bool read = DecodeFile(file, reading, error);
        if (!read) {
            PrintError(ShownName(file) + " : " + error);
            status = kExitFailed;
        }
        std::string out;
        if (options.json) {
            // With --json a failed file gets its object on standard output as well as the message
            // above, keeping one line per file.
            out = JsonResult(file, read ? &reading : nullptr, error);
        } else if (read) {
            out = prefixed ? ShownName(file) + " : " : std::string();
            out += Numbers(reading);
            if (options.bars)
                out += ' ' + reading.Letters();
            out += '\n';
        }
        if (!WriteTextTo(STDOUT_FILENO, out))
            return kExitFailed;
    }
    return status;
}

}  // namespace velmora::cli
