// SPDX-License-Identifier: MIT
// The window without a toolkit, as both windows use it: the draw command and what a failed draw
// leaves, the file a save writes, the clipboard's payloads, and the error box's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpdecoder.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pictureformat.h"
#include "engine/codec/pngdecoder.h"
#include "engine/reading/readcodes.h"
#include "faces/window/printpage.h"
#include "faces/window/layout.h"
#include "faces/window/texts.h"
#include "faces/window/windowmodel.h"
#include "system/filesaver.h"
#include "tests/picture_oracle.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

using window::PrintDevice;
using window::PrintPage;
using window::WindowModel;

Bitmap FrameAndBand()
{
    Bitmap picture = NewPicture();
    Canvas canvas(picture);
    DrawFrame(canvas);
    DrawChevronBand(canvas);
    return picture;
}

TEST(WindowModel, DrawShowsThePictureOfTheThreeTextsWithItsTitle)
{
    WindowModel model;
    EXPECT_EQ(model.WorkingPicture(), nullptr);
    EXPECT_EQ(model.Picture().Width(), 0);
    EXPECT_FALSE(model.Copy());
    EXPECT_EQ(model.Description(), "Aucun code-barres dessiné");

    EXPECT_EQ(model.Draw("1", " $2", "0x3"), std::nullopt);
    EXPECT_EQ(model.Picture(), DrawPicture(CodeNumbers(1, 2, 3)));
    EXPECT_EQ(*model.WorkingPicture(), model.Picture());
    EXPECT_EQ(model.Title(), "Velmora 1 2 3");
    EXPECT_EQ(model.Description(), "Code-barres des nombres 1, 2 et 3");
    EXPECT_EQ(model.NumbersText(), "1 2 3");
    EXPECT_EQ(model.Draw("-2147483648", "+0", "$FF"), std::nullopt);
    EXPECT_EQ(model.Description(), "Code-barres des nombres -2147483648, 0 et 255");
    EXPECT_EQ(model.NumbersText(), "-2147483648 0 255");
}

// The right box is read first: its text is the one reported. The picture shown and its title stay;
// the working picture stopped before the bars.
TEST(WindowModel, ARejectedTextGivesTheErrorBoxTextAndKeepsThePictureShown)
{
    WindowModel model;
    ASSERT_EQ(model.Draw("255", "0", "7"), std::nullopt);
    const Bitmap shown = model.Picture();

    EXPECT_EQ(model.Draw("a", "1", "12 "), "'12 ' n'est pas une valeur entière correcte.");
    EXPECT_EQ(model.Draw("a", "1", "2"), "'a' n'est pas une valeur entière correcte.");
    EXPECT_EQ(model.Picture(), shown);
    EXPECT_EQ(model.Title(), "Velmora 255 0 7");
    EXPECT_EQ(model.Description(), "Code-barres des nombres 255, 0 et 7");
    EXPECT_EQ(model.NumbersText(), "255 0 7");
    EXPECT_EQ(*model.WorkingPicture(), FrameAndBand());
}

// The extension of the name chooses the format among those written; any other name gets BMP.
TEST(WindowModel, SaveWritesThePictureShownInTheFormatOfTheNamesExtension)
{
    test::TempFolder folder;
    WindowModel model;
    ASSERT_EQ(model.Draw("200", "17", "255"), std::nullopt);
    const BarPattern pattern = CodeNumbers(200, 17, 255);
    const struct {
        const char* name;
        PictureFormat format;
    } cases[] = {
        {"a.bmp", PictureFormat::kBmp}, {"b.png", PictureFormat::kPng},
        {"c.PNG", PictureFormat::kPng}, {"d.svg", PictureFormat::kSvg},
        {"e.pdf", PictureFormat::kPdf}, {"f.txt", PictureFormat::kBmp},
        {"g", PictureFormat::kBmp},     {"h.png.d/i", PictureFormat::kBmp},
    };
    std::filesystem::create_directory(folder / "h.png.d");
    for (const auto& [name, format] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(window::SaveFormatOf(name), format);
        model.Save(folder / name);
        EXPECT_EQ(test::ReadFileBytes(folder / name),
                  EncodePicture(pattern, format, {.title = model.Title()}));
    }
    EXPECT_EQ(test::ReadFileBytes(folder / "a.bmp"), test::ExpectedBmpFile(pattern));

    // The error box says the file and why, as velmora-cli does.
    const std::string missing = folder / "missing/c.bmp";
    try {
        model.Save(missing);
        ADD_FAILURE() << "saved";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(error.Cause(), Reason::kFolderNotFound);
        EXPECT_EQ(window::ErrorBoxText(std::current_exception()),
                  "Impossible de créer le fichier " + missing + " : dossier introuvable.");
    }
}

// The dialog offers every format written, in the table's order, BMP first.
TEST(WindowModel, SaveFileTypesAreTheFormatsWrittenBmpFirst)
{
    std::vector<std::string> offered;
    for (const window::SaveFileType& type : window::SaveFileTypes())
        offered.push_back(std::string(type.name) + " " + type.pattern + " " + std::string(type.suffix));
    EXPECT_EQ(offered, (std::vector<std::string>{"bmp *.bmp bmp", "png *.png png", "svg *.svg svg",
                                                 "pdf *.pdf pdf"}));
    EXPECT_EQ(window::SaveDefaultSuffix(), "bmp");
    EXPECT_EQ(window::SaveFormats().front(), PictureFormat::kBmp);
}

// The clipboard gets the files velmora-cli draw writes for the same numbers, and the bitmap a paste
// needs: every payload has exactly the picture's pixels.
TEST(WindowModel, CopyGivesPngSvgAndBitmapWithThePicturesPixels)
{
    WindowModel model;
    ASSERT_EQ(model.Draw("1", "2", "3"), std::nullopt);
    const std::optional<window::ClipboardCopy> copy = model.Copy();
    ASSERT_TRUE(copy);
    const BarPattern pattern = CodeNumbers(1, 2, 3);
    const PictureOptions titled{.title = "Velmora 1 2 3"};
    EXPECT_EQ(copy->png, EncodePicture(pattern, PictureFormat::kPng, titled));
    EXPECT_EQ(copy->svg, EncodePicture(pattern, PictureFormat::kSvg, titled));
    EXPECT_EQ(DecodePng(copy->png), model.Picture());
    EXPECT_NE(std::string(copy->svg.begin(), copy->svg.end()).find("<title>Velmora 1 2 3</title>"),
              std::string::npos);

    const Bytes file = test::ExpectedBmpFile(pattern);
    ASSERT_EQ(copy->dib.size(), 40u + 117600u);
    EXPECT_TRUE(std::equal(copy->dib.begin(), copy->dib.end(), file.begin() + 14));
    EXPECT_EQ(window::PackedDib(model.Picture()), copy->dib);
}

// A bitmap another program left on the clipboard becomes a BMP file the reader takes: the pixels
// start after the header, the masks that follow a 40-byte header and the colour table, whatever
// their sizes; a header too short or a table past the end is refused with the reader's reason.
TEST(ClipboardBitmap, PackedDibBecomesTheBmpFileWithItsPixelOffset)
{
    const Bitmap picture = DrawPicture(CodeNumbers(9, 8, 7));
    EXPECT_EQ(window::BmpFileOfPackedDib(window::PackedDib(picture)), EncodeBmp(picture));

    const auto le = [](Bytes& bytes, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // A 2 x 1 picture, black then white, under each kind of header.
    Bytes core;  // 12-byte header, 1 bit per pixel, a table of 2 entries of 3 bytes
    for (const auto& [value, size] : {std::pair{12u, 4}, {2u, 2}, {1u, 2}, {1u, 2}, {1u, 2}}) le(core, value, size);
    core.insert(core.end(), {0, 0, 0, 255, 255, 255, 0x40, 0, 0, 0});
    const auto info = [&le](std::uint16_t bits, std::uint32_t compression, std::uint32_t colours) {
        Bytes dib;
        for (const auto& [value, size] : {std::pair{40u, 4}, {2u, 4}, {1u, 4}, {1u, 2}}) le(dib, value, size);
        le(dib, bits, 2);
        le(dib, compression, 4);
        for (int i = 0; i < 3; ++i) le(dib, 0, 4);
        le(dib, colours, 4);
        le(dib, 0, 4);
        return dib;
    };
    Bytes masked = info(32, 3, 0);  // 32 bits with masks after the header
    for (const std::uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu}) le(masked, mask, 4);
    masked.insert(masked.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    Bytes fewColours = info(8, 0, 2);  // 8 bits, a table of the 2 colours the header gives
    fewColours.insert(fewColours.end(), {0, 0, 0, 0, 255, 255, 255, 0, 0, 1, 0, 0});
    Bytes lyingTable = info(8, 0, 0xFFFFFFFFu);
    lyingTable.insert(lyingTable.end(), {0, 0, 0, 0});

    struct Case {
        const char* name;
        Bytes dib;
        std::optional<std::uint32_t> offset;
        std::string error;  // the error box's reason; empty when it reads as black then white
    };
    const Case cases[] = {
        {"en-tête de 12 octets", core, 14 + 12 + 6, ""},
        {"32 bits et masques", masked, 14 + 40 + 12, ""},
        {"table de 2 couleurs", fewColours, 14 + 40 + 8, ""},
        {"table plus grande que tout", lyingTable, 0xFFFFFFFFu, "table de couleurs invalide (4294967295 couleurs)"},
        {"3 octets", Bytes{40, 0, 0}, std::nullopt, "fichier BMP tronqué."},
    };
    for (const Case& c : cases) {
        const Bytes file = window::BmpFileOfPackedDib(c.dib);
        ASSERT_EQ(file.size(), c.dib.size() + 14) << c.name;
        EXPECT_EQ(file[0] | file[1] << 8, 'B' | 'M' << 8) << c.name;
        if (c.offset) {
            EXPECT_EQ(file[10] | file[11] << 8 | file[12] << 16 | std::uint32_t{file[13]} << 24, *c.offset)
                << c.name;
        }
        if (c.error.empty()) {
            const Bitmap read = DecodeBmp(file);
            ASSERT_EQ(read.Width(), 2) << c.name;
            EXPECT_TRUE(read.IsBlack(0, 0)) << c.name;
            EXPECT_EQ(read.Pixel(1, 0), kWhite) << c.name;
        } else {
            EXPECT_EQ(window::ReadPicture(file, window::kClipboardSource).error,
                      "Presse-papiers : " + c.error) << c.name;
        }
    }
}

// The printed page, as both windows draw it: whole dots a pixel nearest 70 mm wide, the picture
// and its text line centred on the paper, in dots from the printable area's corner; a smaller
// whole scale where the printable area is too small, none where even one dot a pixel does not fit.
// A picture dropped, pasted or opened: the first code's numbers become the box texts; otherwise the
// error box names the source and says why.
TEST(ReadPicture, FirstCodeGivesTheBoxTextsElseTheSourceAndTheReason)
{
    const Bytes exact = EncodeBmp(DrawPicture(CodeNumbers(255, 0, 7)));
    Bitmap page(500, 300);  // the code away from the corner, on a white page: not exact
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x)
            page.SetPixel(x, y, kWhite);
    const Bitmap code = DrawPicture(CodeNumbers(12, 34, 56));
    for (int y = 0; y < code.Height(); ++y)
        for (int x = 0; x < code.Width(); ++x)
            page.SetPixel(x + 90, y + 70, code.Pixel(x, y));
    const Bytes placed = EncodePicture(std::move(page), PictureFormat::kPng, {});
    const Bytes blank = EncodeBmp(Bitmap(280, 140));
    const Bytes cut(exact.begin(), exact.begin() + 100);

    struct Case {
        const Bytes& bytes;
        std::array<std::string, 3> box_texts;
        std::string error;
    };
    const Case cases[] = {
        {exact, {"255", "0", "7"}, ""},
        {placed, {"12", "34", "56"}, ""},
        {blank, {}, "Presse-papiers : aucun code Velmora trouvé."},
        {cut, {}, "Presse-papiers : fichier BMP tronqué."},
    };
    for (const Case& c : cases) {
        const window::PictureRead read = window::ReadPicture(c.bytes, window::kClipboardSource);
        EXPECT_EQ(read.box_texts, c.box_texts) << c.error;
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.Succeeded(), c.error.empty());
    }

    test::TempFolder folder;
    const std::string missing = folder / "absent.png";
    EXPECT_EQ(window::ReadPictureFile(missing).error, missing + " : fichier introuvable.");
    const std::string file = folder / "a.bmp";
    SaveBytes(file, exact);
    EXPECT_EQ(window::ReadPictureFile(file).box_texts, (std::array<std::string, 3>{"255", "0", "7"}));
}

TEST(ReadPicture, OpenDialogOffersEveryFormatRead)
{
    EXPECT_EQ(window::OpenFilePatterns(),
              (std::vector<std::string>{"*.bmp", "*.png", "*.jpg", "*.jpeg"}));
}

TEST(PrintPage, TrueSizeCentredOnThePaper)
{
    struct Case {
        const char* what;
        PrintDevice device;
        std::optional<PrintPage> page;
    };
    const Case cases[] = {
        // A4 at 600 dpi, 4960 x 7016 dots, margins of 100 dots: 6 dots a pixel (71.1 mm), 840
        // dots (100.8 pt) high, so a 10.08 pt line (84 dots) a quarter of that (21 dots) under it.
        {"A4 600", {600, 600, 4960, 7016, 100, 100, 4760, 6816},
         PrintPage{6, 6, 1540, 2935, 1680, 840, 10.08, 3796, 84}},
        // US Letter at 300 dpi, uneven margins: centred on the paper, not on the printable area.
        {"Letter 300", {300, 300, 2550, 3300, 50, 20, 2450, 3200},
         PrintPage{3, 3, 805, 1393, 840, 420, 10.08, 1824, 42}},
        // A label printer at 203 dpi on a 62 x 29 mm roll: 2 dots a pixel do not fit, 1 does.
        {"roll 203", {203, 203, 495, 232, 0, 0, 495, 232},
         PrintPage{1, 1, 107, 35, 280, 140, 6, 179, 17}},
        // A fax-like 204 x 98 dpi device: whole dots across and down, each nearest 70 mm.
        {"204 x 98", {204, 98, 1700, 1100, 0, 0, 1700, 1100},
         PrintPage{2, 1, 570, 471, 560, 140, 10.29, 615, 14}},
        {"too small", {600, 600, 1000, 1000, 400, 0, 250, 1000}, std::nullopt},
        {"no resolution", {0, 0, 1000, 1000, 0, 0, 1000, 1000}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PrintPage> page = window::LayOutPrintPage(c.device);
        ASSERT_EQ(page.has_value(), c.page.has_value()) << c.what;
        if (!page)
            continue;
        EXPECT_EQ(page->scale_x, c.page->scale_x) << c.what;
        EXPECT_EQ(page->scale_y, c.page->scale_y) << c.what;
        EXPECT_EQ(page->width, c.page->width) << c.what;
        EXPECT_EQ(page->height, c.page->height) << c.what;
        EXPECT_EQ(page->x, c.page->x) << c.what;
        EXPECT_EQ(page->y, c.page->y) << c.what;
        EXPECT_NEAR(page->font_points, c.page->font_points, 0.01) << c.what;
        EXPECT_EQ(page->text_top, c.page->text_top) << c.what;
        EXPECT_EQ(page->text_height, c.page->text_height) << c.what;
        // Centred across the paper within a dot.
        const long long left = c.device.printable_x + page->x;
        EXPECT_LE(std::abs(2 * left + page->width - c.device.paper_width), 1) << c.what;
    }
}

// One axis of the window's place on a screen: its own place when the whole window fits there, else
// moved back as little as needed, never before the screen's start.
TEST(WindowPlace, MovedBackAsLittleAsNeededToBeWhole)
{
    const struct {
        int place, size, areaStart, areaSize, expected;
    } cases[] = {
        {248, 326, 0, 1024, 248},  // fits
        {248, 326, 0, 574, 248},   // just fits
        {248, 326, 0, 512, 186},   // a 1024-pixel screen at twice the scale
        {122, 356, 0, 384, 28},
        {122, 356, 0, 300, 0},     // larger than the screen: its start
        {122, 356, 50, 300, 50},   // a screen that does not start at 0
        {10, 356, 50, 700, 50},    // before the screen's start
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout::PlaceWithin(c.place, c.size, c.areaStart, c.areaSize), c.expected)
            << c.place << " " << c.size << " " << c.areaStart << " " << c.areaSize;
}

TEST(ErrorBoxText, OneTextForEveryKindOfException)
{
    auto shown = [](auto&& error) { return window::ErrorBoxText(std::make_exception_ptr(error)); };
    EXPECT_EQ(shown(ConversionError("'12 ' n'est pas une valeur entière correcte")),
              "'12 ' n'est pas une valeur entière correcte.");
    EXPECT_EQ(shown(FileCreateError("Impossible de créer le fichier a.")),
              "Impossible de créer le fichier a.");  // ends in ".": no second period
    EXPECT_EQ(shown(FileCreateError("Impossible de créer le fichier a.bmp", "a.bmp",
                                    Reason::kPermission)),
              "Impossible de créer le fichier a.bmp : permission refusée.");
    EXPECT_EQ(shown(WriteError("Impossible de créer le fichier a.bmp", "a.bmp", Reason::kDiskFull)),
              "Impossible de créer le fichier a.bmp : disque plein.");
    EXPECT_EQ(shown(WriteError(std::string("nul \0 gardé", 12))),
              std::string("nul \0 gardé.", 13));  // the whole message, past a NUL
    EXPECT_EQ(shown(std::runtime_error("autre")), "autre.");
    EXPECT_EQ(shown(std::bad_alloc()), "Mémoire insuffisante.");
    EXPECT_EQ(shown(42), "Erreur inattendue.");
}

}  // namespace
}  // namespace velmora
