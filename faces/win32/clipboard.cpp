// SPDX-License-Identifier: MIT
#include "faces/win32/clipboard.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/codec/pictureformat.h"
#include "engine/reading/readcodes.h"
#include "faces/window/texts.h"
#include "system/windows/widetext.h"

namespace velmora::win32 {

namespace {

[[noreturn]] void ThrowCopyFailed()
{
    throw Exception(std::string(window::kClipboardFailed));
}

// Movable global memory holding the bytes, as the clipboard takes it; null when there is no room.
HGLOBAL GlobalCopy(const Bytes& bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (memory == nullptr) return nullptr;
    void* target = GlobalLock(memory);
    // An empty payload ends here too: zero bytes of movable memory give a discarded block, which
    // cannot be locked. CopyToClipboard then treats it like a lack of memory.
    if (target == nullptr) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    return memory;
}

// Another program may hold the clipboard for a moment; try a few times.
bool OpenClipboardSoon(HWND owner)
{
    // Ten attempts with 20 ms after each failure block the calling thread for roughly 200 ms at
    // worst.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}

// The bytes of a clipboard format, at most kMaxPictureFileBytes; the clipboard is open.
Bytes ClipboardBytes(UINT format)
{
    // The handle stays the clipboard's property: it is not freed here, and its bytes are copied
    // out because it may not be used after the clipboard is closed.
    HGLOBAL memory = GetClipboardData(format);
    if (memory == nullptr) throw Exception(std::string(window::kClipboardReadFailed));
    // This is the size of the block, which can be larger than what the other program asked for, so
    // a few extra bytes may follow the data. The limit is tested before anything is copied.
    const SIZE_T size = GlobalSize(memory);
    if (size > kMaxPictureFileBytes) {
        throw Exception(DisplayText(std::string(window::kClipboardSource) + " : " +
                                    DescribeWith(Reason::kInputTooLarge, kMaxPictureFileBytes)));
    }
    const void* data = GlobalLock(memory);
    if (data == nullptr) throw Exception(std::string(window::kClipboardReadFailed));
    const auto* first = static_cast<const std::uint8_t*>(data);
    Bytes bytes(first, first + size);
    GlobalUnlock(memory);
    return bytes;
}

UINT PngFormat()
{
    // Registering a name again returns the same number, so repeated calls are harmless. 0 means
    // failure, which the callers test for.
    return RegisterClipboardFormatW(kPngFormat);
}

}  // namespace

bool ClipboardHoldsPicture()
{
    const UINT png = PngFormat();
    return (png != 0 && IsClipboardFormatAvailable(png)) || IsClipboardFormatAvailable(CF_DIB) ||
           IsClipboardFormatAvailable(CF_DIBV5);
}

bool ClipboardHoldsText()
{
    return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

std::optional<Bytes> ClipboardPicture(HWND owner)
{
    // Asked before opening, so a clipboard without a picture costs no waiting. The formats are
    // tested again once it is open, because another program may have changed the content in
    // between.
    if (!ClipboardHoldsPicture()) return std::nullopt;
    if (!OpenClipboardSoon(owner)) throw Exception(std::string(window::kClipboardReadFailed));
    // Closed on every way out, a throw included.
    struct Closer {
        // Declared only after opening has succeeded, so a clipboard held by someone else is never
        // closed from here.
        ~Closer() { CloseClipboard(); }
    } closer;
    const UINT png = PngFormat();
    if (png != 0 && IsClipboardFormatAvailable(png)) return ClipboardBytes(png);
    for (const UINT bitmap : {CF_DIB, CF_DIBV5})
        if (IsClipboardFormatAvailable(bitmap)) return window::BmpFileOfPackedDib(ClipboardBytes(bitmap));
    return std::nullopt;
}

void CopyToClipboard(HWND owner, const window::ClipboardCopy& copy)
{
    const UINT png = RegisterClipboardFormatW(kPngFormat);
    const UINT svg =
        RegisterClipboardFormatW(WideForDisplay(FormatInfo(PictureFormat::kSvg).mime_type).c_str());
    if (png == 0 || svg == 0) ThrowCopyFailed();
    struct Item {
        UINT format;
        HGLOBAL memory;
    };
    // All three blocks are made before the clipboard is opened and emptied, so running out of
    // memory leaves its former content in place.
    std::array<Item, 3> items{{{CF_DIB, GlobalCopy(copy.dib)},
                               {png, GlobalCopy(copy.png)},
                               {svg, GlobalCopy(copy.svg)}}};
    // The clipboard owns what it took; the rest is freed here.
    const auto freeLeft = [&items] {
        for (Item& item : items)
            if (item.memory != nullptr) GlobalFree(item.memory);
    };
    for (const Item& item : items) {
        if (item.memory == nullptr) {
            freeLeft();
            ThrowCopyFailed();
        }
    }
    if (!OpenClipboardSoon(owner)) {
        freeLeft();
        ThrowCopyFailed();
    }
    // Emptying also makes `owner` the clipboard's owner, and has to come before the data is set.
    bool copied = EmptyClipboard() != 0;
    for (Item& item : items) {
        if (!copied) break;
        copied = SetClipboardData(item.format, item.memory) != nullptr;
        // Once accepted, the block belongs to the system, and the null keeps freeLeft from freeing
        // it. If the PNG is refused after the bitmap was taken, the loop stops, freeLeft frees the
        // PNG and SVG blocks, and the bitmap stays on the clipboard.
        if (copied) item.memory = nullptr;
    }
    // Closed before the possible throw below, so a failed copy does not keep other programs out.
    CloseClipboard();
    freeLeft();
    if (!copied) ThrowCopyFailed();
}

}  // namespace velmora::win32
