// SPDX-License-Identifier: MIT
#include "faces/qt/resourcelookup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include "engine/barcode/failure.h"
#include "faces/window/texts.h"

namespace velmora {

namespace {

// Finds a resource by name in a folder and decodes it as a bitmap or an icon. Both loaders take
// their bytes from resourceBytes(). A bitmap goes straight to Decode() and Qt's image reader; an
// icon goes through DecodePalettedIcon() first and reaches Decode() only when that returns a null
// image. A missing name and a failed decode end in the same exception, thrown here. Nothing is
// cached, so each call reads the folder again.
[[noreturn]] void ThrowNotFound(const QString& name)
{
    const std::string shown = name.toStdString();
    throw window::ResourceNotFound(shown);
}

QImage Decode(const QString& name, const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    QImage image = reader.read();
    if (image.isNull()) ThrowNotFound(name);
    return image;
}

quint32 U32(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

quint16 U16(const char* at)
{
    return qFromLittleEndian<quint16>(at);
}

// The first image of an icon file when it has 1, 4 or 8 bits a pixel with a palette and a
// transparency mask (as MAINICON has); a null image for anything else. Read here because loading
// Qt's icon reader takes longer than building the whole window.
QImage DecodePalettedIcon(const QByteArray& bytes)
{
    const char* file = bytes.constData();
    // The 6-byte file header and the first 16-byte directory entry must be present before their
    // fields are read; type 1 is an icon.
    if (bytes.size() < 6 + 16 || U16(file) != 0 || U16(file + 2) != 1 || U16(file + 4) == 0)
        return {};
    const quint32 size = U32(file + 6 + 8);
    const quint32 offset = U32(file + 6 + 12);
    const auto available = static_cast<quint64>(bytes.size());
    // Testing the offset first keeps the subtraction from wrapping: in 1000 bytes, offset 900
    // leaves 100, so a size of 200 is refused. At least 40 bytes are needed for the header fields
    // read next.
    if (offset > available || size > available - offset || size < 40) return {};

    const char* header = file + offset;
    const auto width = static_cast<qint32>(U32(header + 4));
    // An icon's header counts the colour rows and the mask rows together: 64 for a picture 32
    // pixels high. Hence the even number and the limit of 512.
    const auto doubleHeight = static_cast<qint32>(U32(header + 8));
    const quint16 bits = U16(header + 14);
    const quint32 used = U32(header + 32);
    if (U32(header) != 40 || width <= 0 || width > 256 || doubleHeight <= 0 || doubleHeight > 512 ||
        doubleHeight % 2 != 0 || U32(header + 16) != 0 || (bits != 1 && bits != 4 && bits != 8))
        return {};
    // Zero stands for a full palette, 256 colours at 8 bits.
    const quint32 colours = used != 0 ? used : 1u << bits;
    if (colours > (1u << bits)) return {};
    const int height = doubleHeight / 2;
    // Rows are padded to 4 bytes: 20 pixels at 4 bits are 80 bits, so 12 bytes, and their mask row
    // takes 4.
    const auto colourRow = static_cast<quint32>((width * bits + 31) / 32 * 4);
    const auto maskRow = static_cast<quint32>((width + 31) / 32 * 4);
    // With the limits above the sum is at most 40 + 1024 + 288 * 256 = 74792, so it cannot
    // overflow. Past this test, the palette, pixel and mask reads stay inside the image's bytes.
    if (40 + colours * 4 + (colourRow + maskRow) * static_cast<quint32>(height) > size) return {};

    const auto* palette = reinterpret_cast<const uchar*>(header + 40);
    const uchar* pixels = palette + colours * 4;
    const uchar* mask = pixels + colourRow * static_cast<quint32>(height);
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    for (int y = 0; y < height; ++y) {
        const auto stored = static_cast<quint32>(height - 1 - y);  // rows are stored bottom-up
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto bit = static_cast<quint32>(x) * bits;
            const uchar byte = pixels[stored * colourRow + bit / 8];
            // The leftmost pixel sits in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
            // 0.
            const quint32 index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            const bool transparent =
                (mask[stored * maskRow + static_cast<quint32>(x) / 8] >> (7 - x % 8) & 1) != 0;
            // An index beyond a shortened palette takes entry 0 instead of reading into the
            // pixels. Entries are stored blue, green, red.
            const uchar* colour = palette + (index < colours ? index : 0) * 4;
            out[x] = transparent ? qRgba(0, 0, 0, 0) : qRgb(colour[2], colour[1], colour[0]);
        }
    }
    return image;
}

}  // namespace

QByteArray resourceBytes(const QString& name, const QString& root)
{
    const QDir folder(root);
    const QStringList entries = folder.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
        QFile file(folder.filePath(entry));
        // An entry that cannot be opened is passed over, and the search goes on to the same
        // exception as for a missing name.
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
    }
    ThrowNotFound(name);
}

QImage loadBitmapResource(const QString& name, const QString& root)
{
    return Decode(name, resourceBytes(name, root), "bmp");
}

QIcon loadIconResource(const QString& name, const QString& root)
{
    const QByteArray bytes = resourceBytes(name, root);
    QImage image = DecodePalettedIcon(bytes);
    if (image.isNull()) image = Decode(name, bytes, "ico");
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace velmora
