// SPDX-License-Identifier: MIT
// What the window reads from outside (faces/window/windowmodel.h, Read): the picture that the
// clipboard or a drop holds, and the file a drop names.
#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

namespace velmora {

// Whether the data holds a picture: the bytes of a picture file format the engine reads
// (image/png, image/bmp, image/jpeg), or an image.
bool holdsPicture(const QMimeData& data);

// The picture file the data holds: the bytes of its first file format of image/png, image/bmp and
// image/jpeg, as the program that put them there wrote them; else its image written as a PNG file,
// on white where it is transparent. Empty when it holds no picture.
QByteArray pictureBytes(const QMimeData& data);

// The first of the data's URLs that names a local file, as a native path; empty when none does.
QString droppedFile(const QMimeData& data);

}  // namespace velmora
