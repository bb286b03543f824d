/*
 * Works out the customer display: the slide interval from its stored seconds, and the split of the
 * second monitor between the picture and the sale panel, with the grid's column widths and font
 * sizes. It also lists the advert pictures of the working folder and runs the slideshow through
 * them. customerDisplayLayout gives the starting widths, and customerDisplayColumns then widens
 * the figure columns at the name column's cost. AdvertSlideshow keeps the list, the next row and
 * the count shown in this round, and next() passes over any picture its loader cannot read.
 */
#include "settings/logic/CustomerDisplayLogic.h"

#include "data/AdvertStore.h"
#include "platform/PictureFile.h"
#include "platform/QuotedText.h"
#include "platform/Rounding.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace karven {

namespace {

// Column widths in hundredths of a percent of the sale panel: S.No, Stok Adı, Miktar, Fiyat, Tutar.
constexpr std::array<int, CustomerDisplayLayout::ColumnCount> kColumnShares{909, 4840, 1031, 1253, 1425};

// The seconds of text when it is a whole number within the bounds.
std::optional<int> slideSeconds(const QString& text)
{
    bool ok = false;
    // The text is read as 64 bits, so a long run of digits fails the range check instead of
    // overflowing an int. "0", "-3" and "86401" all give nullopt.
    const qlonglong seconds = text.trimmed().toLongLong(&ok);
    if (!ok || seconds < 1 || seconds > kMaxSlideSeconds)
        return std::nullopt;
    return int(seconds);
}

} // namespace

int slideIntervalMs(const QString& storedSeconds)
{
    // For example, "12" gives 12000, while "abc" or "" gives 5000.
    return slideSeconds(storedSeconds).value_or(kDefaultSlideSeconds) * 1000;
}

QString slideSecondsError(const QString& text)
{
    // Only truly empty text gets the enter-a-number message; text of just spaces falls through to
    // the range message.
    if (text.isEmpty())
        return QStringLiteral("Lütfen Saniye olarak bir rakam giriniz.");
    if (!slideSeconds(text))
        return QStringLiteral("Resim değişim süresi 1 ile %1 saniye arasında olmalıdır.").arg(kMaxSlideSeconds);
    return {};
}

CustomerDisplayLayout customerDisplayLayout(QSize secondMonitor, int primaryWidth)
{
    CustomerDisplayLayout layout;
    // For example, a monitor 2000 pixels wide and 2000 high gives a picture width of 1060, a panel
    // of 940 and a total height of 195.
    layout.pictureWidth = proportional(secondMonitor.width(), 53, 100);
    layout.panelWidth = proportional(secondMonitor.width(), 47, 100);
    layout.totalHeight = proportional(secondMonitor.height(), 975, 10000);
    for (int c = 0; c < CustomerDisplayLayout::ColumnCount; ++c)
        layout.columnWidths[c] = proportional(layout.panelWidth, kColumnShares[c], 10000);
    // A second monitor of width 0 falls back to the primary width. Otherwise the narrower width
    // wins, so a 1920 till with a 1024 display scales to 1024.
    layout.scaleWidth = secondMonitor.width() > 0 ? std::min(primaryWidth, secondMonitor.width()) : primaryWidth;
    // A scale width of 1000 gives exactly the floors of 11 and 9 points, and a scale width of 2000
    // gives 22 and 18.
    layout.titlePoints = std::max(kReadableTitlePoints, proportional(layout.scaleWidth, 11, 1000));
    layout.cellPoints = std::max(kReadableCellPoints, proportional(layout.scaleWidth, 9, 1000));
    return layout;
}

std::array<int, CustomerDisplayLayout::ColumnCount>
customerDisplayColumns(const CustomerDisplayLayout& layout,
                       const std::array<int, CustomerDisplayLayout::ColumnCount>& needed)
{
    constexpr int names = 1;
    std::array<int, CustomerDisplayLayout::ColumnCount> widths = layout.columnWidths;
    std::array<int, CustomerDisplayLayout::ColumnCount> extra{};
    int wanted = 0;
    for (int c = 0; c < CustomerDisplayLayout::ColumnCount; ++c) {
        // The name column's own need is ignored, because it is the one that gives up room.
        if (c != names)
            extra[c] = std::max(0, needed[c] - widths[c]);
        wanted += extra[c];
    }
    // Spare room is only the part above a quarter of the panel, and it is zero once the name
    // column is already at or below that.
    const int spare = std::max(0, widths[names] - layout.panelWidth / 4);
    const int given = std::min(wanted, spare);
    int handedOut = 0;
    for (int c = 0; c < CustomerDisplayLayout::ColumnCount && wanted > 0; ++c) {
        // Each column gets its shortfall scaled by given/wanted, computed in 64 bits. For example,
        // with a panel of 400, a name column of 130 and shortfalls of 20 and 30, spare is 30, the
        // shares are 12 and 18, and the name column ends at 100. Pixels lost to truncation stay
        // with the name column.
        const int share = int(qint64(extra[c]) * given / wanted);
        widths[c] += share;
        handedOut += share;
    }
    widths[names] -= handedOut;
    return widths;
}

QString advertFolder(const QString& workingFolder)
{
    return QDir(workingFolder).filePath(QStringLiteral("RESIMLER/REKLAM"));
}

QString missingAdvertFolderText(const QString& folder)
{
    return QLatin1Char('"') + quotedPath(QDir::toNativeSeparators(folder)) +
           QStringLiteral("\" Klasör bulunmamaktadır. Lütfen Oluşturunuz.");
}

bool isAdvertPicture(const QString& fileName)
{
    // The last dot decides, so "a.tar.jpg" counts. A name that is only an extension, such as
    // ".png", has its dot at 0 and counts too.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = fileName.mid(dot).toLower();
    return extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg") ||
           extension == QLatin1String(".bmp") || extension == QLatin1String(".png");
}

QStringList listAdvertPictures(const QString& folder)
{
    QStringList paths;
    // Hidden files are included, and the names are sorted with letter case ignored.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!isAdvertPicture(entry.fileName()))
            continue;
        // One name the advert list cannot hold must not cost the others their place in it.
        if (entry.absoluteFilePath().size() > AdvertStore::MaxPathLength) {
            qWarning("Reklam resminin konumu %d karakterden uzun, gösterilmiyor: %s", AdvertStore::MaxPathLength,
                     qPrintable(entry.absoluteFilePath()));
            continue;
        }
        paths << entry.absoluteFilePath();
    }
    return paths;
}

QImage readAdvertPicture(const QString& path)
{
    // An empty path gives a null image without touching the file system.
    if (path.isEmpty())
        return {};
    return readPictureFile(path, pictureFormatOfExtension(path));
}

void AdvertSlideshow::setPictures(const QStringList& paths)
{
    m_paths = paths;
    m_row = 0;
    m_shown = 0;
    m_current.clear();
}

void AdvertSlideshow::rewind(const QStringList& paths)
{
    m_paths = paths;
    m_row = 0;
}

QImage AdvertSlideshow::next()
{
    m_current.clear();
    for (int tries = 0; tries < m_paths.size(); ++tries) {
        // rewind keeps m_shown, so after a shorter list is read again it can be at or past the new
        // size. Whenever either counter reaches the size, both restart and the first picture
        // follows.
        if (m_shown >= m_paths.size() || m_row >= m_paths.size()) {
            m_shown = 0;
            m_row = 0;
        }
        const QString path = m_paths.at(m_row);
        ++m_row;
        ++m_shown;
        // At most one pass over the list is tried, so a list where nothing loads returns null
        // without looping.
        QImage image = m_load(path);
        if (!image.isNull()) {
            m_current = path;
            return image;
        }
    }
    return {};
}

} // namespace karven
