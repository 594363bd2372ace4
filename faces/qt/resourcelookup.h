// SPDX-License-Identifier: MIT
// The program's own resources: the pictures compiled into it.
//
// They live in the Qt resource system under a root folder (kResourceRoot for the program), each
// under an upper-case name without extension: "LIVE" (the logo, an 8-bit BMP) and "MAINICON" (the
// icon, an ICO). A name is looked up without regard to case, so "live" finds "LIVE".
//
// A name that is not there throws velmora::ResourceNotFound "Ressource <name> non trouvée", <name>
// as asked for. A resource that is there but cannot be decoded throws the same: for the program, a
// picture that cannot be read is one it does not have.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

namespace velmora {

inline const QString kResourceRoot = QStringLiteral(":/velmora");

// The bytes of the resource called name under root.
QByteArray resourceBytes(const QString& name, const QString& root = kResourceRoot);

// The bitmap resource called name, decoded in its own format (an 8-bit logo stays 8-bit).
QImage loadBitmapResource(const QString& name, const QString& root = kResourceRoot);

// The icon resource called name.
QIcon loadIconResource(const QString& name, const QString& root = kResourceRoot);

}  // namespace velmora
