// SPDX-License-Identifier: MIT
// The Windows window's pieces that need no screen: the resources compiled into velmora.exe, the
// missing logo's message, the clipboard's bitmap bytes, the picture handed to the screen, and the
// printed page drawn on a bitmap the size of a page (wine has no printer to print it on).
// Windows only (run under wine).
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "faces/win32/bitmaps.h"
#include "faces/win32/printing.h"
#include "engine/barcode/drawing.h"
#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "faces/window/texts.h"
#include "faces/window/windowmodel.h"

namespace velmora::win32 {
namespace {

// velmora.exe loaded as a file of resources, not run.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryExW(Wide(VELMORA_EXE_PATH).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << VELMORA_EXE_PATH;
    }
    void TearDown() override
    {
        if (module_ != nullptr) FreeLibrary(module_);
    }

    static std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

    // The bytes of a resource, empty when it is missing.
    std::vector<unsigned char> Bytes(const wchar_t* name, const wchar_t* type) const
    {
        HRSRC found = FindResourceW(module_, name, type);
        if (found == nullptr) return {};
        const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module_, found)));
        return {data, data + SizeofResource(module_, found)};
    }

    HMODULE module_ = nullptr;
};

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(ProgramResources, LogoIs133By36With8BitsA256ColourPaletteAndTheGeneratedPixels)
{
    HBITMAP logo = LoadBitmapResource(module_, "live");  // the name asked for, in lower case
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(logo, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBmih.biWidth, 133);
    EXPECT_EQ(section.dsBmih.biHeight, 36);
    EXPECT_EQ(section.dsBmih.biBitCount, 8);
    EXPECT_EQ(section.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
    DeleteObject(logo);

    // The resource holds the generated file without its 14-byte file header: header, 256 colours,
    // rows, byte for byte.
    const std::vector<unsigned char> file = ReadFile(VELMORA_RESOURCE_DIR "/live.bmp");
    ASSERT_GT(file.size(), 14u);
    const std::vector<unsigned char> resource = Bytes(L"LIVE", MAKEINTRESOURCEW(2));  // RT_BITMAP
    EXPECT_EQ(resource, std::vector<unsigned char>(file.begin() + 14, file.end()));
    ASSERT_GE(resource.size(), 40u);
    std::uint32_t colours = 0;
    std::memcpy(&colours, resource.data() + 32, 4);
    EXPECT_EQ(colours, 256u);
}

TEST_F(ProgramResources, IconIsOne32By32ImageOf16Colours)
{
    const std::vector<unsigned char> group = Bytes(L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_EQ(group.size(), 6u + 14u);  // one entry
    EXPECT_EQ(group[2], 1);             // an icon
    EXPECT_EQ(group[4], 1);             // one image
    EXPECT_EQ(group[6], 32);            // width
    EXPECT_EQ(group[7], 32);            // height
    EXPECT_EQ(group[8], 16);            // colours
    EXPECT_EQ(group[12], 4);            // bits per pixel
    HANDLE icon = LoadImageW(module_, L"MAINICON", IMAGE_ICON, 32, 32, 0);
    EXPECT_NE(icon, nullptr);
    if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
}

// The multi-size icon as the system loads it (the images of 64 pixels and more are PNG), and as
// the shell numbers it: the second icon of the file (index 1), after MAINICON, which the Start
// menu shortcut and the entry of "Applications et fonctionnalités" name.
TEST_F(ProgramResources, MultiSizeIconLoadsAtEachSizeAndIsTheSecondIcon)
{
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        HANDLE icon = LoadImageW(module_, L"VELMORA", IMAGE_ICON, side, side, 0);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
        BITMAP colour{};
        ASSERT_NE(info.hbmColor, nullptr);
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, side);
        EXPECT_EQ(colour.bmHeight, side);
        EXPECT_EQ(colour.bmBitsPixel, 32);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(static_cast<HICON>(icon));
    }

    const std::wstring path = Wide(VELMORA_EXE_PATH);
    EXPECT_EQ(ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0), 2u);
    HICON large = nullptr;
    ASSERT_EQ(ExtractIconExW(path.c_str(), 1, &large, nullptr, 1), 1u);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(large, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmBitsPixel, 32);  // MAINICON, index 0, has 4-bit colours
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(large);
}

TEST_F(ProgramResources, ManifestAsksForCommonControlsAndOwnScaling)
{
    const std::vector<unsigned char> bytes = Bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const std::string manifest(bytes.begin(), bytes.end());
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("<dpiAware"), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find("UTF-8</activeCodePage>"), std::string::npos);
}

TEST_F(ProgramResources, VersionInformationIsFrenchWithTheProjectVersion)
{
    const std::wstring path = Wide(VELMORA_EXE_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    auto value = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040C04B0\\") + name;
        if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length))
            return std::wstring();
        return std::wstring(text);
    };
    EXPECT_EQ(value(L"ProductVersion"), Wide(VELMORA_VERSION_TEXT));
    EXPECT_EQ(value(L"ProductName"), L"Velmora");
    EXPECT_EQ(value(L"FileDescription"), L"Velmora : dessin de code-barres");
    EXPECT_EQ(value(L"LegalCopyright"), L"\u00A9 2026 Velmora");
}

TEST(ResourceLoading, AMissingBitmapGivesResourceNotFoundWithItsName)
{
    // This test program has no logo of its own.
    try {
        LoadBitmapResource(GetModuleHandleW(nullptr), "live");
        FAIL() << "no exception";
    } catch (const window::ResourceNotFound& error) {
        EXPECT_EQ(error.Message(), "Ressource live non trouvée");
        EXPECT_EQ(window::ErrorBoxText(std::current_exception()), "Ressource live non trouvée.");
    }
}

TEST(ClipboardBitmap, IsTheBmpFileWithoutItsFileHeader)
{
    const Bitmap picture = DrawPicture(BuildBarPattern("1", "2", "3"));
    const std::vector<std::uint8_t> file = EncodeBmp(picture);
    const std::vector<std::uint8_t> dib = window::PackedDib(picture);
    ASSERT_EQ(dib.size(), 40u + 117600u);
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + 14));
}

TEST(ScreenBitmap, HoldsThePicturesPixelsExactly)
{
    const Bitmap picture = DrawPicture(BuildBarPattern("255", "0", "$F0"));
    HBITMAP bitmap = ToScreenBitmap(picture);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBmih.biWidth, 280);
    EXPECT_EQ(section.dsBmih.biHeight, 140);
    EXPECT_EQ(section.dsBmih.biBitCount, 24);
    const auto rows = picture.PixelRows();
    EXPECT_EQ(std::memcmp(section.dsBm.bmBits, rows.data(), rows.size()), 0);
    DeleteObject(bitmap);
}

// The page Ctrl+P prints, drawn as it is drawn on a printer but on a 24-bit bitmap of the page's
// printable area at 300 dpi: every picture pixel exactly 3 x 3 dots, nothing blended, the numbers in
// black below it and nothing else on the page.
TEST(PrintedPage, WholeDotsAPixelAndTheNumbersUnder)
{
    const window::PrintDevice device{300, 300, 1240, 1748, 25, 25, 1190, 1698};  // A6
    const std::optional<window::PrintPage> page = window::LayOutPrintPage(device);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->scale_x, 3);
    const Bitmap picture = DrawPicture(BuildBarPattern("12", "0", "255"));

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), static_cast<LONG>(device.printable_width),
                      -static_cast<LONG>(device.printable_height), 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(surface, nullptr);
    const HGDIOBJ old = SelectObject(dc, surface);
    const auto row_bytes = static_cast<std::size_t>((device.printable_width * 3 + 3) / 4 * 4);
    std::memset(bits, 0xFF, row_bytes * static_cast<std::size_t>(device.printable_height));
    DrawPage(dc, *page, picture, "12 0 255");
    GdiFlush();
    const auto* dots = static_cast<const std::uint8_t*>(bits);
    const auto dot = [&](long long x, long long y) {
        const std::uint8_t* p = dots + static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    int wrong = 0, text_dots = 0, stray = 0;
    for (long long y = 0; y < device.printable_height; ++y) {
        for (long long x = 0; x < device.printable_width; ++x) {
            const std::array<int, 3> c = dot(x, y);
            const bool in_picture = x >= page->x && x < page->x + page->width && y >= page->y &&
                                    y < page->y + page->height;
            if (in_picture) {
                const bool black = picture.IsBlack(static_cast<int>((x - page->x) / 3),
                                                   static_cast<int>((y - page->y) / 3));
                wrong += c != (black ? std::array<int, 3>{0, 0, 0} : std::array<int, 3>{255, 255, 255});
            } else if (c != std::array<int, 3>{255, 255, 255}) {
                const bool in_text = y >= page->text_top && y < page->text_top + 2 * page->text_height;
                (in_text ? text_dots : stray) += 1;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(text_dots, 100);
    EXPECT_EQ(stray, 0);
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
}

}  // namespace
}  // namespace velmora::win32
