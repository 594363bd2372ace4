/*
 * Runs a batch in two stages: a sequential plan that gives each CSV record a target path or an
 * error, then a run over the planned lines that draws and saves the pictures, or only checks the
 * paths in a dry run. RunBatch parses the arguments, loads the whole input and hands the table to
 * Execute, which prepares the folder before planning. One BatchLine per record carries the state
 * between stages, and a non-empty error in it makes the later steps skip the line while it still
 * gets reported. Data is flushed to disk once, after the last save.
 */
#include "cli/batch.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "barcode/drawing.h"
#include "barcode/errors.h"
#include "barcode/numberentry.h"
#include "cli/csvreader.h"
#include "cli/fileinput.h"
#include "cli/json.h"
#include "cli/orderedrun.h"
#include "cli/output.h"
#include "cli/outputfolder.h"
#include "cli/platform.h"
#include "cli/progressline.h"
#include "export/bmpencoder.h"
#include "export/filesaver.h"

namespace velmora::cli {
namespace {

// Upper bound for -j and for the default taken from the processor count alike.
constexpr unsigned kMaxJobs = 1024;

struct BatchOptions {
    std::string folder;
    std::string input = "-";
    unsigned jobs = 0;  // 0: one per processor
    bool force = false;
    bool dry_run = false;
    bool json = false;
    bool help = false;
};

// One line of input on its way to a file.
struct BatchLine {
    int line = 0;
    std::vector<std::string> texts;
    // Stays empty until the three texts have been read, which is how JsonLine knows whether it has
    // numbers to print.
    std::optional<std::array<std::int32_t, 3>> numbers;
    // Meaningful only while error is empty; a rejected line keeps the zero-initialised value and
    // is never drawn.
    BarPattern pattern{};
    std::string path;   // the file to write, as shown
    std::string error;  // empty while the line is fine
    bool in_subfolder = false;
};

int UsageError(const std::string& problem)
{
    WriteTextTo(STDERR_FILENO, "velmora-cli batch : " + problem + "\n\n");
    PrintUsage(STDERR_FILENO);
    return kExitUsage;
}

// Takes plain decimal digits only, so signs and spaces are refused. The limit of four characters
// also keeps stoul from overflowing: "1024" gives 1024 and "0008" gives 8, while "0", "1025" and
// "10000" give nullopt.
std::optional<unsigned> ParseJobs(std::string_view text)
{
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    const auto jobs = static_cast<unsigned>(std::stoul(std::string(text)));
    if (jobs < 1 || jobs > kMaxJobs)
        return std::nullopt;
    return jobs;
}

// Returns kExitOk, or the exit status of a usage error already reported.
int ParseBatchArgs(Args args, BatchOptions& options)
{
    std::vector<std::string_view> files;
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Gets an option's value from the same argument or from the next one. "-dout" is cut after
        // 2 characters and "--dir=out" after 6, the extra one being the equals sign; a bare "-d"
        // takes the next argument and advances i so that the loop does not read it again. Returns
        // false when a bare option comes last.
        const auto value = [&](std::string_view option, std::string_view& out) {
            if (arg.size() > option.size() && arg.starts_with(option)) {
                out = arg.substr(arg.starts_with("--") ? option.size() + 1 : option.size());
                return true;
            }
            if (i + 1 == args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string_view text;
        // This test comes first so that a lone "-" counts as the input and so that, after "--",
        // names beginning with a dash are taken as files.
        if (only_files || arg == "-" || !arg.starts_with("-")) {
            files.push_back(arg);
        } else if (arg == "--") {
            only_files = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--dry-run") {
            options.dry_run = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg.starts_with("-d") || arg == "--dir" || arg.starts_with("--dir=")) {
            // An empty name is refused here, so an empty options.folder can only mean that the
            // option was not given.
            if (!value(arg.starts_with("--") ? "--dir" : "-d", text) || text.empty())
                return UsageError("l'option -d attend un nom de dossier");
            options.folder = text;
        } else if (arg.starts_with("-j") || arg == "--jobs" || arg.starts_with("--jobs=")) {
            const std::string expected =
                "l'option -j attend un nombre de 1 à " + std::to_string(kMaxJobs);
            if (!value(arg.starts_with("--") ? "--jobs" : "-j", text))
                return UsageError(expected);
            const auto jobs = ParseJobs(text);
            if (!jobs)
                return UsageError(expected + " (reçu : « " + std::string(text) + " »)");
            options.jobs = *jobs;
        } else {
            return UsageError("option inconnue : " + std::string(arg));
        }
    }
    if (files.size() > 1)
        return UsageError("un seul fichier d'entrée à la fois");
    if (!files.empty())
        options.input = files.front();
    return kExitOk;
}

std::string DefaultName(const std::array<std::int32_t, 3>& numbers)
{
    return std::to_string(numbers[0]) + "_" + std::to_string(numbers[1]) + "_" +
           std::to_string(numbers[2]) + ".bmp";
}

// Reads the texts as the window reads its boxes: the first rejected text, right box first, gives
// the line's message.
void ReadNumbers(BatchLine& line)
{
    try {
        // ParseBoxNumbers and CodeNumbers share one try block, so a text refused by either with
        // EConvertError becomes the error of this line and the batch goes on.
        line.numbers = ParseBoxNumbers(line.texts[0], line.texts[1], line.texts[2]);
        line.pattern = CodeNumbers((*line.numbers)[0], (*line.numbers)[1], (*line.numbers)[2]);
    } catch (const EConvertError& error) {
        line.error = error.Message();
    }
}

// Checks every line in order: fields, numbers, names, and files claimed by an earlier line.
std::vector<BatchLine> PlanLines(const CsvTable& table, OutputFolder& folder)
{
    std::vector<BatchLine> lines;
    lines.reserve(table.records.size());
    std::map<std::string, int> claimed;  // resolved path -> line that writes it
    for (const CsvRecord& record : table.records) {
        // The entry is added before any check, so a rejected record keeps its place and lines[i]
        // always matches record i.
        BatchLine& line = lines.emplace_back();
        line.line = record.line;
        line.texts = record.fields;
        // A record the CSV reader already refused keeps its message and goes no further.
        line.error = record.error;
        if (!line.error.empty())
            continue;
        if (record.fields.size() < 3 || record.fields.size() > 4) {
            line.error = "3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM facultatif), " +
                         std::to_string(record.fields.size()) + " trouvé" +
                         (record.fields.size() > 1 ? "s" : "");
            continue;
        }
        // Drops the optional NAME, so that texts holds just the three box texts for ReadNumbers
        // and the JSON output. Records with a wrong field count left earlier and keep all their
        // fields.
        line.texts.resize(3);
        ReadNumbers(line);
        if (!line.error.empty())
            continue;
        // An empty fourth field counts as no name: "1,2,3," is written to 1_2_3.bmp.
        const bool named = record.fields.size() == 4 && !record.fields[3].empty();
        const std::string name =
            named ? WithBmpExtension(record.fields[3]) : DefaultName(*line.numbers);
        OutputFolder::Placement placement;
        line.error = folder.Place(name, placement);
        if (!line.error.empty())
            continue;
        line.path = placement.path;
        line.in_subfolder = placement.in_subfolder;
        // The first line to claim a key keeps it, so a third duplicate also names the first line.
        // Lines that failed earlier claim nothing. Settling this before the workers start keeps
        // two of them from saving under the same key.
        const auto [earlier, fresh] = claimed.try_emplace(placement.key, line.line);
        if (!fresh)
            line.error = "Le fichier " + line.path + " est déjà celui de la ligne " +
                         std::to_string(earlier->second);
    }
    return lines;
}

// What a dry run can tell without writing: whether the file is already there.
void CheckExisting(BatchLine& line, bool force)
{
    if (!line.error.empty())
        return;
    const PathKind kind = KindOf(line.path);
    if (!kind.exists)
        return;
    // A folder in the way is an error even with --force, which only allows an existing file to be
    // replaced.
    if (kind.folder)
        line.error = "Impossible de créer le fichier " + line.path;
    else if (!force)
        line.error = "Le fichier " + line.path + " existe déjà";
}

// Runs on the worker threads and touches only its own BatchLine, so it needs no lock. Being
// noexcept, it must turn failures into line.error, since an exception leaving it would end the
// process.
void WriteLine(BatchLine& line, bool force) noexcept
{
    if (!line.error.empty())
        return;
    try {
        if (line.in_subfolder) {
            std::error_code ignored;  // a missing folder then fails the save with its own message
            std::filesystem::create_directories(PathFromUtf8(line.path).parent_path(), ignored);
        }
        const std::vector<std::uint8_t> bytes = EncodeBmp(DrawPicture(line.pattern));
        // Flushing is turned off for each file because Execute flushes the file system once after
        // all the saves.
        SaveBytes(line.path, bytes, SaveOptions{.replace_existing = force, .flush = false});
    } catch (const Exception& error) {
        // The specific handlers must stay ahead of std::exception, which would otherwise catch
        // bad_alloc and report a file that cannot be created.
        line.error = error.Message();
    } catch (const std::bad_alloc&) {
        line.error = "Mémoire insuffisante";
    } catch (const std::exception&) {
        line.error = "Impossible de créer le fichier " + line.path;
    }
}

// Builds one object ending in a newline, with either "file" or "error", never both. A line that
// fails after its numbers were read, for example on a duplicate name, still shows them.
std::string JsonLine(const BatchLine& line)
{
    std::string json = "{\"line\":";
    json += std::to_string(line.line);
    json += ",\"texts\":[";
    for (std::size_t i = 0; i < line.texts.size(); ++i) {
        if (i > 0)
            json += ',';
        json += JsonString(line.texts[i]);
    }
    json += ']';
    if (line.numbers) {
        json += ",\"numbers\":";
        json += JsonNumbers(*line.numbers);
    }
    json += line.error.empty() ? ",\"file\":" : ",\"error\":";
    json += JsonString(line.error.empty() ? line.path : DisplayText(line.error));
    json += "}\n";
    return json;
}

// French takes the singular for zero as well as one: "0 ligne en erreur", "2 lignes en erreur".
std::string Plural(std::size_t count, const std::string& singular, const std::string& plural)
{
    return std::to_string(count) + " " + (count > 1 ? plural : singular);
}

std::string Summary(std::size_t good, std::size_t failed, bool dry_run)
{
    const std::string images = dry_run ? Plural(good, "image à écrire", "images à écrire")
                                       : Plural(good, "image écrite", "images écrites");
    return images + ", " + Plural(failed, "ligne en erreur", "lignes en erreur") + "\n";
}

unsigned DefaultJobs()
{
    return std::min(ProcessorCount(), kMaxJobs);
}

int Execute(const BatchOptions& options, const CsvTable& table)
{
    OutputFolder folder(options.folder);
    std::string error;
    // A dry run skips the creation, so it leaves the disk unchanged. In a real run the folder has
    // to exist before Resolve and the planning that follows.
    if (!options.dry_run && !folder.Create(error)) {
        PrintError(error);
        return kExitFailed;
    }
    folder.Resolve();
    std::vector<BatchLine> lines = PlanLines(table, folder);

    ProgressLine progress(options.dry_run ? 0 : lines.size());
    std::size_t good = 0;
    // May run on several threads at once; this works because each call uses its own index and the
    // vector is not resized after planning.
    const auto work = [&](std::size_t i) {
        if (options.dry_run)
            CheckExisting(lines[i], options.force);
        else
            WriteLine(lines[i], options.force);
    };
    // Reports a line once its work is done. The count in good and the output have no lock, so
    // calls to this must not overlap.
    const auto ready = [&](std::size_t i) {
        const BatchLine& line = lines[i];
        if (!line.error.empty()) {
            // Wipes the progress text first, so the error message does not land on the same
            // terminal line.
            progress.Clear();
            PrintError("ligne " + std::to_string(line.line) + " : " + line.error);
        } else {
            ++good;
        }
        if (options.json)
            WriteTextTo(STDOUT_FILENO, JsonLine(line));
        else if (options.dry_run && line.error.empty())
            WriteTextTo(STDOUT_FILENO, line.path + "\n");
    };
    const auto tick = [&](std::size_t finished) {
        if (!options.dry_run)
            progress.Update(finished);
    };
    // A dry run uses one thread; otherwise the -j value applies, and 0 falls back to DefaultJobs.
    RunInOrder(lines.size(), options.dry_run ? 1 : (options.jobs ? options.jobs : DefaultJobs()),
               work, ready, tick);

    const std::size_t failed = lines.size() - good;
    int status = failed == 0 ? kExitOk : kExitFailed;
    // Skipped when no file was written. A failed flush changes the exit status even if every line
    // succeeded, but the summary still counts those images as written.
    if (!options.dry_run && good > 0) {
        progress.Show("mise en sûreté sur le disque…");
        const bool flushed = FlushFileSystemOf(folder.Shown());
        progress.Clear();
        if (!flushed) {
            PrintError("Erreur d'écriture dans le flux : les images n'ont pas pu être mises en "
                       "sûreté sur le disque");
            status = kExitFailed;
        }
    }
    progress.Clear();
    // Goes to standard error so that standard output holds only the JSON objects or the dry-run
    // paths.
    WriteTextTo(STDERR_FILENO, Summary(good, failed, options.dry_run));
    return status;
}

}  // namespace

int RunBatch(Args args)
{
    BatchOptions options;
    // Parsing covers the whole command line before help is looked at, so a wrong option next to -h
    // still gives a usage error.
    if (const int status = ParseBatchArgs(args, options); status != kExitOk)
        return status;
    if (options.help) {
        PrintUsage(STDOUT_FILENO);
        return kExitOk;
    }
    std::string text;
    std::string reason;
    if (!ReadWholeFile(options.input, std::numeric_limits<std::size_t>::max(), text, reason)) {
        PrintError("Impossible de lire " +
                   (options.input == "-" ? std::string("l'entrée standard")
                                         : "le fichier " + options.input) +
                   " : " + reason);
        return kExitUsage;
    }
    return Execute(options, ReadCsv(text));
}

}  // namespace velmora::cli
