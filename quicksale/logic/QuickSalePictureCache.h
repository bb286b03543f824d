#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

namespace karven {

// Pictures of the quick-sale buttons, read once per file and change: a reload of all 448 buttons
// reads again only the files whose size or time changed since they were read.
class QuickSalePictureCache
{
public:
    // The picture at path (already resolved), or a null image when there is none: the path is empty, the
    // file is missing or unreadable, its extension names no picture kind we read, or its content does not
    // match its extension. The kind follows the extension alone, as the stored paths promise.
    QImage picture(const QString& path);

    // How many files were actually decoded; lets tests see that unchanged files are not read again.
    int decodeCount() const { return m_decodeCount; }
    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };

    QHash<QString, Entry> m_entries;
    int m_decodeCount = 0;
};

} // namespace karven
