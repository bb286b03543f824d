/*
 * Checks that shown text fits where it is drawn, for windows and for laid-out report pages.
 * textFitProblems walks a window and every visible descendant. checkWidget measures the text of
 * painted widgets, table views, labels, line edits, buttons and combo boxes against their text
 * areas, and cutFault checks each control against the part of the window that shows it.
 * reportFitProblems lays out each page's text objects and gathers the ink rectangles of their
 * lines in millimetres. It checks each line against its box, each pair of objects against each
 * other, and every text line against each barcode. Every finding is a readable string, and an
 * empty list means everything fits.
 */
#include "TextFitCheck.h"

#include "platform/TextFit.h"
#include "platform/ui/TextFitting.h"
#include "report/ReportLayout.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace karven::test {

namespace {

// Measuring in floating point and drawing on whole pixels leave this much slack.
constexpr double PixelSlack = 0.5;
// The single-character ellipsis both elided lines and lostFigure look for.
const QChar Ellipsis(0x2026);

// With no name of its own, the widget is named by its nearest named ancestor plus its class, as
// "totals/QLabel". Failing that, by its class alone.
QString nameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    for (const QWidget* w = widget->parentWidget(); name.isEmpty() && w; w = w->parentWidget())
        name = w->objectName().isEmpty() ? QString()
                                         : w->objectName() + QStringLiteral("/") + widget->metaObject()->className();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

// Every problem reads "<name>: \"<text>\" <why>", so one line finds the widget and its text.
QString fault(const QWidget* widget, const QString& text, const QString& why)
{
    return QStringLiteral("%1: \"%2\" %3").arg(nameOf(widget), text, why);
}

// The first line takes the font's height and each further line adds a line spacing. With height
// 14, spacing 16 and 3 lines, that is 14 + 2 × 16 = 46 px.
double linesHeight(const QFontMetricsF& metrics, qsizetype lines)
{
    return metrics.height() + double(lines - 1) * metrics.lineSpacing();
}

// Text drawn on lines of its own ("\n"), unwrapped: each line and all of them inside the area.
QString unwrappedFault(const QString& text, const QFont& font, const QRect& area)
{
    // Carriage returns are dropped so "\r\n" text splits into the same lines as "\n" text. Width
    // allows half a pixel of slack and height allows one pixel.
    const QFontMetricsF metrics(font);
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const double width = metrics.horizontalAdvance(line);
        if (width > area.width() + PixelSlack)
            return QStringLiteral("is %1 px wide in %2 px").arg(width, 0, 'f', 1).arg(area.width());
    }
    const double height = linesHeight(metrics, lines.size());
    if (height > area.height() + 1)
        return QStringLiteral("is %1 px high in %2 px").arg(height, 0, 'f', 1).arg(area.height());
    return {};
}

QString wrappedFault(const QString& text, const QFont& font, const QRect& area)
{
    const QFontMetricsF metrics(font);
    // The rectangle is 1e6 px high, so only the area's width shapes the wrapping. A needed width
    // still above the area's can only come from a word that cannot break.
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, area.width(), 1e6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    if (needed.width() > area.width() + PixelSlack)
        return QStringLiteral("has a word %1 px wide in %2 px").arg(needed.width(), 0, 'f', 1).arg(area.width());
    if (needed.height() > area.height() + 1)
        return QStringLiteral("needs %1 px of height in %2 px").arg(needed.height(), 0, 'f', 1).arg(area.height());
    return {};
}

// A figure that stands as the value of text missing from the lines shown, or a line elided in the middle
// of a figure; empty when every figure that must show is whole.
QString lostFigure(const QString& text, const QStringList& shown)
{
    // The figures must show in the text's order. Each search starts after the previous match, so a
    // figure that shows only earlier in the lines counts as lost.
    const QString joined = shown.join(QLatin1Char('\n'));
    qsizetype from = 0;
    for (const QString& figure : valueFiguresIn(text)) {
        const qsizetype at = joined.indexOf(figure, from);
        if (at < 0)
            return figure;
        from = at + figure.size();
    }
    // A line ending in the ellipsis whose last word reads as a figure, yet is none of the text's
    // figures, was cut inside a figure. It is reported with the ellipsis.
    for (const QString& line : shown) {
        if (!line.endsWith(Ellipsis))
            continue;
        const QString lastWord = line.chopped(1).section(QLatin1Char(' '), -1);
        if (isFigureText(lastWord) && !figuresIn(text).contains(lastWord))
            return lastWord + Ellipsis;
    }
    return {};
}

// What a widget that paints its own text shows: every line inside, every figure whole.
QString paintedFault(const PaintedText& painted)
{
    // The widget's own fitted lines and font are measured, not its full text, since those are what
    // it paints.
    const FittedText shown = painted.paintedText();
    const QRect area = painted.paintedTextArea();
    const QFontMetricsF metrics(shown.font);
    for (const QString& line : shown.lines) {
        if (metrics.horizontalAdvance(line) > area.width() + PixelSlack)
            return QStringLiteral("paints a line \"%1\" wider than %2 px").arg(line).arg(area.width());
    }
    // Nothing painted means no height to check; the lost-figure check below still runs on the
    // empty list.
    if (!shown.lines.isEmpty() && linesHeight(metrics, shown.lines.size()) > area.height() + 1)
        return QStringLiteral("paints %1 lines higher than %2 px").arg(shown.lines.size()).arg(area.height());
    if (const QString lost = lostFigure(painted.fullText(), shown.lines); !lost.isEmpty())
        return QStringLiteral("lost the figure %1").arg(lost);
    return {};
}

// Checks each visible column's title, then every row's figure text, in the font the cell is drawn
// with and where its alignment places it.
void checkView(QTableView* view, QStringList* problems)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    QHeaderView* header = view->horizontalHeader();
    // The header margin is taken off both sides of a title's width.
    const int headerMargin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (view->isColumnHidden(column) || view->columnWidth(column) <= 0)
            continue;
        // A column the grid scrolls to sideways is seen whole once there; a figure at the grid's edge must show
        // whole now, and so must a title unless the grid scrolls sideways.
        const int left = view->columnViewportPosition(column);
        // A column lying wholly left or right of the viewport is measured at its full width.
        const bool outOfView = left >= view->viewport()->width() || left + view->columnWidth(column) <= 0;
        // The grid counts as scrolling sideways only when the bar shows and has a range to move.
        const bool sideways = view->horizontalScrollBar()->isVisible() && view->horizontalScrollBar()->maximum() > 0;
        // Crops the column's section to the viewport's width, unless the column is wholly out of
        // view.
        const auto shownColumn = [view, column, left, outOfView](int height) {
            const QRect section(left, 0, view->columnWidth(column), height);
            return outOfView ? section : section.intersected(QRect(0, 0, view->viewport()->width(), height));
        };
        if (header->isVisible()) {
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            // With sideways scrolling a title gets its whole column, since scrolling brings it
            // fully into view; otherwise only the part the viewport shows.
            const int width = sideways ? view->columnWidth(column) : shownColumn(header->height()).width();
            const QRect area(0, 0, width - 2 * headerMargin, header->height());
            if (!title.isEmpty()) {
                const QString why = unwrappedFault(title, header->font(), area);
                if (!why.isEmpty())
                    problems->append(fault(view, title, QStringLiteral("(column title) ") + why));
            }
        }
        // Every row, scrolled into view or not: the rows below the grid's edge come up as it scrolls.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (!isFigureText(text))
                continue; // a name may be elided by the view
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.widget = view;
            // The cell's rectangle starts at the column's position at y 0: only its width and the
            // row's height count for the text area.
            option.rect = QRect(left, 0, view->columnWidth(column), view->rowHeight(row));
            option.text = text;
            option.features |= QStyleOptionViewItem::HasDisplay;
            option.font = view->font();
            option.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            QFont font = option.font;
            // A FittingItemDelegate supplies the font it would draw the cell in, which may be
            // shrunk. Otherwise the model's FontRole, else the view's font.
            if (const auto* fitting = dynamic_cast<const FittingItemDelegate*>(view->itemDelegateForIndex(index)))
                font = fitting->cellFont(option, index);
            else if (const QVariant f = index.data(Qt::FontRole); f.isValid())
                font = f.value<QFont>();
            const QRect area = cellTextArea(option);
            QString why = unwrappedFault(text, font, area);
            if (why.isEmpty()) {
                // Drawn where its alignment puts it in the whole cell, seen only where the viewport shows it.
                const double width = QFontMetricsF(font).horizontalAdvance(text);
                // The text is placed as its alignment would put it. With an area 100 px wide and
                // text 60 px wide, right alignment moves it 40 px and centring 20 px.
                double left = area.left();
                if (option.displayAlignment & Qt::AlignHCenter)
                    left += (area.width() - width) / 2;
                else if (option.displayAlignment & Qt::AlignRight)
                    left += area.width() - width;
                const QRect shown = shownColumn(option.rect.height());
                // Even a text that fits its cell is a problem when the viewport clips it, beyond
                // half a pixel at either edge.
                if (left < shown.left() - PixelSlack || left + width > shown.left() + shown.width() + PixelSlack)
                    why = QStringLiteral("is drawn at %1 to %2 px, the grid shows %3 to %4 px")
                              .arg(left, 0, 'f', 1)
                              .arg(left + width, 0, 'f', 1)
                              .arg(shown.left())
                              .arg(shown.left() + shown.width());
            }
            if (!why.isEmpty())
                problems->append(fault(view, text, QStringLiteral("(row %1) ").arg(row + 1) + why));
        }
    }
}

// The part of a widget that its parents leave in view, up to its window; a scroll area that can scroll there
// shows the rest on scrolling.
QRect shownPart(const QWidget* widget)
{
    // Starts from the widget's rectangle in window coordinates and intersects it with each
    // ancestor's rectangle, up to and including the window.
    const QWidget* window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window->parentWidget();
         parent = parent->parentWidget()) {
        // The climb stops at the viewport of a scroll area showing a scroll bar, since scrolling
        // can bring the rest into view there.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            area && area->viewport() == parent &&
            (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible()))
            break;
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    }
    // The result is returned in the widget's own coordinates, so it compares directly with
    // widget->rect().
    return shown.translated(-widget->mapTo(window, QPoint(0, 0)));
}

// A control with something to read that its window cuts: a button or a box past the window's edge.
QString cutFault(const QWidget* widget)
{
    // A pixel lost to the rounding of a scaled layout cuts nothing that reads.
    QRect shown = shownPart(widget).adjusted(-1, -1, 1, 1);
    // Growing the shown part by a pixel on each side lets a one-pixel loss pass. The adjustment is
    // undone before the sizes go into the message.
    if (shown.contains(widget->rect()))
        return {};
    shown.adjust(1, 1, -1, -1);
    return QStringLiteral("is cut by its window: %1×%2 of %3×%4 px shown")
        .arg(shown.width())
        .arg(shown.height())
        .arg(widget->width())
        .arg(widget->height());
}

void checkWidget(QWidget* widget, QStringList* problems)
{
    // A widget that paints its own text is judged only by what it paints, before any of the Qt
    // class checks below.
    if (const auto* painted = dynamic_cast<const PaintedText*>(widget)) {
        const QString why = paintedFault(*painted);
        if (!why.isEmpty())
            problems->append(fault(widget, painted->fullText(), why));
        return;
    }
    if (auto* view = qobject_cast<QTableView*>(widget)) {
        checkView(view, problems);
        return;
    }
    QString text;
    QString why;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // Labels showing a pixmap or no text are skipped.
        if (!label->pixmap().isNull() || label->text().isEmpty())
            return;
        text = label->text();
        why = label->wordWrap() ? wrappedFault(text, label->font(), textArea(label))
                                : unwrappedFault(text, label->font(), textArea(label));
        // A caption (a figure may shrink to fit) squeezed to less than half its size: its window gave it too
        // little room.
        const int design = designPixelSize(label);
        // Only a text that fits and is not a figure is checked for squeezing. A font of 6 px
        // against a design size of 14 px gives 12 < 14 and is reported.
        if (why.isEmpty() && !isFigureText(text) && fontPixelSize(label->font()) * 2 < design)
            why = QStringLiteral("is squeezed to %1 px from %2 px").arg(fontPixelSize(label->font())).arg(design);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        text = edit->displayText();
        // A name in a box scrolls as it is typed; a figure must show whole.
        if (!isFigureText(text))
            return;
        why = unwrappedFault(text, edit->font(), textArea(edit));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
        // The mnemonic markers are removed while a doubled "&&" stays a literal "&": "Save &&
        // &Close" becomes "Save & Close".
        text.replace(QLatin1String("&&"), QLatin1String("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QLatin1Char('\x01'), QLatin1Char('&'));
        if (text.isEmpty())
            return;
        why = unwrappedFault(text, button->font(), textArea(button));
    } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
        text = box->currentText();
        // Editable boxes scroll their text like a line edit, and only figures are held to fit.
        if (box->isEditable() || !isFigureText(text))
            return;
        QStyleOptionComboBox option;
        option.initFrom(box);
        // The style's edit-field rectangle is the room the current text is drawn in, without the
        // arrow.
        const QRect area =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        why = unwrappedFault(text, box->font(), area);
    } else {
        return;
    }
    if (!why.isEmpty())
        problems->append(fault(widget, text, why));
}

// The text quoted when a control is cut, taken as the widget holds it: button mnemonics are left
// in.
QString shownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->displayText();
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentText();
    return {};
}

// A control that shows a text or a figure, or takes one.
bool showsSomething(const QWidget* widget)
{
    // Views, edits, combo boxes and painted widgets count even when empty, since they show text
    // once filled. Labels and buttons count only with text.
    if (dynamic_cast<const PaintedText*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
        qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget))
        return true;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().isEmpty();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().isEmpty();
    return false;
}

} // namespace

QStringList textFitProblems(QWidget* window)
{
    QStringList problems;
    if (!window)
        return problems;
    // The window itself is checked first, then every descendant that findChildren returns.
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(widgets)) {
        // Visibility is judged relative to the window, so an unshown window's children are still
        // checked. Zero-sized widgets are skipped.
        if (!widget->isVisibleTo(window) && widget != window)
            continue;
        if (widget->width() <= 0 || widget->height() <= 0)
            continue;
        checkWidget(widget, &problems);
        // The window is never checked for being cut by itself.
        if (widget != window && showsSomething(widget)) {
            if (const QString why = cutFault(widget); !why.isEmpty())
                problems.append(fault(widget, shownText(widget), why));
        }
    }
    return problems;
}

namespace {

// Half a tenth of a millimetre of overhang is allowed, for rounding in the layout.
constexpr double MmSlack = 0.05;
// Lines of two texts closer than this run together on paper.
constexpr double MinimumGap = 0.3;

QString objectName(const PlacedObject& placed)
{
    // An unnamed object is named by the first 30 characters of its text.
    return placed.object.name.isEmpty() ? placed.text.left(30) : placed.object.name;
}

} // namespace

QStringList reportFitProblems(const ReportDocument& document)
{
    QStringList problems;
    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        const ReportPage& page = document.pages.at(p);
        const QString where = QStringLiteral("page %1: ").arg(p + 1);
        // One list of ink rectangles per object, indexed like page.objects. Non-text objects keep
        // an empty list, so they never collide below.
        QList<QList<QRectF>> ink(page.objects.size());
        for (qsizetype i = 0; i < page.objects.size(); ++i) {
            const PlacedObject& placed = page.objects.at(i);
            if (placed.object.type != ReportObject::Type::Text)
                continue;
            const QList<ReportTextLine> lines = reportTextLines(placed);
            // A quarter turn swaps the frame's width and height, so lines are checked against the
            // box as the text runs.
            const bool turned = placed.object.rotation == 90 || placed.object.rotation == 270;
            const QSizeF frame = turned ? placed.rect.size().transposed() : placed.rect.size();
            const QFontMetricsF metrics(reportQFont(placed.object.font));
            QStringList shown;
            for (const ReportTextLine& line : lines) {
                shown.append(line.text);
                // The ink of the line, where the object is not turned; the whole line where it is.
                const QRectF tight = metrics.tightBoundingRect(line.text);
                // For an unturned object the tight glyph bounds, from pixels to millimetres, are
                // placed at the line's frame offset and baseline. Any rotation takes the line's
                // whole page rectangle.
                ink[i].append(
                    placed.object.rotation != 0
                        ? line.pageRect
                        : QRectF(placed.rect.left() + line.frameRect.left() + tight.left() * millimetresPerPixel,
                                 placed.rect.top() + line.baseline + tight.top() * millimetresPerPixel,
                                 tight.width() * millimetresPerPixel, tight.height() * millimetresPerPixel));
                // Lines are checked only sideways here; height is checked once for the whole
                // object below.
                if (line.frameRect.left() < -MmSlack || line.frameRect.right() > frame.width() + MmSlack)
                    problems.append(where + QStringLiteral("\"%1\" runs out of its %2 mm box")
                                                .arg(line.text)
                                                .arg(frame.width(), 0, 'f', 1));
            }
            // One line may stand a little over a low box; more lines need the box to grow.
            if (lines.size() > 1 && lines.last().frameRect.bottom() > frame.height() + MmSlack)
                problems.append(where + QStringLiteral("\"%1\" is higher than its box").arg(placed.text));
            if (const QString lost = lostFigure(placed.text, shown); !lost.isEmpty())
                problems.append(where + QStringLiteral("\"%1\" lost the figure %2").arg(placed.text, lost));
        }
        // Each pair of objects is compared once, j after i. One pair gives at most one problem,
        // however many of their lines touch.
        for (qsizetype i = 0; i < page.objects.size(); ++i) {
            for (qsizetype j = i + 1; j < page.objects.size(); ++j) {
                bool touching = false;
                for (const QRectF& a : ink.at(i)) {
                    // Only a line of i is widened, by 0.15 mm on each side and not vertically. A
                    // line of j is flagged when it overlaps it, or lies within 0.15 mm beside it
                    // while sharing height with it.
                    for (const QRectF& b : ink.at(j))
                        touching = touching || a.adjusted(-MinimumGap / 2, 0, MinimumGap / 2, 0).intersects(b);
                }
                if (touching)
                    problems.append(where + QStringLiteral("\"%1\" runs into \"%2\"")
                                                .arg(objectName(page.objects.at(i)), objectName(page.objects.at(j))));
            }
        }
        // Every text line of every object is tested against each barcode's whole rectangle, and
        // each overlapping line is reported on its own.
        for (qsizetype i = 0; i < page.objects.size(); ++i) {
            const PlacedObject& barcode = page.objects.at(i);
            if (barcode.object.type != ReportObject::Type::Barcode)
                continue;
            for (qsizetype j = 0; j < page.objects.size(); ++j) {
                for (const QRectF& line : ink.at(j)) {
                    if (line.intersects(barcode.rect))
                        problems.append(where + QStringLiteral("\"%1\" is printed over the barcode %2")
                                                    .arg(page.objects.at(j).text, barcode.text));
                }
            }
        }
    }
    return problems;
}

} // namespace karven::test
