#include "quicksale/logic/QuickSalePictureCache.h"

#include "platform/PictureFile.h"

#include <QFileInfo>

namespace karven {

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
    if (!pictureFormatOfExtension(path).isEmpty()) {
        ++m_decodeCount;
        image = readPictureFile(path);
    }
    m_entries.insert(path, Entry{modified, size, image});
    return image;
}

} // namespace karven
