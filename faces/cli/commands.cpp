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
#include "faces/cli/output.h"
#include "faces/cli/pictureargs.h"
#include "engine/codec/pictureformat.h"
#include "system/console.h"
#include "system/filesaver.h"
#include "velmora/version.h"

namespace velmora::cli {
namespace {

// The reading of the three texts, said in the help of every command that takes them.
#define VELMORA_NUMBERS_HELP                                                               \
    "GAUCHE, MILIEU et DROITE sont les textes des cases « nombre 1 », « nombre 2 » et\n"     \
    "« nombre 3 » de la fenêtre, lus exactement comme elle les lit (espaces compris) :\n"  \
    "entier décimal signé sur 32 bits, ou hexadécimal précédé de $, x, X, 0x ou 0X.\n"    \
    "Un texte qui commence par - (un nombre négatif) n'a pas besoin de « -- ».\n"

constexpr CommandSyntax kPatternCommand{
    "pattern", "[--] GAUCHE MILIEU DROITE",
    "Écrit les 25 valeurs des barres du code-barres, séparées par des espaces.\n\n" VELMORA_NUMBERS_HELP,
    {}, true};

constexpr std::array kDrawOptions{
    OptionSyntax{'o', "output", "FICHIER", msg::kExpectsFileName,
                 "fichier à écrire (par défaut velmora.bmp, .png… ; « - » : la sortie standard)"},
    kFormatOption,
    kScaleOption,
    kDpiOption,
};

constexpr CommandSyntax kDrawCommand{
    "draw", "[-o FICHIER] [--format F] [--scale N] [--dpi D] [--] GAUCHE MILIEU DROITE",
    "Enregistre l'image du code-barres, 280 × 140 pixels, en fichier BMP, PNG, SVG ou PDF.\n"
    "Un fichier existant est remplacé sans jamais être perdu : il garde son contenu si\n"
    "l'écriture échoue.\n\n"
    VELMORA_NUMBERS_HELP
    "\nExemples :\n"
    "  velmora-cli draw --scale 4 --dpi 300 -o etiquette.png 1 2 3   (impression à 300 dpi)\n"
    "  velmora-cli draw -o code.svg 1 2 3                           (SVG pour un document)\n",
    kDrawOptions, true};

// The options of the program itself, besides -h/--help.
constexpr OptionSyntax kVersionOption{'\0', "version", "", "", "affiche le nom et la version"};
constexpr std::array kProgramOptions{kVersionOption};
constexpr CommandSyntax kProgramSyntax{"", "", "", kProgramOptions, false};

struct Command {
    const CommandSyntax& syntax;
    int (*run)(const ParsedArgs&);
};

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
    PictureArgs picture = ReadPictureArgs(args);
    const std::array<std::int32_t, 3> numbers = ParseBoxNumbers(left, middle, right);
    picture.options.title = PictureTitle(numbers);
    const std::string* output = args.Value("output");
    const bool to_stdout = output && *output == "-";
    const PictureFormat format = FormatFor(picture, output && !to_stdout ? *output : "");
    const std::vector<std::uint8_t> file =
        EncodePicture(CodeNumbers(numbers[0], numbers[1], numbers[2]), format, picture.options);
    if (to_stdout) {
        WriteOut(file);
    } else {
        SaveBytes(output ? *output : "velmora" + std::string(FormatExtension(format)), file);
    }
    return kExitOk;
}

const std::array kCommands{
    Command{kPatternCommand, RunPattern},
    Command{kDrawCommand, RunDraw},
    Command{kBatchCommand, RunBatch},
    Command{kDecodeCommand, RunDecode},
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
    if (args.Has("help")) {
        WriteOut(CommandHelp(command.syntax));
        return kExitOk;
    }
    return command.run(args);
}

int Dispatch(Args all)
{
    if (all.size() < 2)
        throw UsageError(std::string(msg::kMissingCommand));
    const std::string_view first = all[1];
    for (const Command& command : kCommands) {
        if (first != command.syntax.name)
            continue;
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

std::string GeneralHelp()
{
    std::string help = "Usage :\n";
    for (const Command& command : kCommands)
        help += "  velmora-cli " + std::string(command.syntax.name) + " " +
                std::string(command.syntax.synopsis) + "\n";
    help +=
        "  velmora-cli --help | --version\n"
        "\n";
    help += VELMORA_NUMBERS_HELP;
    help +=
        "\n"
        "  pattern   écrit les 25 valeurs des barres, séparées par des espaces.\n"
        "  draw      enregistre l'image du code-barres en fichier BMP.\n"
        "  batch     une image par ligne d'un fichier CSV.\n"
        "  decode    lit des fichiers BMP de code-barres et écrit les trois nombres.\n"
        "\n"
        "« velmora-cli COMMANDE --help » décrit une commande et ses options.\n"
        "\n"
        "Code de sortie : 0 réussi, 1 texte refusé, enregistrement ou écriture impossible\n"
        "(batch : une ligne au moins en erreur ; decode : un fichier au moins illisible),\n"
        "2 mauvais usage ou entrée illisible ; 128 + N après le signal N (batch interrompu).\n";
    return help;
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
