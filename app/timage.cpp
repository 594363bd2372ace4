/*
 * Paints a picture unscaled from the control's top-left corner. picture_ is what gets painted,
 * while bitmap_ holds the pixels it came from and is emptied when a ready-made image is set
 * instead.
 */
#include "app/timage.h"

#include <QPainter>
#include <cstring>

namespace velmora {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    bitmap_ = velmora::Bitmap();
    update();
}

void TImage::SetBitmap(const Bitmap& bitmap)
{
    QImage shown = ToImage(bitmap);  // may throw; the control keeps its picture then
    bitmap_ = bitmap;
    picture_ = std::move(shown);
    update();
}

QImage TImage::ToImage(const Bitmap& bitmap)
{
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_BGR888);
    if (image.isNull() && bitmap.Width() > 0 && bitmap.Height() > 0) throw std::bad_alloc();
    const auto row_bytes = static_cast<std::size_t>(bitmap.Width()) * 3;
    // Copied row by row because QImage pads each line to a multiple of four bytes: 5 pixels take
    // 15 bytes in a 16-byte line.
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.Row(y), row_bytes);
    return image;
}

void TImage::paintEvent(QPaintEvent* /*event*/)
{
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace velmora
