#include "platform/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace karven {

QByteArray pictureFormatOfExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "jpeg";
    if (suffix == u"png" || suffix == u"bmp" || suffix == u"ico")
        return suffix.toLatin1();
    // Windows metafiles (.wmf, .emf) have no reader here; like any other kind they show no picture.
    return {};
}

QImage readPictureFile(const QString& path)
{
    const QString file = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QByteArray format = pictureFormatOfExtension(file);
    if (file.isEmpty() || format.isEmpty())
        return {};
    QImageReader reader(file, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

} // namespace karven
