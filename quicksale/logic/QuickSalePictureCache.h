#pragma once

#include "platform/PictureFile.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

namespace karven {

// Pictures of the quick-sale buttons. Files are read in the background (a picture on a stalled share must
// not hold up the sale screen), once per file and change: a reload of all 448 buttons reads again only the
// files whose size or time changed since they were read.
class QuickSalePictureCache : public QObject
{
    Q_OBJECT
public:
    explicit QuickSalePictureCache(QObject* parent = nullptr);

    // The picture last read at path (already resolved), at once, and a look at the file in the background;
    // pictureRead() follows when what it shows has changed. A null image while none was read, or when there
    // is none: the path is empty, the file is missing or unreadable, its extension names no picture kind we
    // read, or its content does not match its extension. The kind follows the extension alone, as the
    // stored paths promise.
    QImage picture(const QString& path);
    // The picture last read at path, without looking at the file again.
    QImage cached(const QString& path) const { return m_entries.value(path).image; }
    // Files asked for and not yet looked at.
    bool busy() const { return !m_asked.isEmpty(); }

    // How many files were actually decoded; lets tests see that unchanged files are not read again.
    int decodeCount() const { return m_decodeCount; }
    void clear() { m_entries.clear(); }

    // The reader format of a file name's extension ("jpeg" for .JPEG), empty when we read no such kind.
    static QByteArray formatOfExtension(const QString& path) { return pictureFormatOfExtension(path); }

signals:
    void pictureRead(const QString& path, const QImage& picture);

private:
    void read(const QString& path, const QImage& picture, const PictureStamp& stamp, bool unchanged);

    struct Entry
    {
        PictureStamp stamp;
        QImage image;
    };

    PictureLoader m_loader;
    QHash<QString, Entry> m_entries;
    QSet<QString> m_asked;
    int m_decodeCount = 0;
};

} // namespace karven
