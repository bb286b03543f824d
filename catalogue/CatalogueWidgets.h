#pragma once

#include "platform/ui/ClickLabel.h"
#include "platform/ui/TextFitting.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

class QTableView;

namespace karven {

QFont pixelFont(const QString& family, int pixelSize, bool bold = false);

// A plain label at a design position.
QLabel* catalogueLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect, const QFont& font);

// A coloured panel (panelColour as $00BBGGRR) filled by a centred, word-wrapped white caption that takes
// the clicks; the panel carries panelName, the caption labelName.
ClickLabel* panelButton(QWidget* parent, const QString& panelName, const QString& labelName, const QString& text,
                        const QRect& rect, quint32 panelColour, const QFont& font);

// The list grids' look: rows alternately in the two caption gradient colours (the first row in the active
// one), the current cell and the column titles in 0xFFA851; figures show whole.
class PickerRowDelegate : public FittingItemDelegate
{
public:
    using FittingItemDelegate::FittingItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// How a read-only list grid looks beyond the row look above.
struct ListGridLook
{
    int titlePoints = 0;      // bold Arial titles of this size
    int cellPoints = 0;       // 0: the cells keep the grid's font
    QColor titleColour;       // invalid: the style's
    bool severalRows = false; // whole rows, and several of them may be selected
};

// Read-only list grid: the row look above, the titles on 0xFFA851, the given column widths (in column order,
// hidden columns skipped), and the wheel moving the current row by the system's wheel-scroll-lines setting per
// notch.
void setUpListGrid(QTableView* grid, const QList<int>& widths, const ListGridLook& look);

// The pickers' grid: one cell at a time, column widths as shares of the grid's width, title fonts from the
// screen width.
void setUpPickerGrid(QTableView* grid, int screenWidth, const QList<int>& shares);

// The width a list grid's column needs to show the texts of rows first to last whole in the grid's font, with
// the margins the view keeps around a cell's text; only the longest texts are measured (widestTextCandidates).
int columnWidthForTexts(const QTableView* grid, int column, int firstRow, int lastRow);

// Keeps a list grid's barcode column as wide as the widest barcode of the rows it holds, rows fetched later
// included, so a barcode of letters (no figure that shrinks to its cell) shows whole; a new listing starts again
// from the widths laid out. The name columns give the room (widenedColumnWidths), so the figures keep their
// places in view. Called once the columns are laid out. A grid that scrolls sideways may name lastInView, a
// column that stays in view: what the names cannot give, the room right of that column gives, and the columns
// after it move out of view.
void keepBarcodesWhole(QTableView* grid, int barcodeColumn, const QList<int>& nameColumns, int lastInView = -1);

// Moves the grid's current row by rows (negative: towards the first row), staying inside the list.
void moveCurrentRow(QTableView* grid, int rows);

} // namespace karven
