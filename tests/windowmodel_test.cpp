// SPDX-License-Identifier: MIT
// The window without a toolkit, as both windows use it: the draw command and what a failed draw
// leaves, the file a save writes, the clipboard's payloads, and the error box's text.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pictureformat.h"
#include "engine/codec/pngdecoder.h"
#include "faces/window/texts.h"
#include "faces/window/windowmodel.h"
#include "system/filesaver.h"
#include "tests/picture_oracle.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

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
    EXPECT_EQ(model.Draw("-2147483648", "+0", "$FF"), std::nullopt);
    EXPECT_EQ(model.Description(), "Code-barres des nombres -2147483648, 0 et 255");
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
    EXPECT_EQ(*model.WorkingPicture(), FrameAndBand());
}

TEST(WindowModel, SaveWritesThePictureShownInTheDefaultFormat)
{
    test::TempFolder folder;
    WindowModel model;
    ASSERT_EQ(model.Draw("200", "17", "255"), std::nullopt);
    model.Save(folder / "a.bmp");
    EXPECT_EQ(test::ReadFileBytes(folder / "a.bmp"), test::ExpectedBmpFile(CodeNumbers(200, 17, 255)));

    EXPECT_EQ(window::kSaveFormats.front(), PictureFormat::kBmp);
    ASSERT_EQ(window::SaveFileTypes().size(), window::kSaveFormats.size());
    EXPECT_EQ(window::SaveFileTypes().front().name, "bmp");
    EXPECT_EQ(window::SaveFileTypes().front().pattern, "*.bmp");
    EXPECT_EQ(window::SaveDefaultSuffix(), "bmp");
    model.Save(folder / "b.png", PictureFormat::kPng);
    EXPECT_EQ(test::ReadFileBytes(folder / "b.png"),
              EncodePicture(CodeNumbers(200, 17, 255), PictureFormat::kPng, {.title = model.Title()}));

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
