// SPDX-License-Identifier: MIT
// The command-line parser: values attached or apart, bundles, "--", negative numbers as operands,
// long-option prefixes, and the exact text of every wrong use.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "faces/cli/help.h"
#include "faces/common/options.h"

namespace velmora::cli {
namespace {

// Feeds short argument lists to ParseArgs and compares one flattened string, so that values, their
// order, operands and error texts are checked by a single equality. The three command descriptions
// share this option table and differ chiefly in what becomes of an argument that starts with a
// dash but is no option. A ParseCase row goes through the parameterized test, which turns either
// the parsed result or the UsageError into text. The last two tests compare the help built from
// such a table, first whole, then with lines folded at chosen widths.
constexpr std::array kOptions{
    OptionSyntax{'o', "output", "FICHIER", "un nom de fichier", ""},
    OptionSyntax{'d', "dir", "DOSSIER", "un nom de dossier", ""},
    OptionSyntax{'n', "no-clobber", "", "", ""},
    OptionSyntax{'\0', "dry-run", "", "", ""},
    OptionSyntax{'\0', "force", "", "", ""},
};
// The closing true makes "-5" or "-12" an operand, as the negativeNumbers row expects. It covers
// numbers alone: "-abc" is still refused as unknown option -a.
constexpr CommandSyntax kNumbers{"draw", "", "", kOptions, true};
// With false and no file predicate, "-5" is looked up as an option and refused.
constexpr CommandSyntax kFiles{"batch", "", "", kOptions, false};
// Operands that are files to read, of which these exist.
constexpr CommandSyntax kReads{"decode", "", "", kOptions, false, "",
                               [](std::string_view name) {
                                   // Three of these names clash on purpose with what the parser
                                   // itself understands: the flag -n, the prefix of --dry-run and
                                   // the end-of-options mark. They show that an option wins over a
                                   // file of the same name; only "-x.bmp" becomes an operand. The
                                   // rows also expect "-5" and "-200_256_5.bmp" as operands
                                   // although this answers false for both.
                                   return name == "-x.bmp" || name == "-n" || name == "--dr" ||
                                          name == "--";
                               }};

struct ParseCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    // Points at one of the constants above, which live as long as the program.
    const CommandSyntax* command;
    // The arguments alone, without a program name in front.
    std::vector<std::string> args;
    std::string seen;  // "option=value" for each option in order, then "| operands"; or the error
};

// Options are shown by their long name whichever spelling was given, repeats included, and a flag
// shows an empty value: "-nhdout" becomes "no-clobber= help= dir=out |".
std::string Describe(const ParsedArgs& parsed)
{
    std::string text;
    for (const auto& given : parsed.given)
        text += std::string(given.long_name) + "=" + given.value + " ";
    // Written even when no operand follows, so that "dir=a dir=b |" tells options from operands
    // without doubt.
    text += "|";
    for (const auto& operand : parsed.operands)
        text += " " + operand;
    return text;
}

class ParseArgsCase : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseArgsCase, ReadsOptionsAndOperandsOrNamesTheProblem)
{
    std::vector<char*> argv;
    // A copy, because Args wants writable char pointers like those of main while GetParam() is
    // const. It must not grow once the pointers are taken, and it has to outlive the parsing.
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    std::string seen;
    try {
        seen = Describe(ParseArgs(*GetParam().command, Args(argv.data(), argv.size())));
    } catch (const UsageError& error) {
        // The prefix keeps a refused command line apart from a parsed one, so one comparison
        // serves both kinds of row.
        seen = std::string("erreur : ") + error.what();
    }
    EXPECT_EQ(seen, GetParam().seen);
}

// The table holds both "dir" and "dry-run", so "--d" is ambiguous while "--dr" settles on one. In
// "-nhdout" the first two letters take no value and d takes the rest, "out". The help option is
// known although kOptions does not list it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseArgsCase,
    ::testing::Values(
        ParseCase{"separateValue", &kNumbers, {"-o", "x.bmp", "1", "2", "3"}, "output=x.bmp | 1 2 3"},
        ParseCase{"attachedValue", &kNumbers, {"-ox.bmp", "1"}, "output=x.bmp | 1"},
        ParseCase{"longEquals", &kNumbers, {"--output=x", "1"}, "output=x | 1"},
        ParseCase{"longSeparate", &kNumbers, {"1", "--output", "x"}, "output=x | 1"},
        ParseCase{"longPrefix", &kFiles, {"--dr", "--fo", "--no"}, "dry-run= force= no-clobber= |"},
        ParseCase{"lastValueWins", &kFiles, {"-da", "-d", "b"}, "dir=a dir=b |"},
        ParseCase{"bundle", &kFiles, {"-nhdout"}, "no-clobber= help= dir=out |"},
        ParseCase{"negativeNumbers", &kNumbers, {"-5", "-0", "-12"}, "| -5 -0 -12"},
        ParseCase{"negativeAfterDashes", &kNumbers, {"--", "-5", "-o", "--"}, "| -5 -o --"},
        ParseCase{"dashAlone", &kFiles, {"-"}, "| -"},
        ParseCase{"valueStartingWithDash", &kNumbers, {"-o", "-", "-1"}, "output=- | -1"},
        ParseCase{"negativeIsAnOptionForFiles", &kFiles, {"-5"}, "erreur : option inconnue : -5"},
        ParseCase{"fileNamedWithANegativeNumber", &kReads, {"-200_256_5.bmp", "-5"},
                  "| -200_256_5.bmp -5"},
        ParseCase{"existingFileThatIsNoOption", &kReads, {"-x.bmp", "-n"}, "no-clobber= | -x.bmp"},
        ParseCase{"optionsWinOverFilesOfTheirName", &kReads, {"--dr", "--", "-n"},
                  "dry-run= | -n"},
        ParseCase{"missingFileThatIsNoOption", &kReads, {"-y.bmp"}, "erreur : option inconnue : -y"},
        ParseCase{"unknownLong", &kNumbers, {"--foo", "1", "2"}, "erreur : option inconnue : --foo"},
        ParseCase{"unknownLongWithValue", &kNumbers, {"--foo=1"}, "erreur : option inconnue : --foo"},
        ParseCase{"unknownShort", &kFiles, {"-x"}, "erreur : option inconnue : -x"},
        ParseCase{"unknownInBundle", &kFiles, {"-nx"}, "erreur : option inconnue : -x"},
        ParseCase{"textIsNoNumber", &kNumbers, {"-abc"}, "erreur : option inconnue : -a"},
        ParseCase{"ambiguous", &kFiles, {"--d"}, "erreur : option ambiguë : --d (--dir, --dry-run)"},
        ParseCase{"missingShortValue", &kNumbers, {"1", "2", "3", "-o"},
                  "erreur : l'option -o attend un nom de fichier"},
        ParseCase{"missingLongValue", &kFiles, {"--dir"},
                  "erreur : l'option --dir attend un nom de dossier"},
        ParseCase{"emptyValue", &kNumbers, {"-o", "", "1"},
                  "erreur : l'option -o attend un nom de fichier, pas un texte vide"},
        ParseCase{"emptyLongValue", &kFiles, {"--dir="},
                  "erreur : l'option --dir attend un nom de dossier, pas un texte vide"},
        ParseCase{"valueForAFlag", &kFiles, {"--force=oui"},
                  "erreur : l'option --force ne prend pas de valeur"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The -h line at the end comes from CommandHelp, not from the table. An option without a short
// letter is indented so that the long names line up.
TEST(CommandHelp, ListsEveryOptionOfTheTableAndHelp)
{
    static constexpr std::array options{
        OptionSyntax{'o', "output", "FICHIER", "", "fichier à écrire"},
        OptionSyntax{'\0', "json", "", "", "un objet JSON"}};
    static constexpr CommandSyntax command{"draw", "[-o FICHIER] TEXTES", "Dessine.\n", options,
                                           true};
    EXPECT_EQ(CommandHelp(command),
              "Usage : velmora-cli draw [-o FICHIER] TEXTES\n"
              "\n"
              "Dessine.\n"
              "\n"
              "Options :\n"
              "  -o, --output=FICHIER    fichier à écrire\n"
              "      --json              un objet JSON\n"
              "  -h, --help              affiche cette aide\n");
}

// A usage line goes on under the synopsis's first character, cut between words and never inside
// brackets; an option's help goes on under its first word.
TEST(CommandHelp, KeepsEveryLineWithinTheWidth)
{
    struct Case {
        std::string_view synopsis;
        // Counted in characters of the whole line, the "Usage : x " prefix included.
        std::size_t width;
        const char* lines;
    };
    // The prefix takes 10 characters. At width 20, "[-o F]" ends at 16, and "[--force | -n]" moves
    // down whole even though it then reaches 24. The row with accents is exactly 23 characters but
    // 25 bytes, so counting bytes would fold it.
    for (const Case& c : {
             Case{"[-o F] A B", 80, "Usage : x [-o F] A B\n"},
             Case{"[-o F] [--force | -n] A", 20, "Usage : x [-o F]\n          [--force | -n]\n          A\n"},
             Case{"[--force | -n] A", 16, "Usage : x [--force | -n]\n          A\n"},  // too long alone
             Case{"[-é É] [-o F]", 23, "Usage : x [-é É] [-o F]\n"},  // characters, not bytes
             Case{"[-o F]\n       A", 80, "Usage : x [-o F] A\n"},     // a hand-made break
         }) {
        EXPECT_EQ(UsageLines("Usage : x ", c.synopsis, c.width), c.lines) << c.synopsis;
    }

    // The help text starts after 26 characters and its first line ends at 75. Adding "« - »" would
    // bring it to 81, so those three signs go down together.
    static constexpr std::array options{OptionSyntax{
        'o', "output", "FICHIER", "",
        "fichier à écrire (par défaut velmora.bmp, .png… ; « - » : la sortie standard)"}};
    static constexpr CommandSyntax command{"draw", "[-o FICHIER] A", "Dessine.\n", options, true};
    EXPECT_EQ(CommandHelp(command),
              "Usage : velmora-cli draw [-o FICHIER] A\n"
              "\n"
              "Dessine.\n"
              "\n"
              "Options :\n"
              "  -o, --output=FICHIER    fichier à écrire (par défaut velmora.bmp, .png… ;\n"
              "                          « - » : la sortie standard)\n"
              "  -h, --help              affiche cette aide\n");
}

}  // namespace
}  // namespace velmora::cli
