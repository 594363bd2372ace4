// SPDX-License-Identifier: MIT
#include "faces/cli/commands.h"

#include <array>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/barcode/failure.h"
#include "faces/cli/messages.h"
#include "engine/barcode/numberentry.h"
#include "faces/cli/batch.h"
#include "faces/cli/decode.h"
#include "faces/cli/help.h"
#include "faces/cli/output.h"
#include "faces/cli/pictureargs.h"
#include "faces/cli/sheet.h"
#include "engine/codec/pictureformat.h"
#include "system/console.h"
#include "system/filesaver.h"
#include "velmora/version.h"

namespace velmora::cli {
namespace {

// Turns the command line into one call of a command function and an exit status. Dispatch looks
// the first argument up in kCommands, RunCommand parses the rest against that command's syntax,
// and the function found there receives the result. Errors travel as exceptions: a UsageError
// raised by a command is caught in Dispatch, where the command's name is known, and the others are
// turned into messages in Run. The kCommands table also supplies the list returned by Commands, so
// dispatch and help share one source.
constexpr CommandSyntax kPatternCommand{
    "pattern", "[--] GAUCHE MILIEU DROITE",
    "Écrit les 25 valeurs des barres du code-barres, séparées par des espaces.\n\n@NUMBERS_HELP@",
    {}, true,
    "écrit les 25 valeurs des barres, séparées par des espaces."};

constexpr std::array kDrawOptions{
    OptionSyntax{'o', "output", "FICHIER", msg::kExpectsFileName,
                 "fichier à écrire (par défaut velmora.bmp, .png… ; « - » : la sortie standard)"},
    kFormatOption,
    kScaleOption,
    kDpiOption,
};

constexpr CommandSyntax kDrawCommand{
    "draw", "[-o FICHIER] [--format F] [--scale N] [--dpi D] [--] GAUCHE MILIEU DROITE",
    "Enregistre l'image du code-barres, @PICTURE@ pixels, en fichier @WRITTEN@. Un fichier "
    "existant est remplacé sans jamais être perdu : il garde son contenu si l'écriture échoue.\n\n"
    "@NUMBERS_HELP@\n\n"
    "Exemples :\n"
    "  velmora-cli draw --scale 4 --dpi 300 -o etiquette.png 1 2 3  (à imprimer)\n"
    "  velmora-cli draw -o code.svg 1 2 3                          (pour un document)",
    kDrawOptions, true, "enregistre l'image du code-barres en fichier @WRITTEN@."};

constexpr OptionSyntax kVersionOption{'\0', "version", "", "", "affiche le nom et la version"};
constexpr std::array kProgramOptions{kVersionOption};

// The syntax is held by reference, so it must name an object that lives as long as the program.
// Binding the reference does not read the object, so syntaxes defined in other source files need
// no initialization order.
struct Command {
    const CommandSyntax& syntax;
    int (*run)(const ParsedArgs&);
};

// Returns views into args, not copies: they are valid only while args lives.
std::array<std::string_view, 3> ThreeTexts(const ParsedArgs& args)
{
    if (args.operands.size() != 3)
        throw UsageError(msg::ThreeTextsExpected(args.operands.size()));
    return {args.operands[0], args.operands[1], args.operands[2]};
}

int RunPattern(const ParsedArgs& args)
{
    const auto [left, middle, right] = ThreeTexts(args);
    const BarPattern pattern = BuildBarPattern(left, middle, right);
    std::string line;
    // The line is empty only before the first value, so each later value gets one space before it
    // and none trails at the end.
    for (std::int32_t value : pattern) {
        if (!line.empty())
            line += ' ';
        line += std::to_string(value);
    }
    WriteOut(line + "\n");
    return kExitOk;
}

int RunDraw(const ParsedArgs& args)
{
    const auto [left, middle, right] = ThreeTexts(args);
    // Options are read before the numbers, so when both are wrong the option's error is the one
    // reported.
    PictureArgs picture = ReadPictureArgs(args);
    const std::array<std::int32_t, 3> numbers = ParseBoxNumbers(left, middle, right);
    picture.options.title = PictureTitle(numbers);
    const std::string* output = args.Value("output");
    const bool to_stdout = output && *output == "-";
    // With no output name, or with "-", an empty name is passed: there is no extension to take a
    // format from.
    const PictureFormat format = FormatFor(picture, output && !to_stdout ? *output : "");
    // The picture is encoded whole in memory before any output is touched, so a failed encoding
    // leaves an existing file as it was.
    const std::vector<std::uint8_t> file =
        EncodePicture(CodeNumbers(numbers[0], numbers[1], numbers[2]), format, picture.options);
    if (to_stdout) {
        WriteOut(file);
    } else {
        // The default name follows the chosen format: PNG gives "velmora.png".
        SaveBytes(output ? *output : "velmora" + std::string(FormatExtension(format)), file);
    }
    return kExitOk;
}

// The order here is the order Commands returns. An entry added here is both runnable and listed.
const std::array kCommands{
    Command{kPatternCommand, RunPattern},
    Command{kDrawCommand, RunDraw},
    Command{kBatchCommand, RunBatch},
    Command{kDecodeCommand, RunDecode},
    Command{kSheetCommand, RunSheet},
    Command{kTemplatesCommand, RunTemplates},
};

int UsageFailure(const std::string& problem, std::string_view command)
{
    PrintNote(problem);
    WriteTextTo(kStandardError, (command.empty() ? std::string(msg::kTryHelp)
                                                : msg::TryCommandHelp(command)) +
                                   "\n");
    return kExitUsage;
}

int RunCommand(const Command& command, Args rest)
{
    const ParsedArgs args = ParseArgs(command.syntax, rest);
    // Help is answered before the command runs, so "draw --help" works without the three numbers,
    // whose count is checked only in ThreeTexts.
    if (args.Has("help")) {
        WriteOut(CommandHelp(command.syntax));
        return kExitOk;
    }
    return command.run(args);
}

int Dispatch(Args all)
{
    // Element 0 is the program's name, so fewer than two elements means no command was given.
    if (all.size() < 2)
        throw UsageError(std::string(msg::kMissingCommand));
    const std::string_view first = all[1];
    for (const Command& command : kCommands) {
        if (first != command.syntax.name)
            continue;
        // Only wrong use is caught here, to point at this command's own help. Engine and memory
        // failures pass through to Run.
        try {
            return RunCommand(command, all.subspan(2));
        } catch (const UsageError& error) {
            return UsageFailure(error.what(), command.syntax.name);
        }
    }
    if (!first.starts_with("-"))
        throw UsageError(msg::UnknownCommand(first));
    // The program's own options, before any command: the first one given decides.
    const ParsedArgs args = ParseArgs(kProgramSyntax, all.subspan(1));
    // An argument can begin with "-" and still give no option; it is then reported as unknown.
    if (args.given.empty())
        throw UsageError(UnknownOption(first));
    if (args.given.front().long_name == kVersionOption.long_name) {
        WriteOut(versionText("velmora-cli"));
        return kExitOk;
    }
    WriteOut(GeneralHelp());
    return kExitOk;
}

}  // namespace

const CommandSyntax kProgramSyntax{"", "", "", kProgramOptions, false};

std::span<const CommandSyntax* const> Commands()
{
    // Built once, on the first call. Being static, the array outlives the span returned, and its
    // pointers lead to the syntaxes kCommands refers to.
    static const std::array syntaxes = [] {
        std::array<const CommandSyntax*, kCommands.size()> list{};
        for (std::size_t i = 0; i < kCommands.size(); ++i)
            list[i] = &kCommands[i].syntax;
        return list;
    }();
    return syntaxes;
}

int Run(int argc, char** argv)
{
    const Args all(argv, static_cast<std::size_t>(argc));
    try {
        return Dispatch(all);
    } catch (const UsageError& error) {
        return UsageFailure(error.what(), {});
    } catch (const Exception& error) {
        PrintError(Failure::From(error));
    } catch (const std::bad_alloc&) {
        PrintError(Text(Reason::kOutOfMemory));
    }
    return kExitFailed;
}

}  // namespace velmora::cli
