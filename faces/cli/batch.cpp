// SPDX-License-Identifier: MIT
#include "faces/cli/batch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/barcode/failure.h"
#include "faces/cli/messages.h"
#include "engine/barcode/numberentry.h"
#include "faces/cli/csvreader.h"
#include "faces/cli/json.h"
#include "faces/cli/linereader.h"
#include "faces/cli/orderedrun.h"
#include "faces/cli/output.h"
#include "faces/cli/outputfolder.h"
#include "faces/cli/pictureargs.h"
#include "faces/cli/progressline.h"
#include "engine/codec/pictureformat.h"
#include "system/filesaver.h"
#include "system/input.h"
#include "system/interruption.h"
#include "system/paths.h"
#include "system/console.h"

namespace velmora::cli {
namespace {

// Turns each record of a CSV input into a barcode picture file. RunBatch checks the options and
// the input, prepares the folder and feeds a BatchRun. There, Plan fills a BatchLine on the
// feeding thread, Work checks or writes its file, and Ready counts and reports the result. A line
// carries its own failure through these steps, so a bad line does not stop the others. An
// interruption or a failed standard output ends the feeding early, and End turns the counts and
// failures into the exit status.
constexpr std::size_t kMaxWindow = 256;

// A constant of its own because the option table and ReadOptions, which asks for its number, must
// use the same definition.
constexpr OptionSyntax kJobsOption{'j', "jobs", "N", "",
                                   "nombre de fils d'exécution, par défaut un par processeur",
                                   {1, static_cast<int>(kMaxJobs)}};

constexpr std::array kBatchOptions{
    OptionSyntax{'d', "dir", "DOSSIER", msg::kExpectsFolderName,
                 "dossier des images (créé s'il manque ; par défaut .)"},
    kJobsOption,
    OptionSyntax{'\0', "force", "", "", "remplace les fichiers existants"},
    OptionSyntax{'n', "no-clobber", "", "",
                 "passe les lignes dont le fichier existe déjà, sans erreur"},
    OptionSyntax{'\0', "dry-run", "", "", "vérifie et liste les fichiers sans rien écrire"},
    OptionSyntax{'\0', "json", "", "", "un objet JSON par ligne sur la sortie standard"},
    kFormatOption,
    kScaleOption,
    kDpiOption,
};

}  // namespace

const CommandSyntax kBatchCommand{
    "batch",
    "[-d DOSSIER] [-j N] [--force | -n] [--dry-run] [--json] [--format F] [--scale N] [--dpi D] "
    "[FICHIER | -]",
    "Écrit une image par ligne d'un fichier CSV (l'entrée standard pour « - » ou sans fichier) : "
    "GAUCHE, MILIEU, DROITE et un NOM facultatif, séparés par des tabulations, des « ; » ou des "
    "« , ». Sans NOM, l'image s'appelle G_M_D.bmp (@OTHER_EXTENSIONS@ avec --format) d'après les "
    "trois nombres ; un NOM sans extension reçoit la même ; le format d'une image est celui de "
    "--format, sinon celui de l'extension de son nom. Un fichier existant n'est jamais remplacé "
    "sans --force. Les erreurs citent leur ligne ; les autres lignes sont quand même écrites. Une "
    "ligne de plus de @MAX_LINE@ est une erreur. Interrompu (Ctrl+C), batch finit les images en "
    "cours, n'en laisse aucune à moitié écrite et dit combien sont écrites : le relancer avec -n "
    "termine le travail.",
    kBatchOptions, false, "une image par ligne d'un fichier CSV."};

namespace {

struct BatchOptions {
    std::string folder;
    std::string input = "-";
    unsigned jobs = 0;  // 0: one per processor
    bool force = false;
    bool no_clobber = false;
    bool dry_run = false;
    bool json = false;
    PictureArgs picture;
};

// One line of input on its way to a file.
struct BatchLine {
    long long line = 0;
    // Holds the fields as read until Plan takes out the name and cuts the list to three. A line
    // with a wrong field count keeps them all, so the JSON output shows what was read.
    std::vector<std::string> texts;
    // Empty until the three texts have parsed. Write reads it without a check, which holds because
    // Work passes over lines with an error.
    std::optional<std::array<std::int32_t, 3>> numbers;
    BarPattern pattern{};
    std::string path;               // the file to write, as shown
    PictureFormat format = PictureFormat::kBmp;
    // Stays 0 for a line that failed, was skipped or belongs to a dry run, and JsonLine then
    // leaves the size out.
    std::size_t bytes = 0;          // the size of the file written
    std::optional<Failure> error;   // set when the line failed
    bool in_subfolder = false;
    bool skipped = false;           // -n and the file is there already
    bool retry_alone = false;       // no space left while other lines were being written
    bool write_alone = false;       // the disk is nearly full: written in line order, alone
};

unsigned DefaultJobs()
{
    return std::min(ProcessorCount(), kMaxJobs);
}

BatchOptions ReadOptions(const ParsedArgs& args)
{
    BatchOptions options;
    if (const std::string* folder = args.Value("dir"))
        options.folder = *folder;
    options.jobs = static_cast<unsigned>(args.Number(kJobsOption, 0));
    options.force = args.Has("force");
    options.no_clobber = args.Has("no-clobber");
    // Later code relies on this: Write and CheckExisting settle an existing file without having to
    // rank the two options.
    if (options.force && options.no_clobber)
        throw UsageError(msg::OptionsExclusive("--force", "--no-clobber"));
    options.dry_run = args.Has("dry-run");
    options.json = args.Has("json");
    options.picture = ReadPictureArgs(args);
    if (args.operands.size() > 1)
        throw UsageError(std::string(msg::kOneInputOnly));
    if (!args.operands.empty())
        options.input = args.operands.front();
    // An explicit -j is kept, even for a dry run. Without one, a dry run, which only looks files
    // up, makes do with a single worker.
    if (options.jobs == 0)
        options.jobs = options.dry_run ? 1 : DefaultJobs();
    return options;
}

// The extension must bring its own dot: 12, 345, 6 and ".bmp" give "12_345_6.bmp". The name is
// built from the parsed values, so two unnamed lines with equal numbers get the same name, and
// Plan refuses the second.
std::string DefaultName(const std::array<std::int32_t, 3>& numbers, std::string_view extension)
{
    return std::to_string(numbers[0]) + "_" + std::to_string(numbers[1]) + "_" +
           std::to_string(numbers[2]) + std::string(extension);
}

Failure Plain(std::string message)
{
    return Failure{std::move(message), {}, Reason::kNone};
}

// Both causes can come from files that other workers are writing at the same time, so Write has
// such a line tried again alone.
bool IsSpaceProblem(Reason problem)
{
    return problem == Reason::kDiskFull || problem == Reason::kQuota;
}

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
    // Numbers can stand beside an error, for instance when they parsed but the file already
    // exists.
    if (line.numbers) {
        json += ",\"numbers\":";
        json += JsonNumbers(*line.numbers);
    }
    json += line.error ? ",\"error\":" : ",\"file\":";
    json += JsonString(line.error ? line.error->Text() : line.path);
    if (!line.error) {
        json += ",\"format\":\"";
        json += FormatName(line.format);
        json += '"';
    }
    if (line.bytes > 0) {
        json += ",\"bytes\":";
        json += std::to_string(line.bytes);
    }
    if (line.skipped)
        json += ",\"skipped\":true";
    json += "}\n";
    return json;
}

class BatchRun {
public:
    // The window is twice the jobs up to the cap: 4 jobs ask for 8 slots, while 128 or more ask
    // for 256. The options and the folder are held by reference and must outlive the run.
    BatchRun(const BatchOptions& options, OutputFolder& folder, unsigned long long input_size)
        : options_(options), folder_(folder), input_size_(input_size),
          extension_(FormatExtension(options.picture.format.value_or(PictureFormat::kBmp))),
          progress_(!options.dry_run),
          run_(options.jobs, std::min<std::size_t>(2 * std::size_t{options.jobs}, kMaxWindow),
               [this](std::size_t slot) { Work(lines_[slot]); },
               [this](std::size_t slot) { Ready(lines_[slot]); }, [this] { Tick(); })
    {
        lines_.resize(run_.Window());  // one line per slot; no slot is used before Feed()
    }

    // Reads the input to its end (or until stopped) and hands every line to the workers.
    void Feed(LineReader& reader)
    {
        // Until this is set, Tick has no reader to measure and shows no progress.
        reader_ = &reader;
        CsvLineReader csv;
        std::string text;
        long long number = 0;
        while (!Stopping()) {
            const LineReader::Result result = reader.Next(text);
            // Stopping is asked again because an interruption may have come during the read. The
            // text read is then dropped rather than planned as a line.
            if (result == LineReader::Result::kEnd || Stopping())
                break;
            // Counts every line read, including those that give no record, so that errors cite the
            // line's place in the input.
            ++number;
            std::optional<CsvRecord> record;
            if (result == LineReader::Result::kTooLong) {
                // An overlong line skips the CSV reader and becomes a record holding only an
                // error, which Plan turns into an ordinary failed line.
                record = CsvRecord{number, {}, 0, std::string(msg::kLineTooLong)};
            } else {
                MakeUtf8(text);
                record = csv.Read(text, number);
            }
            if (!record)
                continue;
            BatchLine& line = lines_[run_.FreeSlot()];
            // If the run was stopped by now, the slot is left unsubmitted, so this line is neither
            // written nor counted.
            if (Stopping())
                break;
            // Plan must be done before Submit, which hands the slot over to the workers.
            Plan(std::move(*record), line);
            run_.Submit();
        }
        if (Stopping())
            run_.Stop();
        run_.Finish();
    }

    // Flushes, says how the run went, and gives the exit status.
    int End(Reason read_failure, const std::string& input)
    {
        // Later causes override earlier ones: failed lines, then a failed flush, then an
        // unreadable input, and last a failed standard output. An interruption returns before the
        // last two and prints its own summary.
        int status = failed_ == 0 ? kExitOk : kExitFailed;
        // The files were saved with flush off, so one flush of the file system covers them all
        // here. It comes before the signal check so that an interrupted run also flushes what it
        // wrote.
        if (!options_.dry_run && written_ > 0) {
            progress_.Show(msg::kFlushing);
            const bool flushed = FlushFileSystemOf(folder_.Shown());
            progress_.Clear();
            if (!flushed) {
                PrintError(msg::NotFlushed());
                status = kExitFailed;
            }
        }
        progress_.Clear();
        if (const int signal_number = InterruptingSignal(); signal_number != 0) {
            PrintNote(msg::InterruptedSummary(written_));
            return EndBySignal(signal_number);
        }
        if (read_failure != Reason::kNone) {
            PrintError(Failure{msg::CannotReadInput(input), input, read_failure});
            status = kExitUsage;
        }
        PrintNote(msg::Summary(written_, skipped_, failed_, options_.dry_run));
        return output_failed_ ? kExitFailed : status;
    }

    // Failed lines are not a reason to stop; only an interruption or a standard output that can no
    // longer be written is.
    bool Stopping() const { return output_failed_ || InterruptingSignal() != 0; }

private:
    // Fields, numbers, name, and the file claimed by an earlier line: on the calling thread, in
    // line order.
    void Plan(CsvRecord record, BatchLine& line)
    {
        // Slots are reused, so everything is reset first; otherwise an earlier line's error, flags
        // or size would show up in this one.
        line = BatchLine{};
        line.line = record.line;
        line.texts = std::move(record.fields);
        if (!record.error.empty()) {
            line.error = Plain(std::move(record.error));
            return;
        }
        if (record.field_count < 3 || record.field_count > 4) {
            line.error = Plain(msg::FieldCount(record.field_count));
            return;
        }
        // An empty fourth field counts as no name. The name must be taken here, before the list is
        // cut to the three number texts.
        const bool named = line.texts.size() == 4 && !line.texts[3].empty();
        std::string name = named ? WithExtension(line.texts[3], extension_) : std::string();
        line.texts.resize(3);
        try {
            line.numbers = ParseBoxNumbers(line.texts[0], line.texts[1], line.texts[2]);
        } catch (const ConversionError& error) {
            line.error = Failure::From(error);
            return;
        }
        line.pattern = CodeNumbers((*line.numbers)[0], (*line.numbers)[1], (*line.numbers)[2]);
        if (!named)
            name = DefaultName(*line.numbers, extension_);
        OutputFolder::Placement placement;
        line.error = folder_.Place(name, placement);
        line.format = FormatFor(options_.picture, name);
        if (line.error)
            return;
        line.path = placement.path;
        line.in_subfolder = placement.in_subfolder;
        const auto [earlier, fresh] = claimed_.try_emplace(std::move(placement.key), line.line);
        if (!fresh)
            line.error = Failure{msg::SameFileAsLine(line.path, earlier->second), line.path,
                                 Reason::kNone};
    }

    void Work(BatchLine& line) noexcept
    {
        if (line.error)
            return;
        // The flag says whether other lines may be writing at the same time. It is false with one
        // job or once the run has gone sequential, and a lack of space is then final.
        if (options_.dry_run)
            CheckExisting(line);
        else
            Write(line, options_.jobs > 1 && !run_.Sequential());
    }

    // What a dry run can tell without writing: whether the file is already there.
    void CheckExisting(BatchLine& line) const
    {
        const PathKind kind = KindOf(line.path);
        if (!kind.exists)
            return;
        // A folder of that name is an error whatever the options. For an existing file, -n skips
        // the line, --force lets it pass as one to write, and neither gives an error.
        if (kind.folder)
            line.error = Failure{Describe(Reason::kCannotCreateFile, {line.path}), line.path,
                                 Reason::kIsFolder};
        else if (options_.no_clobber)
            line.skipped = true;
        else if (!options_.force)
            line.error = Failure{Describe(Reason::kFileExists, {line.path}), line.path, Reason::kNone};
    }

    // Leaves its outcome in the line instead of throwing: a size, a skip, an error or a request to
    // be written alone. Ready may call it a second time for the same line.
    void Write(BatchLine& line, bool others_in_flight) noexcept
    {
        try {
            if (line.in_subfolder) {
                std::error_code ignored;  // a missing folder fails the save with its own message
                std::filesystem::create_directories(PathFromUtf8(line.path).parent_path(), ignored);
            }
            // A copy for each line, because the title differs and the workers share the options.
            PictureOptions picture = options_.picture.options;
            picture.title = PictureTitle(*line.numbers);
            const std::vector<std::uint8_t> bytes =
                EncodePicture(line.pattern, line.format, picture);
            // Nothing has been saved at this point. Ready calls Write again for this line, which
            // encodes the picture anew and, with the flag false, passes over this test.
            if (others_in_flight && NearlyFull(bytes.size())) {
                line.write_alone = true;
                run_.GoSequential();
                return;
            }
            SaveBytes(line.path, bytes,
                      SaveOptions{.replace_existing = options_.force, .flush = false});
            line.bytes = bytes.size();
        } catch (const FileExistsError& error) {
            // The save itself reports an existing file, so one that appeared during the run is
            // treated the same. This handler must stand before the general one, or -n would yield
            // errors instead of skips.
            if (options_.no_clobber)
                line.skipped = true;
            else
                line.error = Failure::From(error);
        } catch (const Exception& error) {
            line.error = Failure::From(error);
            // Only a failure with others in flight earns another try. The second call passes
            // false, so a disk that is really full gives an error and no loop.
            if (others_in_flight && IsSpaceProblem(error.Cause())) {
                line.retry_alone = true;
                run_.GoSequential();
            }
        } catch (const std::bad_alloc&) {
            line.error = Plain(std::string(Text(Reason::kOutOfMemory)));
        } catch (const std::exception&) {
            line.error = Failure{Describe(Reason::kCannotCreateFile, {line.path}), line.path,
                                 Reason::kSystemError};
        }
    }

    // Whether the folder's file system has less room than every worker's file twice over, so that
    // a line written out of order could take the room of an earlier one.
    bool NearlyFull(std::size_t file_size) const
    {
        // With 4 jobs and a file of 10,000 bytes the limit is 2 x 5 x 10,000 = 100,000 bytes free.
        // If the free space is unknown, the disk counts as having room.
        const auto room = FreeBytes(folder_.Shown());
        return room && *room < 2ULL * (options_.jobs + 1ULL) * file_size;
    }

    void Ready(BatchLine& line)
    {
        if (line.retry_alone || line.write_alone) {
            // Nothing else is written from now on; once the lines in progress are done, this one
            // has the disk to itself, as with one worker.
            run_.WaitIdle();
            // A retried line still carries its space error, which Write does not clear; left in
            // place, it would count a successful second try as failed.
            line.error.reset();
            line.retry_alone = line.write_alone = false;
            Write(line, false);
        }
        finished_line_ = static_cast<unsigned long long>(line.line);
        if (line.error) {
            progress_.Clear();
            // The line number is added only here. The JSON output has a field for it and uses the
            // message without the prefix.
            PrintError(Failure{msg::LineError(line.line, line.error->message), line.error->subject,
                               line.error->problem});
            ++failed_;
        } else if (line.skipped) {
            ++skipped_;
        } else {
            ++written_;
        }
        // The line has been counted by now, so the summary stays right for lines finished after
        // standard output failed; they are just no longer printed.
        if (output_failed_)
            return;
        try {
            // JSON covers failed and skipped lines too. A plain dry run lists only the files it
            // would write, and a plain real run prints nothing here.
            if (options_.json)
                WriteOut(JsonLine(line));
            else if (options_.dry_run && !line.error && !line.skipped)
                WriteOut(line.path + "\n");
        } catch (const Exception& error) {
            if (InterruptingSignal() != 0)
                return;  // a closed pipe while SIGPIPE is caught: an interruption, said at the end
            // Makes Stopping true, which ends Feed's loop, and in End makes the exit status a
            // failure.
            output_failed_ = true;
            progress_.Clear();
            PrintError(Failure::From(error));
            run_.Stop();
        }
    }

    void Tick()
    {
        // Passes an interruption on to the run from here too, not only from Feed's loop.
        if (Stopping())
            run_.Stop();
        if (options_.dry_run || reader_ == nullptr)
            return;
        const InputProgress input{reader_->LinesSeen(), reader_->BytesRead(), input_size_,
                                  reader_->Ended()};
        // Skipped and failed lines count as dealt with, so the progress moves on for them as well.
        progress_.Update(written_ + skipped_ + failed_, RunShare(input, finished_line_));
    }

    const BatchOptions& options_;
    OutputFolder& folder_;
    unsigned long long input_size_;
    const LineReader* reader_ = nullptr;  // of the run being fed
    unsigned long long finished_line_ = 0;  // the line handed on last: every line before is done
    std::string_view extension_;  // of the files the run writes, unless a name has its own
    ProgressLine progress_;
    // Sized once, so that references to its lines stay valid while they are worked on. It is
    // declared before run_ and therefore destroyed after it.
    std::vector<BatchLine> lines_;
    OrderedRun run_;
    std::unordered_map<std::string, long long> claimed_;  // resolved name -> line that writes it
    std::size_t written_ = 0;
    std::size_t skipped_ = 0;
    std::size_t failed_ = 0;
    bool output_failed_ = false;
};

}  // namespace

int RunBatch(const ParsedArgs& args)
{
    const BatchOptions options = ReadOptions(args);
    // The input is opened and checked before the folder is created, so an input that cannot be
    // used leaves no new folder behind.
    InputFile input(options.input);
    if (!ReadyForLines(input, options.input))
        return kExitUsage;

    OutputFolder folder(options.folder);
    // A dry run must write nothing, so it does not create the folder either.
    if (!options.dry_run) {
        if (const auto failure = folder.Create()) {
            PrintError(*failure);
            return kExitFailed;
        }
    }
    folder.Resolve();

    // Declared before the reader, whose callback asks for the signal, and kept until End has asked
    // for it too.
    const InterruptionGuard interruptions;
    LineReader reader(input, kMaxLineBytes, [] { return InterruptingSignal() != 0; });
    BatchRun run(options, folder, input.Size());
    run.Feed(reader);
    return run.End(reader.Failure(), options.input);
}

}  // namespace velmora::cli
