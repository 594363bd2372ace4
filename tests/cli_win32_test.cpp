// SPDX-License-Identifier: MIT
// velmora-cli.exe on Windows: arguments from the wide command line kept exactly (texts with "é",
// file and folder names outside the ANSI code page), UTF-8 on pipes, and standard streams that
// carry bytes unchanged (no CR/LF translation, no end of file at a Ctrl+Z byte), CSV lines that are
// not UTF-8 read in the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

fs::path Utf8Path(const std::string& name)
{
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::vector<std::uint8_t> ReadUtf8Named(const std::string& name)
{
    std::ifstream in(Utf8Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliOnWindows : public ::testing::Test {
protected:
    ProcessResult Cli(std::vector<std::string> args, const std::string& input = {})
    {
        args.insert(args.begin(), VELMORA_CLI_PATH);
        return test::RunProcess(args, input, folder_.Path());
    }

    test::TempFolder folder_;
};

TEST_F(CliOnWindows, ARejectedTextIsEchoedExactlyInUtf8)
{
    for (const std::string text : {"12é", "αβγ", "数字", " 7 ", "a\"b\\\\"}) {
        const ProcessResult result = Cli({"pattern", "0", "0", text});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, "velmora-cli: '" + text + "' n'est pas une valeur entière correcte.\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CliOnWindows, OutputLinesEndWithALineFeedOnly)
{
    const ProcessResult result = Cli({"pattern", "1", "2", "3"});
    EXPECT_EQ(result.out, "0 0 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 1 0\n");
}

TEST_F(CliOnWindows, DrawSavesUnderANameOutsideTheAnsiCodePage)
{
    for (const std::string name : {"αβγ.bmp", "日本語.bmp", "été 😀.bmp"}) {
        const ProcessResult result = Cli({"draw", "-o", name, "1", "2", "3"});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(ReadUtf8Named(folder_ / name), test::ExpectedBmpFile(BuildBarPattern("1", "2", "3")))
            << name;
    }
    const ProcessResult decoded = Cli({"decode", "αβγ.bmp", "日本語.bmp", "absent é.bmp"});
    EXPECT_EQ(decoded.out, "αβγ.bmp : 1 2 3\n日本語.bmp : 1 2 3\n");
    EXPECT_EQ(decoded.err, "velmora-cli: absent é.bmp : fichier introuvable.\n");
}

TEST_F(CliOnWindows, BatchWritesIntoAFolderAndUnderNamesOutsideTheAnsiCodePage)
{
    const ProcessResult result = Cli({"batch", "-j", "3", "-d", "dossier ω"},
                                     "1;2;3;Ελλάδα\n4;5;6;東京\n7;8;9\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "velmora-cli: 3 images écrites, 0 ligne en erreur\n");
    const auto expected = [](int a, int b, int c) {
        return EncodeBmp(DrawPicture(CodeNumbers(a, b, c)));
    };
    EXPECT_EQ(ReadUtf8Named(folder_ / "dossier ω/Ελλάδα.bmp"), expected(1, 2, 3));
    EXPECT_EQ(ReadUtf8Named(folder_ / "dossier ω/東京.bmp"), expected(4, 5, 6));
    EXPECT_EQ(ReadUtf8Named(folder_ / "dossier ω/7_8_9.bmp"), expected(7, 8, 9));
}

// A CSV saved by a French spreadsheet is in Windows-1252: its lines are read in the ANSI code page,
// get their extension as any name, and are shown with the system's separator.
TEST_F(CliOnWindows, BatchReadsLinesThatAreNotUtf8InTheAnsiCodePage)
{
    if (::GetACP() != 1252)
        GTEST_SKIP() << "ANSI code page " << ::GetACP();
    const ProcessResult result = Cli({"batch", "-d", "images"}, "1;2;3;\xE9t\xE9\n4;5;6;a\xFF<b\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "velmora-cli: ligne 2 : Impossible de créer le fichier images\\aÿ<b.bmp : nom refusé "
              "par le système de fichiers.\n"
              "velmora-cli: 1 image écrite, 1 ligne en erreur\n");
    EXPECT_EQ(ReadUtf8Named(folder_ / "images/été.bmp"),
              EncodeBmp(DrawPicture(CodeNumbers(1, 2, 3))));
}

TEST_F(CliOnWindows, StandardInputIsReadAsBytes)
{
    // Horizontal resolution 0x000A0D1A: a Ctrl+Z, a CR and a LF that text mode would eat.
    std::vector<std::uint8_t> bytes = EncodeBmp(DrawPicture(CodeNumbers(1, 2, 3)));
    bytes[38] = 0x1A;
    bytes[39] = 0x0D;
    bytes[40] = 0x0A;
    const ProcessResult result = Cli({"decode", "-"}, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "1 2 3\n");
}

TEST_F(CliOnWindows, DrawWritesTheExactPictureToStandardOutput)
{
    const ProcessResult result = Cli({"draw", "-o", "-", "255", "0", "$AA"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(std::vector<std::uint8_t>(result.out.begin(), result.out.end()),
              test::ExpectedBmpFile(BuildBarPattern("255", "0", "$AA")));
}

}  // namespace
}  // namespace velmora
