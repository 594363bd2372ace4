// velmora-cli pattern and draw: outputs, exit statuses and the exact messages scripts rely on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "barcode/numberentry.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::RunProcess;

test::ProcessResult Cli(std::vector<std::string> args, const std::string& cwd = {})
{
    args.insert(args.begin(), VELMORA_CLI_PATH);
    return RunProcess(args, {}, cwd);
}

struct PatternCase {
    std::vector<std::string> args;
    const char* out;
};

class CliPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(CliPattern, PrintsTheTwentyFiveValues)
{
    const auto result = Cli(GetParam().args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, "");
}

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
    const char* err;  // exact standard error, or its first line for usage errors
};

class CliFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CliFailure, SaysWhyOnStandardErrorOnly)
{
    const auto result = Cli(GetParam().args);
    EXPECT_EQ(result.exit_code, GetParam().exit_code);
    EXPECT_EQ(result.out, "");
    if (GetParam().exit_code == 2) {
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), GetParam().err);
        EXPECT_NE(result.err.find("Usage :"), std::string::npos);
    } else {
        EXPECT_EQ(result.err, GetParam().err);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Args, CliFailure,
    ::testing::Values(
        FailureCase{{"pattern", "12 ", "0", "0"}, 1,
                    "'12 ' n'est pas une valeur entière correcte.\n"},
        FailureCase{{"pattern", "abc", "", "9x"}, 1,
                    "'9x' n'est pas une valeur entière correcte.\n"},
        FailureCase{{"draw", "-o", "-", "abc", "", "5"}, 1,
                    "'' n'est pas une valeur entière correcte.\n"},
        FailureCase{{"draw", "-o", "/nonexistent-folder/x.bmp", "1", "2", "3"}, 1,
                    "Impossible de créer le fichier /nonexistent-folder/x.bmp.\n"},
        FailureCase{{"pattern", "1", "2"}, 2,
                    "velmora-cli : il faut exactement trois textes : GAUCHE MILIEU DROITE (2 donnés)"},
        FailureCase{{"pattern", "1", "2", "3", "4"}, 2,
                    "velmora-cli : il faut exactement trois textes : GAUCHE MILIEU DROITE (4 donnés)"},
        FailureCase{{"draw", "1", "2", "3", "-o"}, 2,
                    "velmora-cli : l'option -o attend un nom de fichier"},
        FailureCase{{"paint", "1", "2", "3"}, 2, "velmora-cli : commande inconnue : paint"},
        FailureCase{{}, 2, "velmora-cli : commande manquante"}));

TEST(Cli, HelpGoesToStandardOutput)
{
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"pattern", "--help"}, {"draw", "-h"}}) {
        const auto result = Cli(args);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out.rfind("Usage :", 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

TEST(Cli, DrawWritesTheExactPictureToStandardOutput)
{
    const auto result = Cli({"draw", "-o", "-", "1", "2", "3"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::uint8_t> bytes(result.out.begin(), result.out.end());
    EXPECT_EQ(bytes, test::ExpectedBmpFile(BuildBarPattern("1", "2", "3")));
}

class CliDrawFile : public ::testing::Test {
protected:
    test::TempFolder folder_;
    fs::path dir_{folder_.Path()};
};

TEST_F(CliDrawFile, SavesUnderTheDefaultOrTheGivenName)
{
    auto result = Cli({"draw", "--", "-1", "0", "$80000000"}, dir_.string());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(test::ReadFileBytes((dir_ / "velmora.bmp").string()),
              test::ExpectedBmpFile(BuildBarPattern("-1", "0", "$80000000")));

    result = Cli({"draw", "--output", "named.txt", "255", "255", "255"}, dir_.string());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(test::ReadFileBytes((dir_ / "named.txt").string()),
              test::ExpectedBmpFile(BuildBarPattern("255", "255", "255")));
    EXPECT_EQ(result.out, "");
}

TEST_F(CliDrawFile, ARejectedTextLeavesAnExistingFileAlone)
{
    const auto first = Cli({"draw", "-o", "keep.bmp", "1", "2", "3"}, dir_.string());
    ASSERT_EQ(first.exit_code, 0);
    const auto before = test::ReadFileBytes((dir_ / "keep.bmp").string());
    const auto result = Cli({"draw", "-o", "keep.bmp", "1", "2", "3.0"}, dir_.string());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(test::ReadFileBytes((dir_ / "keep.bmp").string()), before);
}

}  // namespace
}  // namespace velmora
