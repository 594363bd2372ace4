// SPDX-License-Identifier: MIT
#include "faces/qt/imageview.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <cstring>
#include <new>

namespace velmora {

namespace {

// Screen readers get an image control as an image (AT-SPI « image »), not a plain widget.
QAccessibleInterface* imageAccessible(const QString& /*className*/, QObject* object)
{
    auto* view = qobject_cast<ImageView*>(object);
    return view != nullptr ? new QAccessibleWidget(view, QAccessible::Graphic) : nullptr;
}

}  // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(&imageAccessible), true);
    (void)factoryInstalled;
}

void ImageView::setPicture(const QImage& picture)
{
    picture_ = picture;
    bitmap_ = Bitmap();
    update();
}

void ImageView::setBitmap(const Bitmap& bitmap)
{
    QImage shown = toImage(bitmap);  // may throw; the control keeps its picture then
    bitmap_ = bitmap;
    picture_ = std::move(shown);
    update();
}

QImage ImageView::toImage(const Bitmap& bitmap)
{
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_BGR888);
    if (image.isNull() && bitmap.Width() > 0 && bitmap.Height() > 0) throw std::bad_alloc();
    const auto rowBytes = static_cast<std::size_t>(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.Row(y), rowBytes);
    return image;
}

void ImageView::paintEvent(QPaintEvent* /*event*/)
{
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace velmora
