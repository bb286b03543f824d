#include "report/ReportLayout.h"

#include "platform/PictureFile.h"
#include "report/ReportExpression.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>

namespace karven {

using Kind = ReportBand::Kind;

const PlacedObject* ReportPage::findText(const QString& text) const
{
    for (const PlacedObject& object : objects) {
        if (object.object.type == ReportObject::Type::Text && object.text == text)
            return &object;
    }
    return nullptr;
}

QStringList ReportPage::texts() const
{
    QStringList result;
    for (const PlacedObject& object : objects) {
        if (object.object.type == ReportObject::Type::Text)
            result.append(object.text);
    }
    return result;
}

QFont reportQFont(const ReportFont& font)
{
    static const QHash<QString, QString> substitutes{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial black"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    const QString lower = font.family.toLower();
    QFont result(substitutes.value(lower, font.family));
    result.setPixelSize(std::max(1, font.pixelSize));
    result.setBold(font.bold || lower == QLatin1String("arial black"));
    result.setItalic(font.italic);
    // Unhinted outlines measure the same on the screen, in a PDF and on a printer.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::ForceOutline);
    return result;
}

namespace {

int textFlags(const ReportObject& object)
{
    int flags = object.wordWrap ? int(Qt::TextWordWrap) : 0;
    switch (object.hAlign) {
    case ReportHAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case ReportHAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case ReportHAlign::Right:
        flags |= Qt::AlignRight;
        break;
    }
    return flags;
}

// Height in mm that a text needs in an object of the given width.
double textHeight(const ReportObject& object, const QString& text, double width)
{
    const QFontMetricsF metrics(reportQFont(object.font));
    if (text.isEmpty())
        return 0;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width / millimetresPerPixel, 1e6), textFlags(object), text);
    return bounds.height() * millimetresPerPixel;
}

class Layouter
{
public:
    Layouter(const ReportTemplate& report, const ReportData& data, const QDateTime& now) : m_report(report)
    {
        m_scope.data = &data;
        m_scope.now = now;
    }

    bool run(ReportDocument* document, QString* error)
    {
        collectBands();
        startPage(true);
        if (m_master) {
            m_masterRows = m_scope.data->dataSet(m_master->dataSet);
            if (!m_masterRows) {
                fail(QStringLiteral("Raporun \"%1\" adlı veri kümesi verilmedi.").arg(m_master->dataSet));
                return finish(error);
            }
            for (int row = 0; row < m_masterRows->rows.size(); ++row)
                m_allRows.append(row);
        }
        setAggregates(m_allRows);
        placeAll(Kind::ReportTitle);
        placeAll(Kind::PageHeader);
        if (m_master)
            runMaster();
        setAggregates(m_allRows);
        placeAll(Kind::Footer);
        finishPage();
        if (m_error.isEmpty())
            document->pages = m_pages;
        return finish(error);
    }

private:
    struct Group
    {
        const ReportBand* header = nullptr;
        QList<const ReportBand*> footers;
        QString key;
        QList<int> rows;
    };

    bool finish(QString* error)
    {
        if (error)
            *error = m_error;
        return m_error.isEmpty();
    }

    void fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    void collectBands()
    {
        for (const ReportBand& band : m_report.bands) {
            if (band.kind == Kind::MasterData && !m_master)
                m_master = &band;
            else if (band.kind == Kind::GroupHeader)
                m_groups.append({&band, {}, {}, {}});
        }
        for (const ReportBand& band : m_report.bands) {
            if (band.kind != Kind::GroupFooter)
                continue;
            auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) {
                return g.header->name.compare(band.group, Qt::CaseInsensitive) == 0;
            });
            if (it == m_groups.end())
                fail(QStringLiteral("\"%1\" grup altlığının grubu \"%2\" şablonda yok.").arg(band.name, band.group));
            else
                it->footers.append(&band);
        }
    }

    QString masterKey() const { return m_master->dataSet.toLower(); }

    void setAggregates(const QList<int>& rows)
    {
        if (m_master)
            m_scope.aggregates.insert(m_master->name.toLower(), {m_master->dataSet, rows});
    }

    // Rows of the master data set, grouped: each row opens the groups whose key changes at it.
    void runMaster()
    {
        const QList<int>& rows = m_allRows;
        // Keys of every group level for every row, and the row ranges of each group run.
        QList<QStringList> keys;
        for (int row : rows) {
            m_scope.currentRows.insert(masterKey(), row);
            QStringList rowKeys;
            for (const Group& group : m_groups) {
                QString problem;
                rowKeys.append(
                    reportValueText(evaluateReportExpression(group.header->condition, m_scope, &problem), {}));
                if (!problem.isEmpty())
                    fail(problem);
            }
            keys.append(rowKeys);
        }
        if (!m_error.isEmpty())
            return;
        const int levels = int(m_groups.size());
        auto groupRows = [&](int start, int level) {
            QList<int> result;
            for (int i = start; i < rows.size(); ++i) {
                if (i > start && firstChangedLevel(keys, i) <= level)
                    break;
                result.append(rows.at(i));
            }
            return result;
        };
        int line = 0;
        for (int i = 0; i < rows.size() && m_error.isEmpty(); ++i) {
            const int changed = i == 0 ? 0 : firstChangedLevel(keys, i);
            if (i > 0 && changed < levels)
                closeGroups(changed);
            for (int level = changed; level < levels; ++level) {
                Group& group = m_groups[level];
                group.key = keys.at(i).at(level);
                group.rows = groupRows(i, level);
                m_scope.currentRows.insert(masterKey(), rows.at(i));
                setAggregates(group.rows);
                placeBand(*group.header);
                line = 0;
            }
            m_scope.currentRows.insert(masterKey(), rows.at(i));
            m_scope.line = ++line;
            setAggregates(levels > 0 ? m_groups.last().rows : m_allRows);
            placeBand(*m_master);
        }
        if (!rows.isEmpty())
            closeGroups(0);
    }

    static int firstChangedLevel(const QList<QStringList>& keys, int i)
    {
        const QStringList& now = keys.at(i);
        const QStringList& before = keys.at(i - 1);
        for (int level = 0; level < now.size(); ++level) {
            if (now.at(level) != before.at(level))
                return level;
        }
        return int(now.size());
    }

    // Prints the footers of the groups from the innermost down to level.
    void closeGroups(int level)
    {
        for (int l = int(m_groups.size()) - 1; l >= level; --l) {
            const Group& group = m_groups.at(l);
            if (group.rows.isEmpty())
                continue;
            m_scope.currentRows.insert(masterKey(), group.rows.last());
            setAggregates(group.rows);
            for (const ReportBand* footer : group.footers)
                placeBand(*footer);
        }
    }

    void placeAll(Kind kind)
    {
        for (const ReportBand& band : m_report.bands) {
            if (band.kind == kind)
                placeBand(band);
        }
    }

    double pageFooterHeight() const
    {
        double height = 0;
        for (const ReportBand& band : m_report.bands) {
            if (band.kind == Kind::PageFooter)
                height += band.spaceBefore + band.height;
        }
        return height;
    }

    double printableBottom() const { return m_report.page.height - m_report.page.margins.bottom(); }

    void startPage(bool first)
    {
        ReportPage page;
        page.size = QSizeF(m_report.page.width, m_report.page.height);
        m_pages.append(page);
        m_scope.page = int(m_pages.size());
        m_y = m_report.page.margins.top();
        m_pageHasContent = false;
        if (!first)
            placeAll(Kind::PageHeader);
    }

    void finishPage()
    {
        ReportPage& page = m_pages.last();
        const double footerTop = m_report.page.endless ? m_y : printableBottom() - pageFooterHeight();
        m_y = std::max(m_y, footerTop);
        placeAll(Kind::PageFooter);
        if (m_report.page.endless)
            page.size.setHeight(m_y + m_report.page.margins.bottom());
        // Page objects lie under the bands.
        QList<PlacedObject> pageObjects;
        const QPointF origin(m_report.page.margins.left(), m_report.page.margins.top());
        for (const ReportObject& object : m_report.pageObjects)
            placeObject(object, origin, &pageObjects);
        page.objects = pageObjects + page.objects;
    }

    void placeBand(const ReportBand& band)
    {
        if (!m_error.isEmpty())
            return;
        QString problem;
        if (!reportConditionHolds(band.visibleIf, m_scope, &problem)) {
            if (!problem.isEmpty())
                fail(problem);
            return;
        }
        QList<PlacedObject> objects;
        double height = layoutObjects(band, &objects);
        const bool isPageBand = band.kind == Kind::PageHeader || band.kind == Kind::PageFooter;
        const double limit = printableBottom() - pageFooterHeight();
        if (!m_report.page.endless && !isPageBand && m_pageHasContent &&
            m_y + band.spaceBefore + height > limit + 1e-9) {
            finishPage();
            startPage(false);
            objects.clear();
            height = layoutObjects(band, &objects); // [Page#] has changed
        }
        const double top = m_y + band.spaceBefore;
        const QPointF origin(m_report.page.margins.left(), top);
        for (PlacedObject& object : objects)
            object.rect.translate(origin);
        ReportPage& page = m_pages.last();
        page.objects.append(objects);
        const double width = m_report.page.width - m_report.page.margins.left() - m_report.page.margins.right();
        page.bands.append({band.kind, band.name, QRectF(m_report.page.margins.left(), top, width, height)});
        m_y = top + height;
        if (!isPageBand)
            m_pageHasContent = true;
    }

    // Evaluates and measures a band's objects at the band's origin; returns the band's height.
    double layoutObjects(const ReportBand& band, QList<PlacedObject>* out)
    {
        QList<PlacedObject> placed;
        QList<double> growth;
        QList<QRectF> design;
        for (const ReportObject& object : band.objects) {
            const qsizetype before = placed.size();
            placeObject(object, QPointF(), &placed);
            if (placed.size() == before)
                continue;
            design.append(object.rect);
            growth.append(placed.last().rect.height() - object.rect.height());
        }
        // Objects under one that grew move down with it.
        double bandGrowth = 0;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            double shift = 0;
            for (qsizetype j = 0; j < placed.size(); ++j) {
                if (j == i || growth.at(j) <= 0)
                    continue;
                const QRectF& above = design.at(j);
                const QRectF& self = design.at(i);
                const bool overlapsHorizontally = above.left() < self.right() && self.left() < above.right();
                if (overlapsHorizontally && self.top() >= above.bottom() - 1e-9)
                    shift = std::max(shift, growth.at(j));
            }
            placed[i].rect.translate(0, shift);
            bandGrowth = std::max(bandGrowth, placed.at(i).rect.bottom() - design.at(i).bottom());
        }
        *out = placed;
        return band.height + bandGrowth;
    }

    void placeObject(const ReportObject& object, QPointF origin, QList<PlacedObject>* out)
    {
        QString problem;
        if (!reportConditionHolds(object.visibleIf, m_scope, &problem)) {
            if (!problem.isEmpty())
                fail(problem);
            return;
        }
        PlacedObject placed;
        placed.object = object;
        placed.rect = object.rect.translated(origin);
        switch (object.type) {
        case ReportObject::Type::Line:
            break;
        case ReportObject::Type::Text:
            placed.text = expandReportText(object.text, object.format, m_scope, &problem);
            if (object.stretch) {
                const double needed = textHeight(object, placed.text, object.rect.width());
                placed.rect.setHeight(std::max(object.rect.height(), needed));
            }
            break;
        case ReportObject::Type::Picture:
            placed.text = expandReportText(object.text, {}, m_scope, &problem);
            if (!placed.text.isEmpty())
                placed.picture =
                    readPictureFile(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(placed.text)), {});
            break;
        case ReportObject::Type::Barcode:
            placed.text = expandReportText(object.text, {}, m_scope, &problem);
            if (!placed.text.isEmpty() && problem.isEmpty()) {
                if (encodeBarcode(object.barcodeType, placed.text, &placed.barcode, &problem)) {
                    const bool turned = object.rotation == 90 || object.rotation == 270;
                    const double length = placed.barcode.width * object.moduleWidth;
                    if (turned)
                        placed.rect.setHeight(length);
                    else
                        placed.rect.setWidth(length);
                }
            }
            break;
        }
        if (!problem.isEmpty()) {
            fail(problem);
            return;
        }
        out->append(placed);
    }

    const ReportTemplate& m_report;
    ReportScope m_scope;
    const ReportBand* m_master = nullptr;
    const ReportDataSet* m_masterRows = nullptr;
    QList<int> m_allRows;
    QList<Group> m_groups;
    QList<ReportPage> m_pages;
    double m_y = 0;
    bool m_pageHasContent = false;
    QString m_error;
};

} // namespace

bool layoutReport(const ReportTemplate& report, const ReportData& data, const QDateTime& now, ReportDocument* document,
                  QString* error)
{
    Layouter layouter(report, data, now);
    return layouter.run(document, error);
}

} // namespace karven
