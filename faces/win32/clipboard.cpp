// SPDX-License-Identifier: MIT
#include "faces/win32/clipboard.h"

#include <cstring>

#include "engine/barcode/failure.h"
#include "faces/window/texts.h"
#include "engine/codec/bmpencoder.h"

namespace velmora::win32 {

namespace {

constexpr std::size_t kFileHeaderSize = 14;  // the part of a BMP file that a DIB leaves out

[[noreturn]] void ThrowCopyFailed()
{
    throw Exception(std::string(window::kClipboardFailed));
}

// Another program may hold the clipboard for a moment; try a few times.
bool OpenClipboardSoon(HWND owner)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}

}  // namespace

std::vector<std::uint8_t> PackedDib(const Bitmap& picture)
{
    std::vector<std::uint8_t> bytes = EncodeBmp(picture);
    bytes.erase(bytes.begin(), bytes.begin() + kFileHeaderSize);
    return bytes;
}

void CopyToClipboard(HWND owner, const Bitmap& picture)
{
    const std::vector<std::uint8_t> dib = PackedDib(picture);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    if (memory == nullptr) ThrowCopyFailed();
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        ThrowCopyFailed();
    }
    std::memcpy(target, dib.data(), dib.size());
    GlobalUnlock(memory);

    if (!OpenClipboardSoon(owner)) {
        GlobalFree(memory);
        ThrowCopyFailed();
    }
    const bool copied = EmptyClipboard() && SetClipboardData(CF_DIB, memory) != nullptr;
    CloseClipboard();
    if (!copied) {
        GlobalFree(memory);  // the clipboard took it only on success
        ThrowCopyFailed();
    }
}

}  // namespace velmora::win32
