// SPDX-License-Identifier: MIT
#include "faces/win32/printing.h"

#include <commdlg.h>

#include <optional>
#include <string>
#include <utility>

#include "faces/window/texts.h"
#include "system/windows/widetext.h"

namespace velmora::win32 {
namespace {

// Prints one page: PrintPicture gets a printer context from the system dialog, has the page laid
// out from the measures DeviceOf reads, then has DrawPage put the picture and its text on it.
// Failures leave as exceptions through Fail, and the destructors of DialogResult and Document undo
// what was begun. The calls must run in the order StartDoc, StartPage, drawing, EndPage, EndDoc.
[[noreturn]] void Fail(std::string_view text)
{
    throw Exception(std::string(text));
}

// What PrintDlgW hands back, freed whatever happens.
struct DialogResult {
    PRINTDLGW dialog{};
    ~DialogResult()
    {
        // PrintPicture declares its DialogResult before its Document, so on a failure the document
        // is aborted while this context still exists.
        if (dialog.hDC != nullptr) DeleteDC(dialog.hDC);
        if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
    }
};

// A document begun on a printer: aborted unless it was ended.
class Document {
public:
    Document(HDC dc, const std::wstring& name) : dc_(dc)
    {
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = name.c_str();
        // Throwing from the constructor means the destructor never runs, so a document that did
        // not start is not aborted.
        if (StartDocW(dc_, &info) <= 0) Fail(window::kPrintFailed);
    }
    ~Document()
    {
        if (dc_ != nullptr) AbortDoc(dc_);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    void End()
    {
        // dc_ is cleared before EndDoc is called, so the destructor does not abort the document
        // afterwards, even when EndDoc fails and this throws.
        if (EndDoc(std::exchange(dc_, nullptr)) <= 0) Fail(window::kPrintFailed);
    }

private:
    HDC dc_;
};

int Dots(long long value)
{
    return static_cast<int>(value);
}

}  // namespace

window::PrintDevice DeviceOf(HDC dc)
{
    return {GetDeviceCaps(dc, LOGPIXELSX),       GetDeviceCaps(dc, LOGPIXELSY),
            GetDeviceCaps(dc, PHYSICALWIDTH),    GetDeviceCaps(dc, PHYSICALHEIGHT),
            GetDeviceCaps(dc, PHYSICALOFFSETX),  GetDeviceCaps(dc, PHYSICALOFFSETY),
            GetDeviceCaps(dc, HORZRES),          GetDeviceCaps(dc, VERTRES)};
}

void DrawPage(HDC dc, const window::PrintPage& page, const Bitmap& picture, std::string_view text)
{
    const Bytes dib = window::PackedDib(picture);  // a 24-bit header and rows, no palette
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    SetStretchBltMode(dc, COLORONCOLOR);
    if (StretchDIBits(dc, Dots(page.x), Dots(page.y), Dots(page.width), Dots(page.height), 0, 0,
                      picture.Width(), picture.Height(), dib.data() + info->bmiHeader.biSize, info,
                      DIB_RGB_COLORS, SRCCOPY) == 0)
        Fail(window::kPrintFailed);
    // A negative height asks for that character height, without the internal leading a positive
    // one would include.
    HFONT font = CreateFontW(-Dots(page.text_height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    if (font == nullptr) Fail(window::kPrintFailed);
    const HGDIOBJ old = SelectObject(dc, font);
    SetTextAlign(dc, TA_CENTER | TA_TOP | TA_NOUPDATECP);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring line = WideForDisplay(text);
    // With TA_CENTER the x given is the middle of the line: a picture at 100, 301 dots wide,
    // centres its text on 100 + 150 = 250.
    const BOOL drawn = TextOutW(dc, Dots(page.x + page.width / 2), Dots(page.text_top), line.c_str(),
                                static_cast<int>(line.size()));
    // The font must leave the context before it can be deleted, and the result of the drawing is
    // checked only after that, so a failure does not leak the font.
    SelectObject(dc, old);
    DeleteObject(font);
    if (!drawn) Fail(window::kPrintFailed);
}

void PrintPicture(HWND owner, const window::WindowModel& model)
{
    if (model.Picture().Width() == 0) return;  // nothing drawn yet
    DialogResult result;
    PRINTDLGW& dialog = result.dialog;
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    if (!PrintDlgW(&dialog)) {
        // PrintDlgW returns FALSE for a cancel as well as for a failure; only an extended error of
        // 0 means the user cancelled.
        const DWORD error = CommDlgExtendedError();
        if (error == PDERR_NODEFAULTPRN || error == PDERR_PRINTERNOTFOUND) Fail(window::kNoPrinter);
        if (error != 0) Fail(window::kPrintFailed);
        return;  // cancelled
    }
    // The layout is settled before the document begins, so a page that is too small starts no
    // print job.
    const std::optional<window::PrintPage> page = window::LayOutPrintPage(DeviceOf(dialog.hDC));
    if (!page) Fail(window::kPageTooSmall);
    Document document(dialog.hDC, WideForDisplay(model.Title()));
    if (StartPage(dialog.hDC) <= 0) Fail(window::kPrintFailed);
    DrawPage(dialog.hDC, *page, model.Picture(), model.NumbersText());
    if (EndPage(dialog.hDC) <= 0) Fail(window::kPrintFailed);
    document.End();
}

}  // namespace velmora::win32
