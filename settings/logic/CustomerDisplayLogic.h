#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace karven {

// The customer display's switch ("2Ekran"): on, it opens at start.
inline const QString kCustomerDisplayOn = QStringLiteral("Aktif");
inline const QString kCustomerDisplayOff = QStringLiteral("Pasif");

inline constexpr int kDefaultSlideSeconds = 5;
// A day: any longer and the advert would never change during opening hours.
inline constexpr int kMaxSlideSeconds = 86400;

// The slide interval in milliseconds for a stored "2EkranSure": its seconds when it is a whole number from
// 1 to kMaxSlideSeconds, else (empty, 0, not a number, too large) the default 5 seconds.
int slideIntervalMs(const QString& storedSeconds);
// What the seconds box may save: empty when text is a whole number from 1 to kMaxSlideSeconds, else the
// Turkish message to show.
QString slideSecondsError(const QString& text);

// The smallest sizes a customer reads on the display: its grid's cells and titles never start smaller.
inline constexpr int kReadableCellPoints = 9;
inline constexpr int kReadableTitlePoints = 11;

// Sizes on the second monitor. The split and the columns follow the second monitor's width. The window's
// scale and the grid's fonts follow the primary screen's width, or the display's own where the display is
// narrower: a wider till's sizes would be squeezed to a few pixels in the display's columns.
struct CustomerDisplayLayout
{
    static constexpr int ColumnCount = 5;
    int pictureWidth = 0; // sImage1 in the sale layout
    int panelWidth = 0;   // Panel1 in the sale layout
    int totalHeight = 0;  // sPanel466
    std::array<int, ColumnCount> columnWidths{};
    int scaleWidth = 0;  // the screen width the window's sizes and the grid's fonts follow
    int titlePoints = 0; // column titles
    int cellPoints = 0;  // cells
};
CustomerDisplayLayout customerDisplayLayout(QSize secondMonitor, int primaryWidth);

// The grid's columns for what they show now: a column of figures as wide as its widest figure or its title
// needs (needed, in pixels), "Stok Adı" (column 1, whose names elide) giving up the room down to a quarter
// of the sale panel; where that is not enough, the figure columns share what there is.
std::array<int, CustomerDisplayLayout::ColumnCount>
customerDisplayColumns(const CustomerDisplayLayout& layout,
                       const std::array<int, CustomerDisplayLayout::ColumnCount>& needed);

// The advert folder of a working folder: "RESIMLER/REKLAM".
QString advertFolder(const QString& workingFolder);
// The message when the advert folder is missing.
QString missingAdvertFolderText(const QString& folder);
// A picture the display shows: ".jpg", ".jpeg", ".bmp" or ".png", in any letter case.
bool isAdvertPicture(const QString& fileName);
// The full paths of the advert pictures in folder, files only, by name; a path too long for the advert list
// (REKLAM) is left out, the others stay.
QStringList listAdvertPictures(const QString& folder);

// Reads an advert: a regular file, in the format its extension names; a null image when it fails.
QImage readAdvertPicture(const QString& path);

// The slideshow over the listed pictures: each tick shows the next one, the first after the last. A picture
// that does not load is passed over in the same tick, so a damaged file costs no empty slide.
class AdvertSlideshow
{
public:
    using Loader = std::function<QImage(const QString& path)>;

    explicit AdvertSlideshow(Loader load = readAdvertPicture) : m_load(std::move(load)) {}

    // A new list: the next tick shows its first picture.
    void setPictures(const QStringList& paths);
    // The list read again (the second-screen settings closed): the next picture is the first again, the
    // count of this round stays.
    void rewind(const QStringList& paths);
    const QStringList& pictures() const { return m_paths; }

    // The picture of the next tick; a null image when none of the list loads (or the list is empty).
    QImage next();
    // The path next() returned last; empty when it found nothing.
    QString currentPath() const { return m_current; }

private:
    Loader m_load;
    QStringList m_paths;
    int m_row = 0;   // the picture to show next
    int m_shown = 0; // shown in this round
    QString m_current;
};

} // namespace karven
