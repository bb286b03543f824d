#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace karven {

// The reader format of a file name's extension ("jpeg" for .JPG), empty when we read no such kind.
QByteArray pictureFormatOfExtension(const QString& path);

// Reads a picture file as the kind its extension names (stored paths promise their kind; the content is
// not sniffed). Windows separators in the path are accepted. A null image when the file is missing or
// unreadable, its extension names no kind we read, or its content does not match it.
QImage readPictureFile(const QString& path);

} // namespace karven
