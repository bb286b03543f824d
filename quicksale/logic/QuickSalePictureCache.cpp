#include "quicksale/logic/QuickSalePictureCache.h"

#include <QFileInfo>
#include <QImageReader>

namespace karven {

QByteArray QuickSalePictureCache::formatOfExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "jpeg";
    if (suffix == u"png" || suffix == u"bmp" || suffix == u"ico")
        return suffix.toLatin1();
    // Windows metafiles (.wmf, .emf) have no reader here; like any other kind they show no picture.
    return {};
}

QImage QuickSalePictureCache::picture(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_entries.remove(path);
        return {};
    }
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    const auto found = m_entries.constFind(path);
    if (found != m_entries.cend() && found->modified == modified && found->size == size)
        return found->image;

    QImage image;
    const QByteArray format = formatOfExtension(path);
    if (!format.isEmpty()) {
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        ++m_decodeCount;
        image = reader.read();
    }
    m_entries.insert(path, Entry{modified, size, image});
    return image;
}

} // namespace karven
