#pragma once

#include "platform/TextFit.h"

#include <QRect>
#include <QStyledItemDelegate>

class QHeaderView;
class QTableView;
class QPainter;
class QWidget;

namespace karven {

// The smallest font a text on screen shrinks to: still readable at the till.
constexpr int minimumScreenPixelSize = 8;

// Keeps the text of a label, a box or a button whole in its content area, now and whenever the text, the
// size or the font set by the window changes: a figure (an amount, a quantity, a number, a barcode) shrinks
// from the font the window gave it down to the readable minimum; so do the fixed captions of labels and
// buttons. A box holding a name the cashier types keeps its font (it scrolls as it always did). Widgets of
// other kinds are left alone.
void keepTextFitted(QWidget* widget);
// The same for every label, box and button of a window, as they stand when it is called.
void keepTextsFitted(QWidget* window);

// Marks a label or box whose text is a figure even with letters in it (a barcode): it shrinks to show whole as a
// figure does, where a name would scroll or be elided.
void fitAsFigure(QWidget* widget);

// The size in pixels of the font a window gave a widget whose text is kept fitted, before any shrinking.
int designPixelSize(const QWidget* widget);

// Where a label, box or button draws its text: its content area less the frame and the margins its style
// keeps. An empty rectangle for widgets of other kinds.
QRect textArea(const QWidget* widget);

// The fitting rules of a text on screen, down to the readable minimum.
TextFitRules screenTextRules(bool wrap = false, bool shrinkText = false);
// What the fitting rules are for a widget's text.
TextFitRules screenFitRules(const QWidget* widget);

// A grid cell delegate that shows a figure whole: its font shrinks to the cell instead of the text being
// cut to "…", and it keeps only a narrow margin. Other texts are drawn as the view draws them (a long name
// is elided). Made for a grid (its parent), it also keeps the grid's columns in view (keepColumnsInView).
class FittingItemDelegate : public QStyledItemDelegate
{
public:
    explicit FittingItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The font a cell's text is drawn with.
    QFont cellFont(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Keeps a grid's columns, sized for the grid, inside the room its viewport leaves: when a vertical scrollbar
// (or the frame) takes the last pixels, the columns give them up, a name column first (its names elide),
// else all columns alike, so no figure at the right edge is cut. They take the room back when the scrollbar
// goes. Columns that overflow the grid by more than a scrollbar are meant to scroll sideways and are left
// as they are.
void keepColumnsInView(QTableView* grid);

// The area of a cell where a figure is drawn.
QRect cellTextArea(const QStyleOptionViewItem& option);

// Shrinks a grid header's font, from the one it has, until every visible column title fits its column: one
// size for all titles, so they read as one row.
void fitHeaderTitles(QHeaderView* header);

// A widget that paints its own text (a quick-sale button, a page selector): it fits the text with fitText and
// says what it paints, for its paint event and for checks.
class PaintedText
{
public:
    virtual ~PaintedText() = default;
    virtual QString fullText() const = 0; // the text as given, before fitting
    virtual QRect paintedTextArea() const = 0;
    virtual FittedText paintedText() const = 0;
};

// Draws fitted lines centred in area (each line aligned as alignment says horizontally; the block centred
// vertically when alignment says so).
void drawFittedText(QPainter& painter, const QRect& area, const FittedText& text, Qt::Alignment alignment);

} // namespace karven
