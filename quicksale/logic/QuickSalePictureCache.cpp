/*
 * Serves button pictures from memory at once and has PictureLoader look at the files in the
 * background. picture() starts a look, read() takes the loader's answer, and m_asked keeps one
 * look per path in flight.
 */
#include "quicksale/logic/QuickSalePictureCache.h"

namespace karven {

QuickSalePictureCache::QuickSalePictureCache(QObject* parent) : QObject(parent)
{
    connect(&m_loader, &PictureLoader::loaded, this,
            [this](const QString& path, const QImage& picture, const PictureStamp& stamp, bool unchanged) {
                read(path, picture, stamp, unchanged);
            });
}

QImage QuickSalePictureCache::picture(const QString& path)
{
    const QByteArray format = formatOfExtension(path);
    if (path.isEmpty() || format.isEmpty())
        return {};
    if (!m_asked.contains(path)) {
        m_asked.insert(path);
        // The stored stamp lets the loader answer unchanged without decoding again.
        m_loader.load(path, format, m_entries.value(path).stamp);
    }
    return cached(path);
}

void QuickSalePictureCache::read(const QString& path, const QImage& picture, const PictureStamp& stamp, bool unchanged)
{
    m_asked.remove(path);
    if (unchanged)
        return;
    if (stamp.size >= 0)
        ++m_decodeCount;
    // Emits when a picture appears, or when one shown before is replaced or gone.
    const bool shown = m_entries.contains(path) && !m_entries.value(path).image.isNull();
    m_entries.insert(path, Entry{stamp, picture});
    if (shown || !picture.isNull())
        emit pictureRead(path, picture);
}

} // namespace karven
