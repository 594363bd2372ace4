// SPDX-License-Identifier: MIT
// velmora-cli decode as a whole program: outputs, messages and exit statuses, for pictures exactly
// as drawn (read exactly, or only those with --strict) and for real pictures (every code found).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "tests/bmpvariants.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

using test::ProcessResult;

// Two codes drawn side by side on a larger white picture, the right one first in the picture's
// memory order: read left to right.
Bitmap TwoCodes()
{
    // The picture starts white, and the two codes are copied onto it.
    Bitmap picture(640, 200);
    const auto place = [&picture](const Bitmap& code, int left, int top) {
        // White pixels are copied as well, so a code placed over another would erase part of it.
        for (int y = 0; y < code.Height(); ++y)
            for (int x = 0; x < code.Width(); ++x)
                picture.SetPixel(left + x, top + y, code.Pixel(x, y));
    };
    // Each code picture is 280 x 140. This one covers columns 340 to 619 and rows 35 to 174, the
    // next one columns 20 to 299 and rows 30 to 169, so both fit in 640 x 200 without touching.
    // The different tops make sure that the reading order comes from left to right and not from
    // the height.
    place(DrawPicture(CodeNumbers(40, 50, 60)), 340, 35);
    place(DrawPicture(CodeNumbers(1, 2, 3)), 20, 30);
    return picture;
}

// Every test starts with the same set of small files in its own folder: pictures exactly as drawn,
// a damaged one, one without a code, one with two codes, and a text.
class Decode : public ::testing::Test {
protected:
    Decode()
    {
        folder_.Write("good.bmp", EncodeBmp(DrawPicture(CodeNumbers(1, 2, 3))));
        folder_.Write("grey.bmp", test::EncodeVariant(DrawPicture(CodeNumbers(4, 5, 6)),
                                                      {"bits8", 8, true}));
        folder_.Write("text.txt", "bonjour");
        // One black pixel too many: the normal reading still finds the code, while --strict
        // refuses the picture and names this point.
        Bitmap spotted = DrawPicture(CodeNumbers(1, 2, 3));
        spotted.SetPixel(150, 120, kBlack);
        folder_.Write("spotted.bmp", EncodeBmp(spotted));
        folder_.Write("blank.bmp", EncodeBmp(Bitmap(300, 200)));
        folder_.Write("two.bmp", EncodeBmp(TwoCodes()));
    }
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {})
    {
        // Both the program and the subcommand are put in front, so Run({}) is decode without any
        // argument.
        args.insert(args.begin(), {VELMORA_CLI_PATH, "decode"});
        return test::RunProcess(args, input, folder_.Path());
    }

    test::TempFolder folder_;
};

// The path is used by the test itself and by the program, which runs in the temporary folder, so
// the directory must be given as an absolute path.
std::string Data(const std::string& name)
{
    return std::string(VELMORA_TESTDATA_DIR) + "/" + name;
}

TEST_F(Decode, PrintsTheThreeNumbersAndOnRequestTheBars)
{
    ProcessResult result = Run({"good.bmp"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "1 2 3\n");
    EXPECT_EQ(result.err, "");

    const std::vector<std::uint8_t> bytes = EncodeBmp(DrawPicture(CodeNumbers(255, 0, 128)));
    // The picture goes through standard input, named "-". With one input, the numbers come without
    // a name in front.
    result = Run({"--bars", "-"}, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "255 0 128 WWWWWWWWNNNNNNNNWNNNNNNNN\n");
}

// With several inputs, each result line starts with the file's name, repeated for each code found
// in it. Failures do not stop the run: the files after them are still read, and the status is 1 at
// the end.
TEST_F(Decode, NamesEachFileAndEachFailure)
{
    ProcessResult result = Run({"good.bmp", "grey.bmp", "text.txt", "absent.bmp", "spotted.bmp",
                                "blank.bmp", "two.bmp", "."});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "good.bmp : 1 2 3\ngrey.bmp : 4 5 6\nspotted.bmp : 1 2 3\ntwo.bmp : 1 2 3\n"
              "two.bmp : 40 50 60\n");
    // Results and messages are captured apart, so the order is checked within each stream but not
    // between the two.
    EXPECT_EQ(result.err,
              "velmora-cli: text.txt : ce n'est ni un fichier BMP ni un fichier PNG ni un fichier "
              "JPEG.\n"
              "velmora-cli: absent.bmp : fichier introuvable.\n"
              "velmora-cli: blank.bmp : aucun code Velmora trouvé.\n"
              "velmora-cli: . : c'est un dossier, pas un fichier.\n");

    // The two letters that begin a BMP file are enough to recognise the format, so the input is
    // reported as cut short and not as an unknown kind of file.
    result = Run({"--json", "grey.bmp", "-", "blank.bmp"}, "BM");
    EXPECT_EQ(result.exit_code, 1);
    // With --json, failures are objects on standard output, in the place of the file's result. The
    // grey picture is exactly as drawn, so it reports a scale and no corners.
    EXPECT_EQ(result.out,
              "{\"file\":\"grey.bmp\",\"numbers\":[4,5,6],\"bars\":\"NNNNNWNNNNNNNWNWNNNNNWWNN\",\"scale\":1}\n"
              "{\"file\":\"-\",\"error\":\"fichier BMP tronqué.\"}\n"
              "{\"file\":\"blank.bmp\",\"error\":\"aucun code Velmora trouvé.\"}\n");
}

// --strict keeps the check that a file is exactly a picture this program draws.
TEST_F(Decode, StrictAcceptsOnlyThePictureExactlyAsDrawn)
{
    const ProcessResult result =
        Run({"--strict", "good.bmp", "spotted.bmp", "two.bmp", Data("reader/screenshot_1x.png")});
    // One refused file is enough for status 1, even though good.bmp is accepted.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "good.bmp : 1 2 3\n");
    const std::string screenshot = Data("reader/screenshot_1x.png");
    // Sizes are checked as multiples of 280 x 140: 420 is one and a half times 280, and 640 is no
    // multiple either. The spotted picture has the right size, so it is refused for its pixel.
    EXPECT_EQ(result.err,
              "velmora-cli: spotted.bmp : pixel noir en trop en (150, 120)\n"
              "velmora-cli: two.bmp : taille 640 × 200 au lieu de 280 × 140 ou d'un multiple "
              "entier.\n"
              "velmora-cli: " + screenshot + " : taille 420 × 300 au lieu de 280 × 140 ou d'un "
              "multiple entier.\n");
}

// Real pictures, from files and from standard input, in every format read: the numbers; with
// --json the corners, angle, narrow bar and margin of each code.
TEST_F(Decode, ReadsCodesInRealPictures)
{
    // The three pictures hold the same code, so one expected line serves for all: 37 is 00100101,
    // or NNWNNWNW, 180 gives WNWWNWNN, 66 gives NWNNNNWN, and a last N closes the code.
    for (const char* name : {"reader/editor_turned_quality60.jpg", "reader/screenshot_2x.png",
                             "reader/page_pdftoppm_100dpi.png"}) {
        // Adds the picture's name to a failure message, since the expected texts are the same in
        // each round.
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = test::ReadFileBytes(Data(name));
        ProcessResult result = Run({"--bars", "-"}, std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, "37 180 66 NNWNNWNWWNWWNWNNNWNNNNWNN\n");
        EXPECT_EQ(result.err, "");
    }
    const ProcessResult result = Run({"--json", Data("reader/editor_turned_quality60.jpg"), "two.bmp"});
    EXPECT_EQ(result.exit_code, 0);
    // Measured values depend on the picture, so only their form is checked: an optional minus sign
    // and exactly two decimals.
    const std::string number = "-?[0-9]+\\.[0-9]{2}";
    const std::string point = "\\[" + number + "," + number + "\\]";
    const std::string code = "\"corners\":\\[" + point + "," + point + "," + point + "," + point +
                             "\\],\"angle\":" + number + ",\"narrow_bar\":" + number +
                             ",\"margin\":" + number + "\\}\n";
    // The path goes into a regular expression, so its dots, slashes and backslashes are escaped
    // first; "\\$&" puts a backslash before each one matched. The 25 letters of bars are 24 bits
    // and the closing N.
    const std::regex expected(
        "\\{\"file\":\"" + std::regex_replace(Data("reader/editor_turned_quality60.jpg"),
                                              std::regex("[.\\\\/]"), "\\$&") +
        "\",\"numbers\":\\[37,180,66\\],\"bars\":\"NNWNNWNWWNWWNWNNNWNNNNWNN\"," + code +
        "\\{\"file\":\"two.bmp\",\"numbers\":\\[1,2,3\\],\"bars\":\"[NW]{25}\"," + code +
        "\\{\"file\":\"two.bmp\",\"numbers\":\\[40,50,60\\],\"bars\":\"[NW]{25}\"," + code);
    // regex_match must cover the whole output, so an extra code or a line in another order fails.
    EXPECT_TRUE(std::regex_match(result.out, expected)) << result.out;
}

TEST_F(Decode, RefusesDamagedPictureFilesWithTheReason)
{
    std::vector<std::uint8_t> jpeg = test::ReadFileBytes(Data("reader/editor_turned_quality60.jpg"));
    // Half of the file keeps the beginning, by which it is recognised as a JPEG.
    jpeg.resize(jpeg.size() / 2);
    folder_.Write("cut.jpg", jpeg);
    // A JPEG whose frame claims 65535 x 65535 pixels, in a file of a few kilobytes.
    std::vector<std::uint8_t> huge = test::ReadFileBytes(Data("jpeg/baseline_grey.jpg"));
    // FF C0 is the marker of a baseline frame. After it come two bytes of length, one of
    // precision, two of height and two of width, so the sizes are at i + 5 to i + 8; the loop's
    // bound keeps these inside the file.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // Four FF bytes make both height and width 65535. The search then stops, so only the
            // first frame header is changed.
            for (std::size_t k = i + 5; k < i + 9; ++k)
                huge[k] = 0xFF;
            break;
        }
    folder_.Write("huge.jpg", huge);
    const ProcessResult result = Run({"cut.jpg", "huge.jpg"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    // The size is refused from the header, with both dimensions in the message.
    EXPECT_EQ(result.err, "velmora-cli: cut.jpg : fichier JPEG tronqué.\n"
                          "velmora-cli: huge.jpg : image trop grande (65535 × 65535)\n");
}

// batch names "-200_256_5.bmp" for a negative number: such a name is a file, and so is any
// existing file whose name is no option.
TEST_F(Decode, ReadsFilesWhoseNamesBeginWithADash)
{
    // The file name keeps the numbers as given, but the picture does not: -200 and 256 are read
    // back as 200 and 128.
    folder_.Write("-200_256_5.bmp", EncodeBmp(DrawPicture(CodeNumbers(-200, 256, 5))));
    folder_.Write("-x.bmp", EncodeBmp(DrawPicture(CodeNumbers(1, 2, 3))));
    // -5.bmp does not exist, but it begins like a negative number, so it is taken for a missing
    // file: status 1, with the other files still read.
    ProcessResult result = Run({"-200_256_5.bmp", "-x.bmp", "-5.bmp"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "-200_256_5.bmp : 200 128 5\n-x.bmp : 1 2 3\n");
    EXPECT_EQ(result.err, "velmora-cli: -5.bmp : fichier introuvable.\n");
    // This name neither exists nor begins like a number, so it is taken for an option: status 2,
    // and the message names only -y.
    result = Run({"-y.bmp"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err,
              "velmora-cli: option inconnue : -y\n"
              "Essayez « velmora-cli decode --help ».\n");
}

TEST_F(Decode, WithoutFilesOrWithAnUnknownOptionIsAUsageError)
{
    EXPECT_EQ(Run({}).exit_code, 2);
    // The existing good.bmp gives no output either: an unknown option stops the command before any
    // result is printed.
    const ProcessResult result = Run({"--barres", "good.bmp"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "velmora-cli: option inconnue : --barres\n"
              "Essayez « velmora-cli decode --help ».\n");
}

}  // namespace
}  // namespace velmora
