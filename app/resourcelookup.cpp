/*
 * Finds a picture by name among the files directly inside a folder, reads it whole and decodes it
 * as BMP or ICO. A failed lookup and a failed decode both end in EResNotFound, so callers handle
 * one kind of failure.
 */
#include "app/resourcelookup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include "barcode/errors.h"

namespace velmora {

namespace {

[[noreturn]] void ThrowNotFound(const QString& name)
{
    throw EResNotFound(QStringLiteral("Ressource %1 non trouvée").arg(name).toStdString());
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

}  // namespace

QByteArray ResourceBytes(const QString& name, const QString& root)
{
    const QDir folder(root);
    const QStringList entries = folder.entryList(QDir::Files);
    for (const QString& entry : entries) {
        // The whole file name has to match, extension included: "live" finds "LIVE" but not
        // "live.bmp".
        if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
        QFile file(folder.filePath(entry));
        // A match that cannot be opened does not end the search; another entry differing only in
        // case may still be read.
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
    }
    ThrowNotFound(name);
}

QImage LoadBitmapResource(const QString& name, const QString& root)
{
    return Decode(name, ResourceBytes(name, root), "bmp");
}

QIcon LoadIconResource(const QString& name, const QString& root)
{
    return QIcon(QPixmap::fromImage(Decode(name, ResourceBytes(name, root), "ico")));
}

}  // namespace velmora
