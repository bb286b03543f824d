#pragma once

#include "platform/ui/ClickLabel.h"
#include "platform/ui/TextFitting.h"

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

// Read-only list grid: whole-row choice by double-click, the row look above, column widths as shares of the
// grid's width, title fonts from the screen width, and the wheel moving the current row by the system's
// wheel-scroll-lines setting per notch.
void setUpPickerGrid(QTableView* grid, int screenWidth, const QList<int>& shares);

// Moves the grid's current row by rows (negative: towards the first row), staying inside the list.
void moveCurrentRow(QTableView* grid, int rows);

} // namespace karven
