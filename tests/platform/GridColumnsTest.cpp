// A grid's columns, sized for the grid, stay inside what its viewport leaves when the list grows longer than
// the grid and the vertical scrollbar takes its room.
#include "platform/ui/TextFitting.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Receipt number, customer name, amount: rows of each.
void fill(QStandardItemModel& model, int rows)
{
    model.setRowCount(0);
    for (int row = 0; row < rows; ++row) {
        model.appendRow({new QStandardItem(QString::number(500000 + row)),
                         new QStandardItem(QStringLiteral("MÜŞTERİ %1 GÜLBAHÇE").arg(row)),
                         new QStandardItem(QStringLiteral("1.249.976,70"))});
    }
}

int columnsWidth(const QTableView& grid)
{
    int total = 0;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        total += grid.columnWidth(column);
    return total;
}

} // namespace

TEST(GridColumns, TheScrollbarTakesItsRoomFromTheNamesNotFromTheFigures)
{
    struct Case
    {
        const char* name;
        bool stretchLast;
        QList<int> widths; // sized for the grid's 400 pixels
        bool staysAsSized; // wider than a scrollbar can explain: the grid scrolls sideways
    };
    const QList<Case> cases = {
        {"last column stretched", true, {80, 200, 120}, false},
        {"fixed columns", false, {80, 200, 120}, false},
        {"wider than the grid by design", false, {80, 600, 120}, true},
    };
    for (const Case& c : cases) {
        QStandardItemModel model(0, 3);
        fill(model, 3);
        QTableView grid;
        grid.setModel(&model);
        grid.setItemDelegate(new karven::FittingItemDelegate(&grid));
        grid.verticalHeader()->hide();
        grid.horizontalHeader()->setStretchLastSection(c.stretchLast);
        grid.resize(400, 300);
        for (int column = 0; column < 3; ++column)
            grid.setColumnWidth(column, c.widths.at(column));
        grid.show();
        settle();

        fill(model, 60); // longer than the grid: the vertical scrollbar shows
        settle();
        ASSERT_TRUE(grid.verticalScrollBar()->isVisible()) << c.name;
        if (c.staysAsSized) {
            EXPECT_EQ(grid.columnWidth(1), 600) << c.name;
            continue;
        }
        EXPECT_LE(columnsWidth(grid), grid.viewport()->width()) << c.name;
        EXPECT_FALSE(grid.horizontalScrollBar()->isVisible()) << c.name;
        // The figures keep their columns; the names give up the room.
        EXPECT_EQ(grid.columnWidth(0), 80) << c.name;
        EXPECT_GE(grid.columnWidth(2), 120) << c.name;
        EXPECT_LT(grid.columnWidth(1), 200) << c.name;

        fill(model, 3); // the scrollbar goes: the room comes back
        settle();
        EXPECT_FALSE(grid.verticalScrollBar()->isVisible()) << c.name;
        EXPECT_EQ(columnsWidth(grid), grid.viewport()->width()) << c.name;
    }
}

// A closing window takes its grid with it: the grid's viewport still gets events while the grid is being
// destroyed, and the keeper must not call into the half-destroyed grid then (the sanitizer build,
// tools/sanitize.sh, reports such a call).
TEST(GridColumns, AClosedWindowTakesItsGridWithoutTheKeeperCallingIntoIt)
{
    QStandardItemModel model(0, 3);
    fill(model, 60);
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(400, 300);
    auto* grid = new QTableView(window);
    grid->setModel(&model);
    grid->setItemDelegate(new karven::FittingItemDelegate(grid));
    grid->resize(400, 300);
    window->show();
    settle();
    const QPointer<QTableView> watched(grid);

    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}
