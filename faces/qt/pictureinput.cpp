// SPDX-License-Identifier: MIT
#include "faces/qt/pictureinput.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <array>

#include "engine/codec/pictureformat.h"
#include "faces/qt/qtext.h"

namespace velmora {

namespace {

// PNG first: every program that copies a picture offers it, and without loss.
constexpr std::array kReadFormats{PictureFormat::kPng, PictureFormat::kBmp, PictureFormat::kJpeg};

QString mimeType(PictureFormat format)
{
    return toQString(FormatInfo(format).mime_type);
}

}  // namespace

// True does not promise bytes: an offered format may prove empty, and pictureBytes() then returns
// nothing.
bool holdsPicture(const QMimeData& data)
{
    if (data.hasImage()) return true;
    for (const PictureFormat format : kReadFormats)
        if (data.hasFormat(mimeType(format))) return true;
    return false;
}

QByteArray pictureBytes(const QMimeData& data)
{
    for (const PictureFormat format : kReadFormats) {
        const QString type = mimeType(format);
        if (!data.hasFormat(type)) continue;
        QByteArray bytes = data.data(type);
        // A format can be offered and still deliver nothing; the next one is tried then, and the
        // image last.
        if (!bytes.isEmpty()) return bytes;
    }
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull()) return {};
    // This format has no alpha channel, so the white must be there before the picture is blended
    // onto it.
    QImage opaque(image.size(), QImage::Format_RGB888);
    opaque.fill(Qt::white);
    // The temporary painter ends with this statement, so the drawing is finished before save()
    // reads the image.
    QPainter(&opaque).drawImage(0, 0, image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!opaque.save(&buffer, "PNG")) return {};
    return bytes;
}

QString droppedFile(const QMimeData& data)
{
    // Web addresses are skipped, even when they come before a local file.
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) return QDir::toNativeSeparators(url.toLocalFile());
    return {};
}

}  // namespace velmora
