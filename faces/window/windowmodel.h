// SPDX-License-Identifier: MIT
// What both windows do, without a toolkit: the draw, save and copy commands and the start state.
// Each window keeps one WindowModel and shows what it says.
//
// Draw: a new working picture with the frame and the chevron band, then the bars of the three box
// texts (given left, middle, right; read right box first, so that the first rejected text in that
// order is the one reported). Once the picture is complete it becomes the picture shown, with its
// title ("Velmora 1 2 3", after its numbers). A rejected text leaves the picture shown as it was,
// and the working picture stopped before the bars; Draw then gives the error box's text.
//
// Save: the picture shown, in the format the name's extension names among those the engine writes
// (BMP, the table's first format, for a name without extension or with another one), written
// under the name with the system's safe save; its failures are thrown. The save dialog offers
// every format written, BMP first and selected; a name typed without extension gets the selected
// type's extension.
//
// Copy: what the clipboard gets, all with exactly the picture's pixels: the picture as a PNG file,
// as an SVG file titled like the picture, and as a device-independent bitmap (the BMP file without
// its 14-byte file header). Nothing before the first draw.
//
// Description: what a screen reader says of the picture shown: the three numbers it was drawn
// from, left to right (PictureDescription), or kNoPictureDescription before the first complete
// draw.
//
// Print: the picture shown at true size with its numbers under it (faces/window/printpage.h), on
// the printer the platform's print dialog gives.
//
// Read: a picture dropped on the window, pasted (Ctrl+V when the clipboard holds a picture) or
// opened (Ctrl+O, « Ouvrir une image… ») is read as velmora-cli decode reads a file: its first code
// in reading order gives the three boxes their texts (its numbers in decimal, left to right), and
// the window then draws as if they had been typed. When no code is read the boxes keep their texts
// and the error box says "<source> : <reason>": the file's name, or kClipboardSource. The open
// dialog offers the formats the engine reads (OpenFilePatterns).
//
// Start: the boxes get kStartText in the order of kStartOrder, then the window draws.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/barcode/raster.h"
#include "engine/codec/pictureformat.h"
#include "faces/window/layout.h"
#include "faces/window/texts.h"

namespace velmora::window {

inline constexpr std::string_view kStartText = "0";
inline constexpr std::array<layout::Control, 3> kStartOrder{layout::kRightBox, layout::kMiddleBox,
                                                            layout::kLeftBox};

// The formats the save dialog offers: every format the engine writes, in the order of the format
// table, whose first one (BMP) is the default.
std::vector<PictureFormat> SaveFormats();

// The format a save writes under a file name: the one its extension names when the engine writes
// it, the default otherwise.
PictureFormat SaveFormatOf(std::string_view file_name) noexcept;

// The save dialog's file types, one for each format offered: its name ("bmp"), the pattern of its
// files ("*.bmp") and the extension a name typed without one gets while it is selected ("bmp").
struct SaveFileType {
    std::string_view name;
    std::string pattern;
    std::string_view suffix;
};
std::vector<SaveFileType> SaveFileTypes();
// The first type's suffix, the one selected when the dialog opens: "bmp".
std::string_view SaveDefaultSuffix() noexcept;

// The open dialog's one file type, kOpenFilterName: the pattern of each format the engine reads,
// in the order of the format table ("*.bmp", "*.png", "*.jpg", "*.jpeg").
std::vector<std::string> OpenFilePatterns();

// What reading a picture gave: the three box texts (left, middle, right) of its first code, or the
// error box's text.
struct PictureRead {
    std::array<std::string, 3> box_texts;
    std::string error;  // empty when a code was read

    bool Succeeded() const noexcept { return error.empty(); }
};

// Reads the bytes of a picture file; `source` names them in the error box's text.
PictureRead ReadPicture(std::span<const std::uint8_t> bytes, std::string_view source);
// Reads the file at `path` (at most kMaxPictureFileBytes), named by `path` in the error box's text.
PictureRead ReadPictureFile(const std::string& path);

struct ClipboardCopy {
    Bytes png;
    Bytes svg;
    Bytes dib;
};

// The BMP file of the picture without its file header: a packed device-independent bitmap.
Bytes PackedDib(const Bitmap& picture);

// The BMP file of a packed device-independent bitmap, as another program leaves one on the
// clipboard: the 14-byte file header put before it, whose pixel offset skips the information
// header, the three colour masks that follow a 40-byte header with masks, and the colour table
// (the number of colours the header gives, else 2, 16 or 256 for 1, 4 or 8 bits per pixel, of 3
// bytes each after a 12-byte header, of 4 otherwise). Nothing else is checked: the BMP reader
// refuses what is not a picture, with its reason. PackedDib's inverse.
Bytes BmpFileOfPackedDib(std::span<const std::uint8_t> dib);

class WindowModel {
public:
    // The draw command (see the top of this file): nothing when the picture was drawn, the error
    // box's text when it was not. Throws only when memory is short even for that text.
    std::optional<std::string> Draw(std::string_view left, std::string_view middle,
                                    std::string_view right);

    // The picture shown, 0 x 0 before the first complete draw, and its title.
    const Bitmap& Picture() const noexcept { return picture_; }
    const std::string& Title() const noexcept { return title_; }
    const std::string& Description() const noexcept { return description_; }
    // The three numbers of the picture shown, "1 2 3": the line printed under it.
    const std::string& NumbersText() const noexcept { return numbers_text_; }
    // The picture of the latest draw, complete or not; null before the first draw.
    const Bitmap* WorkingPicture() const noexcept { return working_.get(); }

    // The save command's writing, in SaveFormatOf(file_name); FileCreateError, WriteError when it
    // fails.
    void Save(const std::string& file_name) const;

    // The copy command's payloads; nothing before the first draw.
    std::optional<ClipboardCopy> Copy() const;

private:
    std::unique_ptr<Bitmap> working_;
    Bitmap picture_;
    std::string title_;
    std::string description_{kNoPictureDescription};
    std::string numbers_text_;
};

}  // namespace velmora::window
