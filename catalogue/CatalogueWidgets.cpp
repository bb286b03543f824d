/*
 * Builds the catalogue windows' shared widgets and list-grid behaviour: plain labels, coloured
 * caption panels that take clicks, the alternating row painter and read-only grid setup.
 * setUpListGrid installs PickerRowDelegate and a WheelRows filter on the grid's viewport, so the
 * wheel moves the current row through moveCurrentRow instead of scrolling. keepBarcodesWhole
 * attaches a BarcodeColumnKeeper, which measures the barcode column with columnWidthForTexts
 * whenever the model resets or gains rows, and widens it at the name columns' cost. Both helper
 * objects are children of their grid and are freed with it. The keeper records the widths it finds
 * as its base, so it is made after the columns are laid out.
 */
#include "catalogue/CatalogueWidgets.h"

#include "catalogue/logic/CatalogueLayout.h"
#include "platform/ColourText.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace karven {

namespace {

constexpr quint32 GradientActiveCaption = 0xFF000000u | 27;
constexpr quint32 GradientInactiveCaption = 0xFF000000u | 28;
constexpr quint32 WindowText = 0xFF000000u | 8;
constexpr quint32 Highlight = 0xFFA851;

// The wheel moves the current row; the grid then shows it.
class WheelRows final : public QObject
{
public:
    // Parented to the grid, so the filter is freed with it.
    explicit WheelRows(QTableView* grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        // angleDelta counts eighths of a degree, 120 for one usual notch; a finer wheel's smaller
        // delta still counts as one notch, so a delta of 40 moves as 1 notch and -240 as -2.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) {
            const int notches = delta > 0 ? std::max(1, delta / 120) : std::min(-1, delta / 120);
            // Turning the wheel forward (positive delta) goes towards the first row: with 3 scroll
            // lines per notch, a delta of 240 moves the current row up 6.
            moveCurrentRow(m_grid, -notches * QApplication::wheelScrollLines());
        }
        // Every wheel event is eaten, a zero-delta one included, so the viewport never scrolls by
        // itself.
        return true;
    }

private:
    QTableView* m_grid;
};

// Lives on a grid and keeps its barcode column whole (keepBarcodesWhole).
class BarcodeColumnKeeper final : public QObject
{
public:
    // Records each column's width as laid out now, the base that every later fit widens from, and
    // sums the widths of columns 0 to lastInView.
    BarcodeColumnKeeper(QTableView* grid, int column, const QList<int>& names, int lastInView)
        : QObject(grid), m_grid(grid), m_column(column), m_names(names),
          m_floor(proportional(grid->width(), nameColumnFloorShare, 10000))
    {
        QAbstractItemModel* model = grid->model();
        int inView = 0;
        for (int c = 0; c < model->columnCount(); ++c) {
            m_laidOut << grid->columnWidth(c);
            if (c <= lastInView)
                inView += grid->columnWidth(c);
        }
        // The room right of that column, with a vertical scrollbar shown: a long sheet has one.
        if (lastInView >= 0) {
            const int room = grid->width() - 2 * grid->frameWidth() -
                             grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
            // Example: a grid 800 wide with frame 1 and a scrollbar extent of 17 has 781 of room;
            // with 700 taken by the columns in view, 81 is spare. Without lastInView the spare
            // stays 0.
            m_spare = std::max(0, room - inView);
        }
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            // A new listing forgets the widest barcode, so the widths return to the laid-out base
            // before the new rows are measured.
            m_wanted = 0;
            fit(0, m_grid->model()->rowCount() - 1);
        });
        // Rows fetched later are measured alone; m_wanted keeps the widest seen so far, so the
        // column never narrows within one listing.
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { fit(first, last); });
        fit(0, model->rowCount() - 1);
    }

private:
    // Only the barcode column and the name columns are set; every other column keeps its width.
    // The header titles are refitted only when one of those widths actually changed.
    void fit(int firstRow, int lastRow)
    {
        m_wanted = std::max(m_wanted, columnWidthForTexts(m_grid, m_column, firstRow, lastRow));
        const QList<int> widths = widenedColumnWidths(m_laidOut, m_column, m_wanted, m_names, m_floor, m_spare);
        bool changed = false;
        for (int c = 0; c < widths.size(); ++c) {
            if ((c == m_column || m_names.contains(c)) && m_grid->columnWidth(c) != widths.at(c)) {
                m_grid->setColumnWidth(c, widths.at(c));
                changed = true;
            }
        }
        if (changed)
            fitHeaderTitles(m_grid->horizontalHeader());
    }

    QTableView* m_grid;
    int m_column;
    QList<int> m_names;
    int m_floor;
    int m_spare = 0;
    QList<int> m_laidOut; // by column
    int m_wanted = 0;     // the widest barcode of the listing so far
};

} // namespace

QFont pixelFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel* catalogueLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so the caption shows literally and is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    label->setFont(font);
    return label;
}

// Callers connect to the returned label, not the panel: it covers the whole panel, so a click
// anywhere on the panel lands on it. The panel belongs to parent, and the label to the panel.
ClickLabel* panelButton(QWidget* parent, const QString& panelName, const QString& labelName, const QString& text,
                        const QRect& rect, quint32 panelColour, const QFont& font)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(panelName);
    panel->setGeometry(rect);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, toQColor(panelColour));
    palette.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(palette);

    auto* label = new ClickLabel(text, panel);
    label->setObjectName(labelName);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(0, 0, rect.width(), rect.height());
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

void PickerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The current cell is the one with focus or selection. Both states are then cleared from the
    // copy, so the base delegate paints no highlight of its own over this background.
    const bool current = option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected;
    // Record numbers count from 1: the first row is odd.
    const QColor background = current
                                  ? toQColor(Highlight)
                                  : toQColor(index.row() % 2 == 0 ? GradientActiveCaption : GradientInactiveCaption);
    // Row 0, an even index, takes GradientActiveCaption; the rows then alternate.
    painter->fillRect(option.rect, background);
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    cell.backgroundBrush = background;
    // The text colour stays the same whether or not the cell is current.
    cell.palette.setColor(QPalette::Text, toQColor(WindowText));
    FittingItemDelegate::paint(painter, cell, index);
}

void setUpListGrid(QTableView* grid, const QList<int>& widths, const ListGridLook& look)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // severalRows selects whole rows, several at once; otherwise one cell at a time.
    if (look.severalRows) {
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    } else {
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    }
    grid->setTabKeyNavigation(true);
    grid->verticalHeader()->hide();
    grid->setItemDelegate(new PickerRowDelegate(grid));
    QString headerStyle =
        QStringLiteral("QHeaderView::section { background-color: %1;").arg(toQColor(Highlight).name());
    if (look.titleColour.isValid())
        headerStyle += QStringLiteral(" color: %1;").arg(look.titleColour.name());
    grid->horizontalHeader()->setStyleSheet(headerStyle + QStringLiteral(" }"));
    QFont title = grid->horizontalHeader()->font();
    title.setFamily(QStringLiteral("Arial"));
    title.setBold(true);
    // At least 1 point: a default-made look has a titlePoints of 0, which is not a usable point
    // size.
    title.setPointSize(std::max(1, look.titlePoints));
    grid->horizontalHeader()->setFont(title);
    if (look.cellPoints > 0) {
        QFont cells = grid->font();
        cells.setFamily(QStringLiteral("Arial"));
        cells.setPointSize(look.cellPoints);
        grid->setFont(cells);
    }
    // Widths are handed out to the visible columns in order. Example: with four columns, column 1
    // hidden and widths {50, 80, 60}, columns 0, 2 and 3 get 50, 80 and 60. Surplus widths are
    // ignored, and columns beyond the list keep their width.
    qsizetype next = 0;
    for (int column = 0; column < grid->model()->columnCount() && next < widths.size(); ++column) {
        if (!grid->isColumnHidden(column))
            grid->setColumnWidth(column, widths.at(next++));
    }
    fitHeaderTitles(grid->horizontalHeader());
    // Wheel events reach the viewport, not the view, so the filter sits there.
    grid->viewport()->installEventFilter(new WheelRows(grid));
}

void setUpPickerGrid(QTableView* grid, int screenWidth, const QList<int>& shares)
{
    // Only the title size is set, so the grid selects single cells, the cells keep the grid's font
    // and the titles take the style's colour.
    setUpListGrid(grid, pickerColumnWidths(grid->width(), shares), {pickerTitlePointSize(screenWidth)});
}

int columnWidthForTexts(const QTableView* grid, int column, int firstRow, int lastRow)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return 0;
    // Measured are only the longest texts: a sheet of 200 000 rows measured whole takes a third of a second.
    const int first = std::max(0, firstRow);
    QList<qsizetype> lengths;
    // Entry i of lengths is row first + i, which is why the candidates below are offset by first.
    for (int row = first; row <= std::min(lastRow, model->rowCount() - 1); ++row)
        lengths << model->index(row, column).data().toString().size();
    const QFontMetricsF metrics(grid->font());
    double widest = 0;
    for (const qsizetype candidate : widestTextCandidates(lengths)) {
        widest =
            std::max(widest, metrics.horizontalAdvance(model->index(first + int(candidate), column).data().toString()));
    }
    // An empty row range, or rows whose texts are all empty, needs no width.
    if (widest == 0)
        return 0;
    // The style keeps this margin on either side of an item's text; the grid line takes a pixel of the cell.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // Example: for a widest text of 97.3 and a focus margin of 2, the margin is 3 and the width is
    // 98 + 6 + 1 = 105 when the grid lines show.
    return int(std::ceil(widest)) + 2 * margin + (grid->showGrid() ? 1 : 0);
}

void keepBarcodesWhole(QTableView* grid, int barcodeColumn, const QList<int>& nameColumns, int lastInView)
{
    // Without a grid or a model nothing is kept; otherwise the keeper is owned by the grid.
    if (grid && grid->model())
        new BarcodeColumnKeeper(grid, barcodeColumn, nameColumns, lastInView);
}

void moveCurrentRow(QTableView* grid, int rows)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    // With no current row (row -1) the move counts from row 0.
    int target = std::max(0, grid->currentIndex().row()) + rows;
    // Rows further down may not be fetched yet.
    while (target >= model->rowCount() && model->canFetchMore({}))
        model->fetchMore({});
    target = std::clamp(target, 0, model->rowCount() - 1);
    if (target < 0)
        return;
    // The current column is kept, or the first column when there is none.
    const int column = std::max(0, grid->currentIndex().column());
    const QModelIndex index = model->index(target, column);
    // A grid of several selected rows keeps its selection: only the current row moves.
    if (grid->selectionMode() == QAbstractItemView::ExtendedSelection)
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else
        grid->setCurrentIndex(index);
    // Repainted so that the delegate's current-row colour follows the move.
    grid->viewport()->update();
}

} // namespace karven
