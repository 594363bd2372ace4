// SPDX-License-Identifier: MIT
#include "faces/win32/bitmaps.h"

#include <cstring>
#include <string>

#include "engine/barcode/failure.h"
#include "faces/window/texts.h"
#include "system/windows/widetext.h"

namespace velmora::win32 {

HBITMAP LoadBitmapResource(HINSTANCE module, std::string_view name)
{
    const std::wstring wideName = WideForDisplay(name);
    // Width and height 0, without LR_DEFAULTSIZE, mean the resource's own size.
    // LR_CREATEDIBSECTION keeps its colour format instead of converting it to the screen's.
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(module, wideName.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        throw window::ResourceNotFound(name);
    return bitmap;
}

HBITMAP ToScreenBitmap(const Bitmap& picture)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = picture.Height();  // bottom-up, as the picture stores its rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and goes away with DeleteObject, so `bits` is never
    // freed separately.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        throw Exception(std::string(window::kOutOfResources));
    }
    const auto rows = picture.PixelRows();
    // One block copy is enough only while both sides pad rows alike: a DIB row fills a multiple of
    // 4 bytes, so 5 pixels take 15 bytes plus 1 of padding.
    std::memcpy(bits, rows.data(), rows.size());
    GdiFlush();
    return bitmap;
}

}  // namespace velmora::win32
