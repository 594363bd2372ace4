// SPDX-License-Identifier: MIT
// velmora-cli decode as a whole program: outputs, messages and exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "tests/bmpvariants.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

using test::ProcessResult;

class Decode : public ::testing::Test {
protected:
    Decode()
    {
        folder_.Write("good.bmp", EncodeBmp(DrawPicture(CodeNumbers(1, 2, 3))));
        folder_.Write("grey.bmp", test::EncodeVariant(DrawPicture(CodeNumbers(4, 5, 6)),
                                                      {"bits8", 8, true}));
        folder_.Write("text.txt", "bonjour");
        Bitmap spotted = DrawPicture(CodeNumbers(1, 2, 3));
        spotted.SetPixel(150, 120, kBlack);
        folder_.Write("spotted.bmp", EncodeBmp(spotted));
    }
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {})
    {
        args.insert(args.begin(), {VELMORA_CLI_PATH, "decode"});
        return test::RunProcess(args, input, folder_.Path());
    }

    test::TempFolder folder_;
};

TEST_F(Decode, PrintsTheThreeNumbersAndOnRequestTheBars)
{
    ProcessResult result = Run({"good.bmp"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "1 2 3\n");
    EXPECT_EQ(result.err, "");

    const std::vector<std::uint8_t> bytes = EncodeBmp(DrawPicture(CodeNumbers(255, 0, 128)));
    result = Run({"--bars", "-"}, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "255 0 128 WWWWWWWWNNNNNNNNWNNNNNNNN\n");
}

TEST_F(Decode, NamesEachFileAndEachFailure)
{
    ProcessResult result =
        Run({"good.bmp", "grey.bmp", "text.txt", "absent.bmp", "spotted.bmp", "."});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "good.bmp : 1 2 3\ngrey.bmp : 4 5 6\n");
    EXPECT_EQ(result.err,
              "velmora-cli: text.txt : ce n'est ni un fichier BMP ni un fichier PNG.\n"
              "velmora-cli: absent.bmp : fichier introuvable.\n"
              "velmora-cli: spotted.bmp : pixel noir en trop en (150, 120)\n"
              "velmora-cli: . : c'est un dossier, pas un fichier.\n");

    result = Run({"--json", "grey.bmp", "-", "spotted.bmp"}, "BM");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "{\"file\":\"grey.bmp\",\"numbers\":[4,5,6],\"bars\":\"NNNNNWNNNNNNNWNWNNNNNWWNN\",\"scale\":1}\n"
              "{\"file\":\"-\",\"error\":\"fichier BMP tronqué.\"}\n"
              "{\"file\":\"spotted.bmp\",\"error\":\"pixel noir en trop en (150, 120)\"}\n");
}

// batch names "-200_256_5.bmp" for a negative number: such a name is a file, and so is any
// existing file whose name is no option.
TEST_F(Decode, ReadsFilesWhoseNamesBeginWithADash)
{
    folder_.Write("-200_256_5.bmp", EncodeBmp(DrawPicture(CodeNumbers(-200, 256, 5))));
    folder_.Write("-x.bmp", EncodeBmp(DrawPicture(CodeNumbers(1, 2, 3))));
    ProcessResult result = Run({"-200_256_5.bmp", "-x.bmp", "-5.bmp"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "-200_256_5.bmp : 200 128 5\n-x.bmp : 1 2 3\n");
    EXPECT_EQ(result.err, "velmora-cli: -5.bmp : fichier introuvable.\n");
    result = Run({"-y.bmp"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err,
              "velmora-cli: option inconnue : -y\n"
              "Essayez « velmora-cli decode --help ».\n");
}

TEST_F(Decode, WithoutFilesOrWithAnUnknownOptionIsAUsageError)
{
    EXPECT_EQ(Run({}).exit_code, 2);
    const ProcessResult result = Run({"--barres", "good.bmp"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "velmora-cli: option inconnue : --barres\n"
              "Essayez « velmora-cli decode --help ».\n");
}

}  // namespace
}  // namespace velmora
