// SPDX-License-Identifier: MIT
// velmora-cli pattern and draw: outputs, exit statuses and the exact messages scripts rely on.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/barcode/numberentry.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::RunProcess;

// Runs the program with args, which leave out the program path, and waits for its exit code and
// both outputs. The vector is taken by value because the path is inserted at its front.
test::ProcessResult Cli(std::vector<std::string> args, const std::string& cwd = {})
{
    args.insert(args.begin(), VELMORA_CLI_PATH);
    return RunProcess(args, {}, cwd);
}

// The command line after the program path and the whole of standard output, final line feed
// included.
struct PatternCase {
    std::vector<std::string> args;
    const char* out;
};

class CliPattern : public ::testing::TestWithParam<PatternCase> {};

// Standard error must stay empty, so a warning beside the right values is a failure too.
TEST_P(CliPattern, PrintsTheTwentyFiveValues)
{
    const auto result = Cli(GetParam().args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, "");
}

// Each text fills eight places worth 128 down to 1, and a last 0 follows. A negative number gives
// negative places: -5 is -1 at 4 and -1 at 1. The first place takes whatever exceeds the others:
// 256 is 2 × 128, and 2147483647 is 16777215 × 128 + 127. "$FF" is hexadecimal 255. The "--" may
// stand before or between the texts and is not counted as one.
INSTANTIATE_TEST_SUITE_P(
    Args, CliPattern,
    ::testing::Values(
        PatternCase{{"pattern", "1", "2", "3"},
                    "0 0 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 1 0\n"},
        PatternCase{{"pattern", "-5", "256", "$FF"},
                    "0 0 0 0 0 -1 0 -1 2 0 0 0 0 0 0 0 1 1 1 1 1 1 1 1 0\n"},
        PatternCase{{"pattern", "--", "-1", " 7", "2147483647"},
                    "0 0 0 0 0 0 0 -1 0 0 0 0 0 1 1 1 16777215 1 1 1 1 1 1 1 0\n"},
        PatternCase{{"pattern", "0", "--", "0", "0"},
                    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"}));

struct FailureCase {
    std::vector<std::string> args;
    int exit_code;
    const char* err;  // the whole of standard error
};

class CliFailure : public ::testing::TestWithParam<FailureCase> {};

// Standard output must stay empty, so a script reading it never takes a message for a result.
TEST_P(CliFailure, SaysWhyOnStandardErrorOnly)
{
    const auto result = Cli(GetParam().args);
    EXPECT_EQ(result.exit_code, GetParam().exit_code);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, GetParam().err);
}

// Status 1 is for a value or file that cannot be used, status 2 for a wrong command line, which
// adds a line pointing to the help. With several bad texts the message names the rightmost: "abc",
// "", "9x" reports '9x', and "abc", "", "5" reports ''. A space before a number is accepted, one
// after it is not.
INSTANTIATE_TEST_SUITE_P(
    Args, CliFailure,
    ::testing::Values(
        FailureCase{{"pattern", "12 ", "0", "0"}, 1,
                    "velmora-cli: '12 ' n'est pas une valeur entière correcte.\n"},
        FailureCase{{"pattern", "abc", "", "9x"}, 1,
                    "velmora-cli: '9x' n'est pas une valeur entière correcte.\n"},
        FailureCase{{"draw", "-o", "-", "abc", "", "5"}, 1,
                    "velmora-cli: '' n'est pas une valeur entière correcte.\n"},
        FailureCase{{"draw", "-o", "/nonexistent-folder/x.bmp", "1", "2", "3"}, 1,
                    "velmora-cli: Impossible de créer le fichier /nonexistent-folder/x.bmp : "
                    "dossier introuvable.\n"},
        FailureCase{{"draw", "-o/", "1", "2", "3"}, 1,
                    "velmora-cli: Impossible de créer le fichier / : c'est un dossier.\n"},
        FailureCase{{"draw", "-o/proc/version/x.bmp", "1", "2", "3"}, 1,
                    "velmora-cli: Impossible de créer le fichier /proc/version/x.bmp : dossier "
                    "introuvable.\n"},
        FailureCase{{"pattern", "1", "2"}, 2,
                    "velmora-cli: il faut exactement trois textes : GAUCHE MILIEU DROITE (2 donnés)\n"
                    "Essayez « velmora-cli pattern --help ».\n"},
        FailureCase{{"pattern", "1", "2", "3", "4"}, 2,
                    "velmora-cli: il faut exactement trois textes : GAUCHE MILIEU DROITE (4 donnés)\n"
                    "Essayez « velmora-cli pattern --help ».\n"},
        FailureCase{{"pattern", "--foo", "1", "2"}, 2,
                    "velmora-cli: option inconnue : --foo\nEssayez « velmora-cli pattern --help ».\n"},
        FailureCase{{"draw", "1", "2", "3", "-o"}, 2,
                    "velmora-cli: l'option -o attend un nom de fichier\n"
                    "Essayez « velmora-cli draw --help ».\n"},
        FailureCase{{"draw", "--output=", "1", "2", "3"}, 2,
                    "velmora-cli: l'option --output attend un nom de fichier, pas un texte vide\n"
                    "Essayez « velmora-cli draw --help ».\n"},
        FailureCase{{"paint", "1", "2", "3"}, 2,
                    "velmora-cli: commande inconnue : paint\nEssayez « velmora-cli --help ».\n"},
        FailureCase{{"--vite"}, 2,
                    "velmora-cli: option inconnue : --vite\nEssayez « velmora-cli --help ».\n"},
        FailureCase{{}, 2, "velmora-cli: commande manquante\nEssayez « velmora-cli --help ».\n"}));

TEST(Cli, HelpAndVersionGoToStandardOutput)
{
    struct Case {
        std::vector<std::string> args;
        const char* starts;
    };
    // Help is given even when the other arguments are incomplete, as in "draw 1 -h", and a long
    // option may be shortened, as in "--he".
    for (const Case& c : std::vector<Case>{
             {{"--help"}, "Usage :\n  velmora-cli pattern "},
             {{"-h"}, "Usage :\n  velmora-cli pattern "},
             {{"pattern", "--help"}, "Usage : velmora-cli pattern [--] GAUCHE MILIEU DROITE\n"},
             {{"draw", "1", "-h"}, "Usage : velmora-cli draw [-o FICHIER]"},
             {{"batch", "--he"}, "Usage : velmora-cli batch "},
             {{"decode", "--help"}, "Usage : velmora-cli decode "},
             {{"--version"}, "velmora-cli (Velmora) "}}) {
        const auto result = Cli(c.args);
        EXPECT_EQ(result.exit_code, 0);
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix without scanning the text.
        EXPECT_EQ(result.out.rfind(c.starts, 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
    }
    EXPECT_NE(Cli({"batch", "--help"}).out.find("  -n, --no-clobber "), std::string::npos);
}

// Every help fits an 80-column console: no line longer than 80 characters.
TEST(Cli, HelpLinesFitEightyColumns)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"draw", "--help"}, {"batch", "--help"}, {"decode", "--help"},
             {"pattern", "--help"}, {"sheet", "--help"}, {"templates", "--help"}}) {
        const std::string out = Cli(args).out;
        std::size_t start = 0;
        // Takes one line at a time up to its line feed, then moves start just past it.
        for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = out.substr(start, end - start);
            // Counts characters rather than bytes by skipping UTF-8 continuation bytes, which have
            // the form 10xxxxxx. The two bytes C3 A9 of "é" count as one, so accented French text
            // is not measured too long.
            const auto characters = std::count_if(line.begin(), line.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            });
            EXPECT_LE(characters, 80) << args[0] << " : " << line;
        }
    }
}

// Output that cannot be written: a full device, or a pipe nobody reads any more.
struct OutputCase {
    const char* name;
    std::vector<std::string> args;
};

// Runs one command with its standard output set up to fail, in a temporary folder so that files it
// may create stay out of the source tree.
class CliOutputFailure : public ::testing::TestWithParam<OutputCase> {
protected:
    // Completes a setup in which the caller has chosen only the fate of standard output. The same
    // line of input goes to every command, whether it reads it or not.
    test::ProcessResult Run(test::ProcessSetup setup)
    {
        std::vector<std::string> args = GetParam().args;
        args.insert(args.begin(), VELMORA_CLI_PATH);
        setup.cwd = folder_.Path();
        setup.input = "1,2,3\n";
        return test::RunProcess(args, setup);
    }
    test::TempFolder folder_;
};

TEST_P(CliOutputFailure, IsAFailureWithItsReason)
{
    // On Linux, opening /dev/full works but writing to it fails as on a full disk, so the error
    // appears only when output is written or flushed. A program that did not check this would end
    // with status 0.
    auto result = Run({.stdout_path = "/dev/full"});
    EXPECT_EQ(result.exit_code, 1);
    // The message is searched for, not compared with the whole text, so a command may print other
    // lines around it.
    EXPECT_NE(result.err.find("velmora-cli: Erreur d'écriture dans le flux : disque plein.\n"),
              std::string::npos)
        << result.err;

    // With SIGPIPE ignored, writing to the closed pipe returns an error instead of ending the
    // process, and the program has to report it itself.
    result = Run({.stdout_closed_pipe = true, .ignore_sigpipe = true});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("velmora-cli: Erreur d'écriture dans le flux : tube fermé.\n"),
              std::string::npos)
        << result.err;
}

// Without the signal ignored, the program must end as ordinary Unix tools do when a reader such as
// head stops early: no message, and a status that shows the signal.
TEST_P(CliOutputFailure, EndsQuietlyByDefaultOnAClosedPipe)
{
    const auto result = Run({.stdout_closed_pipe = true});
    // 128 plus the signal number is how shells report a process ended by a signal; SIGPIPE is 13
    // on Linux, which gives 141.
    EXPECT_EQ(result.exit_code, 128 + SIGPIPE);
    EXPECT_EQ(result.err.find("Erreur"), std::string::npos) << result.err;
}

// Both tests above run for each command here, so a new command that writes to standard output
// should be added to this list. The name may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliOutputFailure,
    ::testing::Values(OutputCase{"help", {"--help"}}, OutputCase{"commandHelp", {"draw", "--help"}},
                      OutputCase{"version", {"--version"}},
                      OutputCase{"pattern", {"pattern", "1", "2", "3"}},
                      OutputCase{"drawToOutput", {"draw", "-o", "-", "1", "2", "3"}},
                      OutputCase{"decode", {"decode", VELMORA_TESTDATA_DIR "/picture_1_2_3.bmp"}},
                      OutputCase{"batchJson", {"batch", "--json", "-"}},
                      OutputCase{"batchDryRun", {"batch", "--dry-run"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Texts from outside reach a terminal with control characters escaped and cut after 200
// characters; into a pipe they stay as they are.
TEST(Cli, EscapesAndShortensQuotedTextsOnlyOnATerminal)
{
    // Holds a terminal title sequence, a colour change, the control character U+009B in its two
    // UTF-8 bytes, and 0xFF, which is not valid UTF-8.
    const std::string escape = "\x1b]0;titre\x07\x1b[31m\xc2\x9b\xff";
    const std::string long_text(300, '7');
    // The other two texts are valid, so the message always quotes text. Only standard error is
    // switched to a terminal, since that is where the message goes.
    const auto run = [](const std::string& text, bool terminal) {
        return test::RunProcess({VELMORA_CLI_PATH, "pattern", text, "1", "2"},
                                test::ProcessSetup{.stderr_terminal = terminal})
            .err;
    };
    // U+009B is decoded before it is escaped and appears once as \x9b, not as its two bytes. 0xFF,
    // which cannot be decoded, is escaped as a byte.
    EXPECT_EQ(run(escape, true),
              "velmora-cli: '\\x1b]0;titre\\x07\\x1b[31m\\x9b\\xff' n'est pas une valeur entière "
              "correcte.\n");
    EXPECT_EQ(run(escape, false), "velmora-cli: '" + escape + "' n'est pas une valeur entière correcte.\n");
    // The final "x" makes the text invalid, since digits alone might be refused for another
    // reason. It falls beyond the 200 characters kept, so the ellipsis follows 200 sevens.
    EXPECT_EQ(run(long_text + "x", true),
              "velmora-cli: '" + std::string(200, '7') + "…' n'est pas une valeur entière correcte.\n");
    EXPECT_EQ(run(long_text + "x", false),
              "velmora-cli: '" + long_text + "x' n'est pas une valeur entière correcte.\n");
    // Characters of two, three and four bytes must come through whole: only control characters and
    // invalid bytes are escaped.
    EXPECT_EQ(run("é€𝄞", true), "velmora-cli: 'é€𝄞' n'est pas une valeur entière correcte.\n");
}

TEST(Cli, DrawWritesTheExactPictureToStandardOutput)
{
    const auto result = Cli({"draw", "-o", "-", "1", "2", "3"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The picture contains zero bytes, so it is copied by iterators over the full length and not
    // as a C string.
    const std::vector<std::uint8_t> bytes(result.out.begin(), result.out.end());
    EXPECT_EQ(bytes, test::ExpectedBmpFile(BuildBarPattern("1", "2", "3")));
}

// Each test gets its own folder. dir_ is initialised from folder_, and members are initialised in
// the order they are declared, so folder_ must stay first.
class CliDrawFile : public ::testing::Test {
protected:
    test::TempFolder folder_;
    fs::path dir_{folder_.Path()};
};

TEST_F(CliDrawFile, SavesUnderTheDefaultOrTheGivenName)
{
    // Without -o the picture goes to velmora.bmp in the working directory, which is why the folder
    // is passed as cwd. "--" keeps "-1" from being read as an option.
    auto result = Cli({"draw", "--", "-1", "0", "$80000000"}, dir_.string());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(test::ReadFileBytes((dir_ / "velmora.bmp").string()),
              test::ExpectedBmpFile(BuildBarPattern("-1", "0", "$80000000")));

    // The given name is used as it is: "named.txt" gets no .bmp added and still holds a BMP file.
    result = Cli({"draw", "--output", "named.txt", "255", "255", "255"}, dir_.string());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(test::ReadFileBytes((dir_ / "named.txt").string()),
              test::ExpectedBmpFile(BuildBarPattern("255", "255", "255")));
    EXPECT_EQ(result.out, "");
}

// The texts must be checked before the output file is opened. Opening it for writing first would
// empty the earlier picture even though the command then fails.
TEST_F(CliDrawFile, ARejectedTextLeavesAnExistingFileAlone)
{
    const auto first = Cli({"draw", "-o", "keep.bmp", "1", "2", "3"}, dir_.string());
    ASSERT_EQ(first.exit_code, 0);
    const auto before = test::ReadFileBytes((dir_ / "keep.bmp").string());
    // "3.0" is refused because only whole numbers are accepted, while the first two texts are
    // valid. Drawing therefore fails with the target file already present.
    const auto result = Cli({"draw", "-o", "keep.bmp", "1", "2", "3.0"}, dir_.string());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(test::ReadFileBytes((dir_ / "keep.bmp").string()), before);
}

}  // namespace
}  // namespace velmora
