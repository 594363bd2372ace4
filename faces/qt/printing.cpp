// SPDX-License-Identifier: MIT
#include "faces/qt/printing.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

#include "faces/qt/imageview.h"
#include "faces/window/printpage.h"
#include "faces/window/texts.h"

namespace velmora {
namespace {

window::PrintDevice deviceOf(const QPrinter& printer)
{
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    return {printer.logicalDpiX(), printer.logicalDpiY(), paper.width(), paper.height(),
            printable.x() - paper.x(), printable.y() - paper.y(), printable.width(),
            printable.height()};
}

}  // namespace

void printTrueSize(QPrinter& printer, const Bitmap& picture, const QString& text)
{
    const std::optional<window::PrintPage> page = window::LayOutPrintPage(deviceOf(printer));
    if (!page)
        throw Exception(std::string(window::kPageTooSmall));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(std::string(window::kPrintFailed));
    // Every pixel a block of whole dots: no smoothing of the picture, and its pixels kept as they
    // are (a PDF printer would otherwise store the picture as a JPEG, blurring the bars).
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QRect(static_cast<int>(page->x), static_cast<int>(page->y),
                            static_cast<int>(page->width), static_cast<int>(page->height)),
                      ImageView::toImage(picture).convertToFormat(QImage::Format_Grayscale8));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(page->font_points);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Centred under the picture, however wide the line is.
    const int centre = static_cast<int>(page->x + page->width / 2);
    const int half = static_cast<int>(page->width);
    painter.drawText(QRect(centre - half, static_cast<int>(page->text_top), 2 * half,
                           static_cast<int>(page->text_height) * 2),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
    if (!painter.end())
        throw Exception(std::string(window::kPrintFailed));
}

}  // namespace velmora
