// SPDX-License-Identifier: MIT
#include "faces/cli/sheet.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/pictureoptions.h"
#include "engine/labels/sheetlayout.h"
#include "engine/labels/sheetwriter.h"
#include "faces/cli/batch.h"
#include "faces/cli/csvreader.h"
#include "faces/cli/linereader.h"
#include "faces/cli/messages.h"
#include "faces/cli/output.h"
#include "faces/cli/templatesource.h"
#include "system/console.h"
#include "system/filesaver.h"
#include "system/input.h"
#include "system/interruption.h"

namespace velmora::cli {
namespace {

// Declares two commands and runs them: one turns CSV lines into a PDF of labels, the other lists
// label templates. For a sheet, the options, the template and the layout are settled before input
// and output are opened. SheetRun then takes three numbers from each good line and hands them to
// the writer, whose bytes go through SheetOutput to a file or standard output. Commit comes last
// and puts a saved file in place; an error or a signal before it skips it. Bad lines are reported
// and counted, and that count decides whether the sheet is finished and what the exit status is.
constexpr OptionSyntax kStartOption{
    '\0', "start", "N", "", "première étiquette libre de la première feuille, comptée ligne par "
    "ligne depuis le haut à gauche", {1, static_cast<int>(kMaxLabelsPerSheet)}};
constexpr OptionSyntax kSheetDpiOption{
    '\0', "dpi", "D", "", "résolution de l'imprimante en points par pouce (par défaut "
    "@SHEET_DPI@)", {1, kMaxDpi}, {},
    "Chaque pixel du code devient un carré d'un nombre entier de points de l'imprimante\\ : la "
    "plus grande taille qui tient dans l'étiquette avec une marge de @QUIET_ZONE@ mm."};
constexpr OptionSyntax kOffsetOption{
    '\0', "offset", "X,Y", "",
    "décale toute la feuille de X mm vers la droite et Y mm vers le bas (au plus @MAX_OFFSET@ mm), "
    "pour corriger le décalage d'une imprimante"};

// ReadSheetArgs hands the same start and dpi objects to Number(), so the syntax shown and the
// value read share one definition.
constexpr std::array kSheetOptions{
    OptionSyntax{'o', "output", "FICHIER", msg::kExpectsFileName,
                 "fichier PDF à écrire (par défaut @SHEET_FILE@ ; « - » : la sortie standard)"},
    OptionSyntax{'\0', "template", "MODÈLE", "un nom de modèle ou de fichier",
                 "modèle d'étiquettes, par son nom ou un fichier .xml (FICHIER#NOM pour l'un de "
                 "ses modèles) ; par défaut « @DEFAULT_TEMPLATE@ »",
                 {}, {},
                 "Les modèles sont ceux de velmora-cli templates."},
    kStartOption,
    kOffsetOption,
    kSheetDpiOption,
    OptionSyntax{'\0', "text", "", "", "écrit les trois nombres sous chaque code"},
    OptionSyntax{'\0', "border", "", "", "trace le contour des étiquettes, pour un essai"},
    OptionSyntax{'\0', "skip-errors", "", "",
                 "écrit la planche malgré les lignes en erreur, sans elles"},
};

constexpr std::array kTemplatesOptions{
    OptionSyntax{'\0', "all", "", "",
                 "montre aussi les modèles refusés et pourquoi, et les fichiers illisibles"},
};

}  // namespace

const CommandSyntax kSheetCommand{
    "sheet",
    "[-o FICHIER.pdf] [--template MODÈLE] [--start N] [--offset X,Y] [--dpi D] [--text] "
    "[--border] [--skip-errors] [FICHIER | -]",
    "Écrit un fichier PDF de planches d'étiquettes, un code par ligne d'un fichier CSV (l'entrée "
    "standard pour « - » ou sans fichier), lignes lues comme par batch : GAUCHE, MILIEU, DROITE "
    "et un NOM facultatif, qui n'est pas imprimé. Chaque code est centré dans son étiquette, "
    "chaque pixel imprimé en un carré de points entiers de l'imprimante, sans lissage : imprimez "
    "le fichier à 100 % (« taille réelle »), jamais ajusté à la page. Une ligne en erreur est "
    "signalée avec son numéro et aucune planche n'est écrite, sauf avec --skip-errors. Le "
    "fichier n'apparaît qu'une fois complet ; un ancien fichier du même nom est gardé si "
    "l'écriture échoue.\n\n"
    "Exemples :\n"
    "  velmora-cli sheet -o etiquettes.pdf liste.csv\n"
    "  velmora-cli sheet --template \"Avery L7160\" --start 5 --text liste.csv",
    kSheetOptions, false, "une planche d'étiquettes PDF d'un fichier CSV."};

const CommandSyntax kTemplatesCommand{
    "templates", "[--all] [TEXTE]",
    "Liste les modèles d'étiquettes dont le nom ou la description contient TEXTE (tous sans "
    "TEXTE) : nom, étiquettes par feuille, taille des étiquettes et de la page. Les modèles "
    "viennent de Velmora (@BUILTIN_TEMPLATES@), puis des fichiers de modèles gLabels : @TEMPLATE_FOLDERS@.",
    kTemplatesOptions, false, "liste les modèles d'étiquettes."};

namespace {

// The defaults stand for options not given; "-" means the standard stream for both input and
// output. SheetRun keeps a reference to this object, which must outlive it.
struct SheetArgs {
    std::string output = std::string(kDefaultSheetFile);
    std::string template_name = std::string(kDefaultTemplateName);
    std::string input = "-";
    SheetOptions sheet;
    bool border = false;
    bool skip_errors = false;
};

// "X,Y" in millimetres, each within the offset's limit.
std::optional<std::array<double, 2>> ParseOffset(std::string_view text)
{
    std::array<double, 2> values{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < 2; ++i) {
        // from_chars accepts a minus sign but no plus, so a plus is skipped by hand.
        if (at < end && *at == '+')
            ++at;
        // The fixed format takes no exponent: "1e2,0" stops at the "e" and then fails the comma
        // test. The decimal mark is a point, the comma being the separator.
        const auto [next, error] = std::from_chars(at, end, values[i], std::chars_format::fixed);
        // The comparison is negated so that "nan", which from_chars reads, is refused too: no
        // comparison with it is true.
        if (error != std::errc() || !(std::abs(values[i]) <= kMaxOffsetMm))
            return std::nullopt;
        at = next;
        // "1.5,-2" gives 1.5 and -2; "1.5" alone and "1.5;2" give nothing.
        if (i == 0) {
            if (at == end || *at != ',')
                return std::nullopt;
            ++at;
        }
    }
    // Anything after the second number, such as the unit in "1,2mm", refuses the whole value.
    if (at != end)
        return std::nullopt;
    return values;
}

// Throws UsageError for a wrong offset or a second operand, before any file is opened. Options not
// given leave the defaults of SheetArgs.
SheetArgs ReadSheetArgs(const ParsedArgs& args)
{
    SheetArgs options;
    if (const std::string* output = args.Value("output"))
        options.output = *output;
    if (const std::string* name = args.Value("template"))
        options.template_name = *name;
    options.sheet.start = args.Number(kStartOption, 1);
    options.sheet.dpi = args.Number(kSheetDpiOption, kDefaultSheetDpi);
    if (const std::string* offset = args.Value("offset")) {
        const auto values = ParseOffset(*offset);
        if (!values)
            throw UsageError(OptionValueWrong(args.Spelling("offset"),
                                              msg::OffsetExpected(kMaxOffsetMm), *offset));
        options.sheet.offset_x_mm = (*values)[0];
        options.sheet.offset_y_mm = (*values)[1];
    }
    options.sheet.text = args.Has("text");
    options.border = args.Has("border");
    options.skip_errors = args.Has("skip-errors");
    if (args.operands.size() > 1)
        throw UsageError(std::string(msg::kOneInputOnly));
    if (!args.operands.empty())
        options.input = args.operands.front();
    return options;
}

// Where the document goes: a file saved safely, or standard output.
class SheetOutput : public ByteSink {
public:
    // With "-" no FileSaver is made, and the empty saver_ is what tells the other methods to use
    // standard output.
    explicit SheetOutput(const std::string& name)
    {
        if (name != "-")
            saver_.emplace(name);
    }
    void Write(std::string_view bytes) override
    {
        if (saver_)
            saver_->Write(bytes);
        else
            WriteOut(bytes);
    }
    // Whether the bytes reach their reader as they are written, beyond taking back.
    bool InPlace() const noexcept { return !saver_ || saver_->WritesInPlace(); }
    // Call it after the last Write(); standard output has nothing to put in place.
    void Commit()
    {
        if (saver_)
            saver_->Commit();
    }

private:
    std::optional<FileSaver> saver_;
};

using Numbers = std::array<std::int32_t, 3>;

// The numbers of a line, or why it has none.
std::optional<Failure> ReadLine(const CsvRecord& record, Numbers& numbers)
{
    // The record's own error comes first: a line too long carries 0 fields and would otherwise be
    // reported for its field count.
    if (!record.error.empty())
        return Failure{record.error, {}, Reason::kNone};
    // Three numbers and an optional name; the name is accepted but not looked at.
    if (record.field_count < 3 || record.field_count > 4)
        return Failure{msg::FieldCount(record.field_count), {}, Reason::kNone};
    try {
        numbers = ParseBoxNumbers(record.fields[0], record.fields[1], record.fields[2]);
    } catch (const ConversionError& error) {
        return Failure::From(error);
    }
    return std::nullopt;
}

// The template a --template value names; an unknown one is said with the closest names.
std::optional<LabelTemplate> FindTemplate(const std::string& value)
{
    TemplateSource source;
    try {
        return source.Find(value);
    } catch (const UnknownTemplateError& error) {
        PrintError(Failure::From(error));
        if (!error.Closest().empty())
            PrintNote(msg::ClosestTemplates(error.Closest()));
        WriteTextTo(kStandardError, std::string(msg::kTryTemplates) + "\n");
    } catch (const TemplateError&) {
        // Rethrown ahead of the handler for Exception, so a refused template leaves RunSheet as an
        // exception instead of ending with kExitUsage, as a file that cannot be read does.
        throw;
    } catch (const Exception& error) {
        PrintError(Failure::From(error));  // a file that cannot be read
    }
    return std::nullopt;
}

// Carries one run from the lines to the finished document. Call Read() first, then Finish() only
// if the sheet is wanted; without Finish() nothing is committed. The options and the output are
// held by reference and must outlive the run.
class SheetRun {
public:
    // Lines are checked before writing when two things hold: a bad line must cancel the sheet, and
    // bytes once out cannot be called back. So "-o -" sets check_first_, while "-o -
    // --skip-errors" does not, since there no bad line cancels anything.
    SheetRun(const SheetArgs& options, const SheetLayout& layout, SheetOutput& output)
        : options_(options), output_(output),
          writer_(output, layout, SheetStyle{.border = options.border}),
          check_first_(!options.skip_errors && output.InPlace())
    {
    }

    // Reads every line; writes the labels of the good ones while no line failed (all of them with
    // --skip-errors), or keeps them when the output cannot be taken back.
    void Read(LineReader& reader)
    {
        CsvLineReader csv;
        std::string text;
        long long number = 0;
        // A signal ends the loop between two lines as the end of the input does; RunSheet tells
        // the two apart afterwards.
        while (InterruptingSignal() == 0) {
            const LineReader::Result result = reader.Next(text);
            if (result == LineReader::Result::kEnd)
                break;
            // Counted before any line is skipped, so that messages give the line's true place in
            // the input.
            ++number;
            // A line too long becomes a record with an error, so that it takes the same path
            // through ReadLine as other bad lines.
            const std::optional<CsvRecord> record =
                result == LineReader::Result::kTooLong
                    ? CsvRecord{number, {}, 0, std::string(msg::kLineTooLong)}
                    : csv.Read(text, number);
            // A line that yields no record is neither a label nor an error, but keeps its number.
            if (!record)
                continue;
            Numbers numbers{};
            if (const auto failure = ReadLine(*record, numbers)) {
                // Only the message gains the line number; subject and problem pass on unchanged.
                PrintError(Failure{msg::LineError(number, failure->message), failure->subject,
                                   failure->problem});
                ++failed_;
            } else if (check_first_) {
                // Memory grows with the input here, by one set of three numbers per good line.
                kept_.push_back(numbers);
            } else if (failed_ == 0 || options_.skip_errors) {
                writer_.Add(numbers);
            }
        }
    }

    // Writes the kept labels and the end of the document, and puts the file in place.
    void Finish()
    {
        // kept_ is empty unless check_first_ is set; otherwise Read() has already added the
        // labels.
        for (const Numbers& numbers : kept_) {
            // Returns before the commit; RunSheet sees the signal again and reports the
            // interruption.
            if (InterruptingSignal() != 0)
                return;
            writer_.Add(numbers);
        }
        // The writer's end of the document must go out before Commit(), or the file put in place
        // would lack it.
        writer_.Finish();
        output_.Commit();
    }

    std::size_t Failed() const noexcept { return failed_; }
    const SheetWriter& Writer() const noexcept { return writer_; }

private:
    const SheetArgs& options_;
    SheetOutput& output_;
    SheetWriter writer_;
    bool check_first_;
    std::vector<Numbers> kept_;
    std::size_t failed_ = 0;
};

// The note goes out before EndBySignal, which ends the run by the signal.
int Interrupted()
{
    PrintNote(msg::kSheetInterrupted);
    return EndBySignal(InterruptingSignal());
}

}  // namespace

int RunSheet(const ParsedArgs& args)
{
    const SheetArgs options = ReadSheetArgs(args);
    const std::optional<LabelTemplate> label = FindTemplate(options.template_name);
    if (!label)
        return kExitUsage;
    // The layout is computed before the input is opened, so a template that does not suit fails
    // without a line being read.
    const SheetLayout layout(*label, options.sheet);

    InputFile input(options.input);
    // Tested before the output is made, so an unusable input starts no file.
    if (!ReadyForLines(input, options.input))
        return kExitUsage;

    // Declared before run, which refers to it. Each return without Commit() drops the saver with
    // the document not put in place.
    SheetOutput output(options.output);
    // From here a signal is noted and asked for through InterruptingSignal() instead of killing
    // the process, so the destructors still run.
    const InterruptionGuard interruptions;
    LineReader reader(input, kMaxLineBytes, [] { return InterruptingSignal() != 0; });
    SheetRun run(options, layout, output);
    try {
        run.Read(reader);
        // Asked first, because a signal cuts the reading short and the tests below would judge
        // only part of the input.
        if (InterruptingSignal() != 0)
            return Interrupted();
        // Read() returns the same way after a read failure as at the end of the input; without
        // this test a cut-off list would pass for a whole one.
        if (reader.Failure() != Reason::kNone) {
            PrintError(Failure{msg::CannotReadInput(options.input), options.input,
                               reader.Failure()});
            return kExitUsage;
        }
        // With --skip-errors the run goes on to Finish() whatever the count.
        if (run.Failed() > 0 && !options.skip_errors) {
            PrintNote(msg::NoSheetWritten(run.Failed()));
            return kExitFailed;
        }
        run.Finish();
    } catch (const Exception&) {
        if (InterruptingSignal() != 0)
            return Interrupted();  // a closed pipe while SIGPIPE is caught
        throw;
    }
    // Finish() returns quietly on a signal, so this test keeps the summary from announcing a sheet
    // that was not completed.
    if (InterruptingSignal() != 0)
        return Interrupted();
    PrintNote(msg::SheetSummary(run.Writer().Labels(), run.Writer().Pages(), layout.Template().Name(),
                                options.output == "-" ? std::string(msg::kStandardOutput)
                                                      : options.output,
                                run.Failed()));
    // With --skip-errors the sheet is written, yet lines left out still give kExitFailed, so a
    // script can notice them.
    return run.Failed() > 0 ? kExitFailed : kExitOk;
}

int RunTemplates(const ParsedArgs& args)
{
    std::string filter;
    // Words are joined by one space: templates Avery L7160 searches for "Avery L7160" without
    // quotes.
    for (const std::string& word : args.operands)
        filter += (filter.empty() ? "" : " ") + word;
    const bool all = args.Has("all");
    TemplateSource source;
    std::string lines;
    std::size_t usable = 0, refused = 0;
    for (const TemplateCatalogue::Listing& entry : source.List(filter)) {
        if (entry.refusal.empty()) {
            ++usable;
            lines += msg::TemplateLine(entry.name, entry.labels,
                                       MillimetresFromPoints(entry.label_width),
                                       MillimetresFromPoints(entry.label_height),
                                       MillimetresFromPoints(entry.page_width),
                                       MillimetresFromPoints(entry.page_height)) + "\n";
        } else {
            // Counted even without --all, since the closing count takes both numbers.
            ++refused;
            if (all)
                lines += msg::RefusedTemplateLine(entry.name, entry.refusal) + "\n";
        }
    }
    WriteOut(lines);
    // Must follow List(), which reads the folders and so fills the problems.
    if (all)
        for (const Failure& problem : source.Problems())
            PrintError(problem);
    // Refused templates count as matches, so kExitFailed means that nothing at all matched the
    // filter.
    if (usable + refused == 0) {
        PrintNote(msg::NoTemplateMatches(filter));
        return kExitFailed;
    }
    PrintNote(msg::TemplateCount(usable, refused, all));
    return kExitOk;
}

}  // namespace velmora::cli
