#pragma once

#include "report/ReportLayout.h"
#include "report/ReportPictures.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace karven {

class PageCompressor;

// A laid-out report as a preview, a printer or a PDF keeps it: each page packed as it is added (every object's
// style and picture kept once for the whole report, and per object only its place, its text and its lines), and
// unpacked one at a time to be drawn; a report of one page (a receipt) is kept as it was laid out. A page of a few
// hundred cells takes a few kilobytes instead of the better part of a megabyte, so a report of thousands of pages fits
// in memory. Copies share what they hold.
class ReportPages
{
public:
    ReportPages() = default;
    explicit ReportPages(const ReportDocument& document);

    void append(const ReportPage& page);
    int count() const { return int(m_pages.size()) + (m_single ? 1 : 0); }
    bool isEmpty() const { return count() == 0; }
    // The page as it was laid out: equal in every part to the page added.
    ReportPage page(int index) const;
    // Every page unpacked; for short reports (and tests) that read the pages as a whole.
    ReportDocument document() const;

    // The bytes the packed pages take, their shared styles and pictures aside: what grows with the page count.
    qint64 packedBytes() const;

private:
    void pack(const ReportPage& page);
    int styleIndex(const ReportObject& style);
    int pictureIndex(const QString& file, const QImage& picture);
    int nameIndex(const QString& name);

    QList<ReportObject> m_styles;
    QMultiHash<size_t, int> m_styleLookup;
    QList<QImage> m_pictures;
    QHash<QString, QList<int>> m_picturesByFile;
    QStringList m_names;
    QHash<QString, int> m_nameLookup;
    QList<QByteArray> m_pages;
    std::optional<ReportPage> m_single;           // the only page so far, not packed
    std::shared_ptr<PageCompressor> m_compressor; // made at the first page packed
};

// Lays the report out into packed pages, asking keepGoing after each page. false and a Turkish error text when the
// layout fails; false and an empty error when keepGoing stopped it. *pages changes only when the layout is done.
bool layoutReport(const ReportTemplate& report, const ReportData& data, const QDateTime& now, ReportPages* pages,
                  QString* error, const ReportKeepGoing& keepGoing = {}, ReportLayoutWork* work = nullptr);

// Lays the report out as layoutReport does. The pictures it finds not ready are made ready first, by prepare (see
// ReportPicturesPrepare; given none, they are decoded in the calling thread, which is then not the window's), and it
// is laid out again with them: a printout or a PDF has its pictures the first time too. false and prepare's problem
// when it gives false (an empty one: stopped).
bool layoutReportWithPictures(const ReportTemplate& report, const ReportData& data, const QDateTime& now,
                              ReportPages* pages, QString* error, const ReportKeepGoing& keepGoing = {},
                              const ReportPicturesPrepare& prepare = {});

// Lays the template out over made-up data and keeps no page: false and the layout's Turkish error text when it fails.
// Where a template is chosen, what would stop its printing (or needs more work than a layout may do) is said there,
// not at the first print.
bool checkReportLayout(const ReportTemplate& report, const ReportData& sample, QString* error);

} // namespace karven
