// SPDX-License-Identifier: MIT
// An image control: shows one picture at natural size, its top-left pixel at the control's
// top-left corner, neither stretched nor centred. Where the picture does not cover the control the
// window's colour shows; what reaches past the control is cut off. An empty control shows nothing.
//
// The control can hold its picture two ways: a QImage (the logo), or a barcode bitmap, of which it
// keeps its own copy, the one that is saved, next to the QImage that is shown. The QImage of a
// bitmap has the same pixels, so what is on screen is exactly what a save writes.
//
// Screen readers see the control as an image (QAccessible::Graphic) with its accessible name and
// description.
#pragma once

#include <QImage>
#include <QWidget>

#include "engine/barcode/raster.h"

namespace velmora {

class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    // Shows a picture; the control keeps no bitmap of it.
    void setPicture(const QImage& picture);
    // Shows a copy of a bitmap and keeps another copy of it for bitmap(). When the copy cannot be
    // made (std::bad_alloc) the control keeps what it had.
    void setBitmap(const Bitmap& bitmap);

    const QImage& picture() const noexcept { return picture_; }
    // The bitmap given to setBitmap; 0 x 0 when none was given.
    const Bitmap& bitmap() const noexcept { return bitmap_; }

    // The QImage that shows a bitmap: the same pixels, 24 bits, top row first.
    static QImage toImage(const Bitmap& bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    Bitmap bitmap_;
};

}  // namespace velmora
