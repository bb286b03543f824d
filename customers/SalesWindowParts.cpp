/*
 * Helpers shared by the sales windows. salesGrid() makes a read-only grid that reapplies its
 * column widths whenever the model resets. datePicker() makes a dd.MM.yyyy date picker with a
 * calendar popup. periodAccepted() runs checkDateRange() against today and points the user at the
 * offending picker. previewSummary() builds the day summary report from the texts a
 * SalesFiguresPanel shows and opens its preview.
 */
#include "customers/SalesWindowParts.h"

#include "customers/SalesFiguresPanel.h"
#include "customers/logic/SalesSummary.h"
#include "data/ShopStore.h"
#include "platform/Prompt.h"
#include "platform/ui/TextFitting.h"
#include "report/BuiltinReports.h"
#include "report/ui/ReportPreview.h"
#include "users/logic/Session.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>

namespace karven {

QTableView* salesGrid(QWidget* parent, const QString& name, QAbstractItemModel* model, const QList<int>& widths)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setItemDelegate(new FittingItemDelegate(grid));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    // The columns come with each load of the query: their widths are set again then.
    const auto applyWidths = [grid, widths] {
        for (int column = 0; column < widths.size(); ++column) {
            if (widths.at(column) > 0)
                grid->setColumnWidth(column, widths.at(column));
        }
        fitHeaderTitles(grid->horizontalHeader());
    };
    applyWidths();
    // A reset brings new columns, so the widths and header fitting are applied again. The grid is
    // the connection's context, so the connection ends when the grid is destroyed.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, applyWidths);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QDateEdit* datePicker(QWidget* parent, const QString& name, const QDate& date)
{
    auto* picker = new QDateEdit(date, parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setCalendarPopup(true);
    // Room for the whole date beside the calendar button.
    picker->setMinimumWidth(130);
    return picker;
}

bool periodAccepted(QDateEdit* start, QDateEdit* end, QWidget* window)
{
    // Today is passed in, so the check can compare both dates with it.
    const DateRangeProblem problem = checkDateRange(start->date(), end->date(), QDate::currentDate());
    if (problem.ok())
        return true;
    prompt().information(problem.message, window);
    (problem.focus == DateRangeProblem::Picker::Start ? start : end)->setFocus();
    return false;
}

void previewSummary(const SalesFiguresPanel& panel, const Session& session, const QSqlDatabase& db, QWidget* parent)
{
    QString error;
    const std::optional<ShopInfo> shop = ShopStore(db).shop(&error);
    // A read error stops the preview. A missing shop with no error still previews, with an empty
    // producer name.
    if (!shop && !error.isEmpty()) {
        prompt().error(error, parent);
        return;
    }
    const ReportData data =
        summaryReportData(panel.texts(), summaryUserLine(session.kullaniciTipi, session.kullaniciAdi),
                          shop ? shop->UreticiAdi : QString());
    // A failed preview shows the error text that preview() filled in.
    if (!ReportPreview::preview(daySummaryReport(), data, QString(), parent, &error))
        prompt().error(error, parent);
}

} // namespace karven
