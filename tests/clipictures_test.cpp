// SPDX-License-Identifier: MIT
// velmora-cli draw, batch and decode with picture formats, scales and resolutions, as a whole
// program: which format each name gets, the bytes written, JSON reports, round trips through
// decode, and wrong values refused as usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/pictureformat.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

using test::ProcessResult;
using Bytes = std::vector<std::uint8_t>;

// batch reports the files it writes the platform's way: "dir\\name" in JSON on Windows.
#ifdef _WIN32
const std::string kJsonSeparator = "\\\\";
#else
// JSON escapes a backslash, so the Windows separator is two characters in the output and four in
// the literal; the slash needs no escape.
const std::string kJsonSeparator = "/";
#endif

// Builds the wanted bytes by calling the engine directly, with no process started, so a test that
// compares them with a file checks how the command line turned its arguments into a format, a
// scale and a resolution. It does not check the encoders themselves.
Bytes Expected(PictureFormat format, const std::array<std::int32_t, 3>& numbers,
               PictureOptions options = {})
{
    // The title is derived from the numbers and replaces whatever the caller set. As options is a
    // copy, one PictureOptions value can serve several pictures with different numbers, as scaled
    // and print do below.
    options.title = PictureTitle(numbers);
    return EncodePicture(DrawPicture(CodeNumbers(numbers[0], numbers[1], numbers[2])), format,
                         options);
}

// Runs the real program in a temporary folder that belongs to one test. GoogleTest builds a new
// fixture for each test, so default names such as velmora.bmp cannot be left over from another
// one.
class CliPictures : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {})
    {
        // The program's path becomes the first argument, so a test's own list starts with the
        // subcommand.
        args.insert(args.begin(), VELMORA_CLI_PATH);
        // The folder is the program's working directory: relative names in the arguments and in
        // Read mean the same files.
        return test::RunProcess(args, input, folder_.Path());
    }
    Bytes Read(const std::string& name) const { return test::ReadFileBytes(folder_ / name); }

    test::TempFolder folder_;
};

// One draw command and the file it must leave. The options go between "draw" and the numbers;
// picture holds the scale, then the resolution, and needs no title since Expected fills it in.
struct DrawCase {
    std::vector<std::string> options;
    const char* file;  // written, in the folder
    PictureFormat format;
    PictureOptions picture;
};

TEST_F(CliPictures, DrawWritesTheFormatOfTheOptionOrOfTheExtension)
{
    const std::vector<DrawCase> cases = {
        {{}, "velmora.bmp", PictureFormat::kBmp, {}},
        {{"--format", "png"}, "velmora.png", PictureFormat::kPng, {}},
        {{"--format=SVG"}, "velmora.svg", PictureFormat::kSvg, {}},
        {{"-o", "a.PNG"}, "a.PNG", PictureFormat::kPng, {}},
        {{"-o", "b.pdf", "--scale", "3", "--dpi", "600"}, "b.pdf", PictureFormat::kPdf, {3, 600}},
        {{"-o", "c.svg", "--dpi=300"}, "c.svg", PictureFormat::kSvg, {1, 300}},
        {{"-o", "d.jpg", "--scale=2"}, "d.jpg", PictureFormat::kBmp, {2, 0}},
        {{"-o", "e.bmp", "--format", "pdf"}, "e.bmp", PictureFormat::kPdf, {}},
        {{"--scale", "4", "--dpi", "300", "-o", "label.png"}, "label.png", PictureFormat::kPng,
         {4, 300}},
    };
    for (const DrawCase& c : cases) {
        std::vector<std::string> args = {"draw"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // $FF is the hexadecimal spelling of 255, which is why the expected numbers are 1, 2 and
        // 255.
        args.insert(args.end(), {"1", "2", "$FF"});
        const ProcessResult result = Run(args);
        EXPECT_EQ(result.exit_code, 0) << c.file << ": " << result.err;
        EXPECT_EQ(Read(c.file), Expected(c.format, {1, 2, 255}, c.picture)) << c.file;
    }
}

// The BMP is compared with test::ExpectedBmpFile instead of Expected, so default pictures must
// stay the same byte for byte, in a file as well as on standard output.
TEST_F(CliPictures, WithoutTheNewOptionsDrawWritesTheSameBmpAsBefore)
{
    ASSERT_EQ(Run({"draw", "-o", "x.bmp", "1", "2", "3"}).exit_code, 0);
    EXPECT_EQ(Read("x.bmp"), test::ExpectedBmpFile(CodeNumbers(1, 2, 3)));
    const ProcessResult out = Run({"draw", "-o", "-", "1", "2", "3"});
    EXPECT_EQ(Bytes(out.out.begin(), out.out.end()), test::ExpectedBmpFile(CodeNumbers(1, 2, 3)));
    // With "-" as output there is no extension to go by, so --format alone chooses PNG.
    const ProcessResult png = Run({"draw", "--format", "png", "-o", "-", "1", "2", "3"});
    EXPECT_EQ(Bytes(png.out.begin(), png.out.end()), Expected(PictureFormat::kPng, {1, 2, 3}));
}

// An empty first_line means that the wording is not compared for that case; the exit status and
// the empty standard output still are.
struct UsageCase {
    std::vector<std::string> args;
    const char* first_line;
};

TEST_F(CliPictures, WrongValuesAreUsageErrors)
{
    const std::vector<UsageCase> cases = {
        {{"draw", "--format", "jpeg", "1", "2", "3"},
         "velmora-cli: l'option --format attend bmp, png, svg ou pdf (reçu : « jpeg »)"},
        {{"draw", "--format=", "1", "2", "3"}, ""},
        {{"draw", "--scale", "0", "1", "2", "3"},
         "velmora-cli: l'option --scale attend un nombre de 1 à 32 (reçu : « 0 »)"},
        {{"draw", "--scale", "33", "1", "2", "3"},
         "velmora-cli: l'option --scale attend un nombre de 1 à 32 (reçu : « 33 »)"},
        {{"draw", "--scale", "2x", "1", "2", "3"},
         "velmora-cli: l'option --scale attend un nombre de 1 à 32 (reçu : « 2x »)"},
        {{"draw", "--dpi", "2401", "1", "2", "3"},
         "velmora-cli: l'option --dpi attend un nombre de 1 à 2400 (reçu : « 2401 »)"},
        {{"draw", "--dpi", "-5", "1", "2", "3"}, ""},
        {{"batch", "--format", "gif"},
         "velmora-cli: l'option --format attend bmp, png, svg ou pdf (reçu : « gif »)"},
        {{"batch", "--dpi=0"}, "velmora-cli: l'option --dpi attend un nombre de 1 à 2400 (reçu : « 0 »)"},
    };
    for (const UsageCase& c : cases) {
        // Batch gets a valid line, so it would have a picture to write if it accepted the wrong
        // option. The draw cases get the same input.
        const ProcessResult result = Run(c.args, "1;2;3\n");
        EXPECT_EQ(result.exit_code, 2) << c.args[1];
        if (*c.first_line != '\0') {
            // Only the text before the first line feed is compared; what follows the message is
            // left free.
            EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.first_line);
        }
        EXPECT_EQ(result.out, "");
    }
    // These are the default names draw and batch would have used. An empty result from
    // ReadFileBytes counts as no file, so these checks show that a usage error leaves no picture
    // behind.
    EXPECT_FALSE(test::ReadFileBytes(folder_ / "velmora.bmp").size() > 0);
    EXPECT_FALSE(test::ReadFileBytes(folder_ / "1_2_3.bmp").size() > 0);
}

TEST_F(CliPictures, BatchNamesGetTheFormatsExtensionAndJsonTellsFormatAndSize)
{
    // One line for each way of naming: no name, a name without extension, an extension that is a
    // format, and one in capitals. Both batch runs below read this same input, so their results
    // differ only through the options.
    const std::string input = "1;2;3\n4;5;6;nom\n7;8;9;autre.svg\n10;11;12;dernier.BMP\n";
    ProcessResult result = Run({"batch", "--json", "--format", "png", "--scale", "2", "-d", "png"},
                               input);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const PictureOptions scaled{.scale = 2};
    const Bytes first = Expected(PictureFormat::kPng, {1, 2, 3}, scaled);
    EXPECT_EQ(Read("png/1_2_3.png"), first);
    EXPECT_EQ(Read("png/nom.png"), Expected(PictureFormat::kPng, {4, 5, 6}, scaled));
    // The format given wins over the extension of a name.
    EXPECT_EQ(Read("png/autre.svg"), Expected(PictureFormat::kPng, {7, 8, 9}, scaled));
    // Takes the first JSON line with its line feed. If the output had none, npos + 1 would wrap to
    // 0 and the empty string would fail the comparison.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1),
              "{\"line\":1,\"texts\":[\"1\",\"2\",\"3\"],\"numbers\":[1,2,3],"
              "\"file\":\"png" + kJsonSeparator + "1_2_3.png\",\"format\":\"png\",\"bytes\":" +
                  std::to_string(first.size()) + "}\n");

    // Without --format: BMP names as before, each named file in the format of its extension.
    result = Run({"batch", "--json", "--dpi", "300", "-d", "mixed"}, input);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // Only the resolution is set, so the scale keeps its default.
    const PictureOptions print{.dpi = 300};
    EXPECT_EQ(Read("mixed/1_2_3.bmp"), Expected(PictureFormat::kBmp, {1, 2, 3}, print));
    EXPECT_EQ(Read("mixed/nom.bmp"), Expected(PictureFormat::kBmp, {4, 5, 6}, print));
    const Bytes svg = Expected(PictureFormat::kSvg, {7, 8, 9}, print);
    EXPECT_EQ(Read("mixed/autre.svg"), svg);
    // The extension already names a format, so the file keeps its capitals and gets no second
    // extension.
    EXPECT_EQ(Read("mixed/dernier.BMP"), Expected(PictureFormat::kBmp, {10, 11, 12}, print));
    // Searches for one fragment, so the other lines are not compared. The closing brace right
    // after the size makes sure that the whole number is matched.
    EXPECT_NE(result.out.find("\"file\":\"mixed" + kJsonSeparator +
                              "autre.svg\",\"format\":\"svg\",\"bytes\":" +
                              std::to_string(svg.size()) + "}"),
              std::string::npos);

    // A dry run tells the format, and no size since it writes nothing.
    result = Run({"batch", "--json", "--dry-run", "--format", "pdf", "-d", "dry"}, "1;2;3\n");
    // The file name still gets the folder and the extension of the format, exactly as a real run
    // would report them.
    EXPECT_EQ(result.out, "{\"line\":1,\"texts\":[\"1\",\"2\",\"3\"],\"numbers\":[1,2,3],"
                          "\"file\":\"dry" + kJsonSeparator + "1_2_3.pdf\",\"format\":\"pdf\"}\n");
}

TEST_F(CliPictures, DecodeReadsPngAndScaledPicturesBack)
{
    // In bars, each number gives eight letters, highest bit first, W for 1 and N for 0, and a last
    // N closes the code. 200 is 11001000, so WWNNWNNN; 17 is 00010001, so NNNWNNNW; 255 is eight
    // W.
    ASSERT_EQ(Run({"draw", "-o", "a.png", "200", "17", "255"}).exit_code, 0);
    ASSERT_EQ(Run({"draw", "--scale", "5", "-o", "b.png", "1", "2", "3"}).exit_code, 0);
    ASSERT_EQ(Run({"draw", "--scale", "2", "--dpi", "300", "-o", "c.bmp", "4", "5", "6"}).exit_code,
              0);
    ASSERT_EQ(Run({"draw", "-o", "d.svg", "1", "2", "3"}).exit_code, 0);
    // The name e has no extension, so decode can recognise this PNG only by its content.
    ASSERT_EQ(Run({"draw", "--format", "png", "--scale", "2", "-o", "e", "7", "8", "9"}).exit_code, 0);
    // At scale 2 the picture is 560 x 280 pixels of 3 bytes, after 54 bytes of headers. A row
    // takes 1680 bytes, a multiple of 4, so it has no padding. Row 271 from the top is stored row
    // 279 - 271 = 8, and the pixel starts at 54 + 8 * 1680 + 303 = 13797. Its block covers columns
    // 100 and 101 and rows 270 and 271.
    Bytes spotted = Expected(PictureFormat::kBmp, {1, 2, 3}, {.scale = 2});
    // Pixel (101, 271) made black: its 2 x 2 block is white elsewhere. Rows are stored bottom-up.
    for (std::size_t i = 0; i < 3; ++i)
        spotted[54 + (279 - 271) * 560 * 3 + 101 * 3 + i] = 0;
    folder_.Write("spotted.bmp", spotted);

    ProcessResult result =
        Run({"decode", "--strict", "--json", "a.png", "b.png", "c.bmp", "d.svg", "e",
             "spotted.bmp"});
    // Two of the six files fail, which is enough for status 1, yet each file still gets its JSON
    // line, in the order of the arguments.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "{\"file\":\"a.png\",\"numbers\":[200,17,255],\"bars\":\"WWNNWNNNNNNWNNNWWWWWWWWWN\","
              "\"scale\":1}\n"
              "{\"file\":\"b.png\",\"numbers\":[1,2,3],\"bars\":\"NNNNNNNWNNNNNNWNNNNNNNWWN\","
              "\"scale\":5}\n"
              "{\"file\":\"c.bmp\",\"numbers\":[4,5,6],\"bars\":\"NNNNNWNNNNNNNWNWNNNNNWWNN\","
              "\"scale\":2}\n"
              "{\"file\":\"d.svg\",\"error\":\"ce n'est ni un fichier BMP ni un fichier PNG ni un fichier JPEG.\"}\n"
              "{\"file\":\"e\",\"numbers\":[7,8,9],\"bars\":\"NNNNNWWWNNNNWNNNNNNNWNNWN\","
              "\"scale\":2}\n"
              "{\"file\":\"spotted.bmp\",\"error\":\"pixel (101, 271) différent du reste de son "
              "bloc de 2 × 2 pixels.\"}\n");

    // A single file without --json is printed without its name.
    result = Run({"decode", "b.png"});
    EXPECT_EQ(result.out, "1 2 3\n");
    const Bytes png = Read("a.png");
    // The first 100 bytes keep the PNG signature, so the input is recognised as PNG and then
    // reported as cut short.
    result = Run({"decode", "-"}, std::string(png.begin(), png.begin() + 100));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "velmora-cli: entrée standard : fichier PNG tronqué.\n");
    Bytes damaged = png;
    // A PNG ends with the 12 bytes of its IEND chunk. The four CRC bytes of the chunk before it
    // are therefore at size - 16 to size - 13, and this flips one bit in the third of them.
    damaged[damaged.size() - 14] ^= 0x40;  // in the CRC of the image data
    folder_.Write("damaged.png", damaged);
    result = Run({"decode", "damaged.png"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "velmora-cli: damaged.png : fichier PNG endommagé (somme de contrôle fausse)\n");
}

}  // namespace
}  // namespace velmora
