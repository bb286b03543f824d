/*
 * Keeps widget text inside its widget, at the design font or smaller. TextKeeper is an
 * event-filter child of a label, line edit or button, and refits on font, size, show, style and
 * paint events through textArea, screenFitRules and fitText. ColumnKeeper trims table columns by
 * at most a scrollbar's room when they overrun the viewport, taking from name columns first, and
 * gives the pixels back when room returns. FittingItemDelegate draws figure cells in a fitted font
 * without eliding, and drawFittedText lays out the lines fitText produced.
 */
#include "platform/ui/TextFitting.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableView>

namespace karven {

namespace {

// A button's caption as shown: "&&" is a plain "&", a single "&" marks a mnemonic and is not drawn.
QString shownButtonText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An "&" skips to the next character, which is kept: "Sat&&Al" shows "Sat&Al", "&Sil"
        // shows "Sil", and a trailing "&" is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

QString shownText(const QWidget* widget)
{
    // A label showing a picture has no text to fit.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->displayText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return shownButtonText(button->text());
    return {};
}

// Dynamic properties set on the widget: the pixel size of its design font, and the mark that it
// shows a figure.
constexpr const char* kDesignPixelSize = "karvenDesignPixelSize";
constexpr const char* kFigureText = "karvenFigureText";

// Lives on a widget and keeps its text fitted.
class TextKeeper final : public QObject
{
public:
    explicit TextKeeper(QWidget* widget) : QObject(widget), m_widget(widget)
    {
        setObjectName(QStringLiteral("karvenTextKeeper"));
        // The widget's current font becomes the design font, and every fit starts from it, never
        // from an already shrunk one.
        takeDesignFont();
        widget->installEventFilter(this);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textChanged, this, [this] { refit(true); });
        refit(true);
    }

    // After the rules for the widget changed.
    void refitNow() { refit(true); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget)
            return false;
        switch (event->type()) {
        case QEvent::FontChange:
            // m_setting marks the keeper's own setFont, so only a font set from outside becomes
            // the new design.
            if (!m_setting) {
                takeDesignFont();
                refit(true);
            }
            break;
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::StyleChange:
            refit(true);
            break;
        case QEvent::Paint:
            // Labels and buttons change their text without a signal; the font follows before it is drawn.
            refit(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void takeDesignFont()
    {
        m_design = m_widget->font();
        // Whether the design font was set on the widget itself decides below whether a full-size
        // fit hands the font back to inheritance.
        m_designExplicit = m_widget->testAttribute(Qt::WA_SetFont);
        m_widget->setProperty(kDesignPixelSize, fontPixelSize(m_design));
    }

    void refit(bool always)
    {
        const QString text = shownText(m_widget);
        // A paint with the same text as the last fit returns here, so repaints cost no layout.
        if (!always && text == m_text)
            return;
        m_text = text;
        QFont font = m_design;
        const QRect area = textArea(m_widget);
        // With no text or no valid area the design font stands.
        if (!text.isEmpty() && area.isValid())
            font = fitText(text, m_design, area.size(), screenFitRules(m_widget)).font;
        // At its own size a font the widget inherited is inherited again, so later changes still reach it.
        const bool inherit = font == m_design && !m_designExplicit;
        // Returns when the widget already has the wanted font, or, for an inherited design, when
        // it holds no font of its own.
        if (inherit ? !m_widget->testAttribute(Qt::WA_SetFont) : m_widget->font() == font)
            return;
        m_setting = true;
        // A default QFont resolves no attribute, so the widget takes its parent's font again.
        m_widget->setFont(inherit ? QFont() : font);
        m_setting = false;
    }

    QWidget* m_widget;
    QFont m_design;
    bool m_designExplicit = false;
    QString m_text;
    bool m_setting = false;
};

// Lives on a grid and keeps its columns inside the viewport (keepColumnsInView).
class ColumnKeeper final : public QObject
{
public:
    // Parented to the grid, it watches the viewport for resizes and the header for sizes it did
    // not set.
    explicit ColumnKeeper(QTableView* grid) : QObject(grid), m_grid(grid), m_viewport(grid->viewport())
    {
        setObjectName(QStringLiteral("karvenColumnKeeper"));
        m_viewport->installEventFilter(this);
        QHeaderView* header = grid->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, [this](int logical) {
            // Resizes made by adjust itself arrive here with m_adjusting set and are ignored.
            if (m_adjusting)
                return;
            // The window sized that column: nothing of it is ours to give back.
            m_taken.remove(logical);
            schedule();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] {
            // A change in the column count drops every recorded give-back and refits.
            m_taken.clear();
            schedule();
        });
        schedule();
    }

protected:
    // The viewport still gets events while the grid is being destroyed, its scroll-area part already gone:
    // nothing here may call into the grid.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Resize)
            schedule();
        return false;
    }

private:
    // The room a vertical scrollbar and the frame take from columns sized for the grid's outer width.
    int scrollbarRoom() const
    {
        // This is the most adjust will take from the columns; a larger overflow is left to
        // horizontal scrolling.
        return m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid->verticalScrollBar()) +
               2 * m_grid->frameWidth() + 8;
    }

    // A column of names: no figure among its first rows, which the view elides when narrower.
    bool holdsNames(int logical) const
    {
        const QAbstractItemModel* model = m_grid->model();
        bool text = false;
        // At most the first 30 rows are read; a column that is empty in all of them does not count
        // as names.
        for (int row = 0; row < std::min(model->rowCount(), 30); ++row) {
            const QString shown = model->index(row, logical).data().toString();
            if (isFigureText(shown))
                return false;
            text = text || !shown.isEmpty();
        }
        return text;
    }

    void schedule()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        // Queued, so that any number of triggers before the event loop runs lead to one adjust.
        QMetaObject::invokeMethod(
            this, [this] { adjust(); }, Qt::QueuedConnection);
    }

    void resize(int logical, int width) { m_grid->horizontalHeader()->resizeSection(logical, width); }

    void adjust()
    {
        // Cleared first, so a trigger during adjust schedules another pass.
        m_scheduled = false;
        QHeaderView* header = m_grid->horizontalHeader();
        if (!m_grid->model() || header->count() == 0)
            return;
        QList<int> columns;
        int total = 0;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical))
                continue;
            columns.append(logical);
            total += header->sectionSize(logical);
        }
        const int room = m_grid->viewport()->width();
        int overflow = total - room;
        // An exact fit does nothing, and an overflow wider than the scrollbar's room stays with
        // scrolling. Example: columns totalling 620 in a 600-pixel viewport overflow by 20, which
        // is trimmed if scrollbarRoom is at least 20.
        if (columns.isEmpty() || room <= 0 || overflow == 0 || overflow > scrollbarRoom())
            return;
        m_adjusting = true;
        if (overflow < 0) {
            // The scrollbar went: the columns take back what they gave, as far as the room goes.
            for (auto it = m_taken.begin(); it != m_taken.end() && overflow < 0;) {
                // Example: at overflow -12, a column that gave 20 gets 12 back and still has 8
                // recorded; a column that gave 5 gets all 5 and leaves m_taken.
                const int back = std::min(it.value(), -overflow);
                resize(it.key(), header->sectionSize(it.key()) + back);
                overflow += back;
                it.value() -= back;
                it = it.value() == 0 ? m_taken.erase(it) : std::next(it);
            }
        } else {
            QList<int> names;
            for (int logical : std::as_const(columns)) {
                if (holdsNames(logical))
                    names.append(logical);
            }
            // The widest name columns give first, so a narrow name column keeps its width while a
            // wide one can pay.
            std::sort(names.begin(), names.end(),
                      [header](int a, int b) { return header->sectionSize(a) > header->sectionSize(b); });
            // A name column gives up to all but this much; a name elides.
            constexpr int nameFloor = 40;
            for (int logical : std::as_const(names)) {
                // Example: with overflow 30, a 150-pixel name column gives all 30; a 55-pixel one
                // could give only 15.
                const int give = std::min(overflow, header->sectionSize(logical) - nameFloor);
                if (give <= 0)
                    continue;
                resize(logical, header->sectionSize(logical) - give);
                m_taken[logical] += give;
                overflow -= give;
                if (overflow == 0)
                    break;
            }
            // No name column: every column gives its share.
            for (int i = 0; overflow > 0 && i < columns.size(); ++i) {
                const int logical = columns.at(i);
                const int remaining = int(columns.size()) - i;
                // The remaining overflow is spread, rounded up, over the columns left, and each
                // column keeps at least one pixel. Example: 10 pixels over 3 columns takes 4, then
                // ceil(6/2) = 3, then 3.
                const int give = std::min((overflow + remaining - 1) / remaining, header->sectionSize(logical) - 1);
                resize(logical, header->sectionSize(logical) - give);
                m_taken[logical] += give;
                overflow -= give;
            }
        }
        // Columns that changed width may no longer hold their titles, so the header font is fitted
        // afterwards.
        fitHeaderTitles(header);
        m_adjusting = false;
    }

    QTableView* m_grid;
    QPointer<QWidget> m_viewport;
    QHash<int, int> m_taken; // by column: the pixels it gave up
    bool m_adjusting = false;
    bool m_scheduled = false;
};

} // namespace

FittingItemDelegate::FittingItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    if (auto* grid = qobject_cast<QTableView*>(parent))
        keepColumnsInView(grid);
}

void keepColumnsInView(QTableView* grid)
{
    // Only direct children are searched, by name, so a second call for the same grid adds no
    // second keeper.
    if (grid && !grid->findChild<ColumnKeeper*>(QStringLiteral("karvenColumnKeeper"), Qt::FindDirectChildrenOnly))
        new ColumnKeeper(grid);
}

TextFitRules screenTextRules(bool wrap, bool shrinkText)
{
    TextFitRules rules;
    rules.wrap = wrap;
    rules.shrinkText = shrinkText;
    rules.minimumPixelSize = minimumScreenPixelSize;
    return rules;
}

void fitAsFigure(QWidget* widget)
{
    if (!widget)
        return;
    // screenFitRules reads this mark; an existing keeper refits at once under the new rules,
    // otherwise a keeper is created.
    widget->setProperty(kFigureText, true);
    if (auto* keeper = widget->findChild<TextKeeper*>(QStringLiteral("karvenTextKeeper"), Qt::FindDirectChildrenOnly))
        keeper->refitNow();
    else
        keepTextFitted(widget);
}

TextFitRules screenFitRules(const QWidget* widget)
{
    // A figure never wraps, in any kind of widget; line edits and other widgets that are not
    // figures keep their size.
    if (widget->property(kFigureText).toBool())
        return screenTextRules(false, true);
    // Captions of labels and buttons shrink; a box shrinks only for a figure.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return screenTextRules(label->wordWrap(), true);
    return screenTextRules(false, qobject_cast<const QAbstractButton*>(widget) != nullptr);
}

int designPixelSize(const QWidget* widget)
{
    const QVariant size = widget->property(kDesignPixelSize);
    // Falls back to the current font's size when no keeper has recorded a design size.
    return size.isValid() ? size.toInt() : fontPixelSize(widget->font());
}

QRect textArea(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const int margin = label->margin();
        return label->contentsRect().adjusted(margin, margin, -margin, -margin);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        QStyleOptionFrame panel;
        panel.initFrom(edit);
        panel.rect = edit->contentsRect();
        // The frame option is built from the edit's own state, so the style's contents rectangle
        // matches the frame the edit has.
        panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
        panel.midLineWidth = 0;
        panel.state |= QStyle::State_Sunken;
        if (edit->isReadOnly())
            panel.state |= QStyle::State_ReadOnly;
        panel.features = QStyleOptionFrame::None;
        QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
        r = r.marginsRemoved(edit->textMargins());
        // The box keeps two pixels on either side and one more for the cursor.
        return r.adjusted(2, 0, -3, 0);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (const auto* push = qobject_cast<const QPushButton*>(button)) {
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
        } else if (qobject_cast<const QCheckBox*>(button)) {
            element = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<const QRadioButton*>(button)) {
            element = QStyle::SE_RadioButtonContents;
        }
        // For check boxes and radio buttons the area is the label beside the indicator.
        return button->style()->subElementRect(element, &option, button);
    }
    return {};
}

void keepTextFitted(QWidget* widget)
{
    // A widget that paints its own text fits it itself.
    if (!widget || dynamic_cast<PaintedText*>(widget) ||
        widget->findChild<TextKeeper*>(QStringLiteral("karvenTextKeeper"), Qt::FindDirectChildrenOnly))
        return;
    // Widgets of other kinds get no keeper.
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractButton*>(widget))
        new TextKeeper(widget);
}

void keepTextsFitted(QWidget* window)
{
    if (!window)
        return;
    keepTextFitted(window);
    // Only the children that exist at the time of the call are covered; widgets added later need
    // their own call.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // The box inside a combo box holds a name to pick, and a spin box keeps its own.
        const QObject* parent = child->parent();
        if (qobject_cast<QLineEdit*>(child) &&
            (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)))
            continue;
        keepTextFitted(child);
    }
}

QRect cellTextArea(const QStyleOptionViewItem& option)
{
    // Two pixels from the grid lines; the style's wider text margin would cost a figure its last digits.
    return option.rect.adjusted(2, 0, -2, 0);
}

QFont FittingItemDelegate::cellFont(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Goes through initStyleOption, so a figure cell reports the same fitted font it is painted
    // with.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    return cell.font;
}

void FittingItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!isFigureText(option->text))
        return;
    const QRect area = cellTextArea(*option);
    if (!area.isValid())
        return;
    // Only figures are fitted here; other text keeps the view's font and elides as usual.
    option->font = fitText(option->text, option->font, area.size(), screenTextRules()).font;
    option->fontMetrics = QFontMetrics(option->font);
}

void FittingItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    // The base initStyleOption is used, so the font below is the unfitted one and the fit happens
    // once.
    QStyledItemDelegate::initStyleOption(&cell, index);
    if (!isFigureText(cell.text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell as the style draws it, without its text; then the figure, never elided.
    const QString text = cell.text;
    cell.text.clear();
    const QWidget* view = cell.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    // With its text empty, the cell's background, selection and focus are drawn without the
    // style's elided text.
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    const bool selected = cell.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect area = cellTextArea(cell);
    const FittedText fitted = fitText(text, cell.font, area.size(), screenTextRules());
    Qt::Alignment alignment = cell.displayAlignment;
    // A cell with no vertical alignment is centred vertically.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    drawFittedText(*painter, area, fitted, alignment);
    painter->restore();
}

void fitHeaderTitles(QHeaderView* header)
{
    QAbstractItemModel* model = header ? header->model() : nullptr;
    if (!model)
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const TextFitRules rules = screenTextRules(false, true);
    QFont font = header->font();
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString title = model->headerData(section, header->orientation()).toString();
        // PM_HeaderMargin is taken from both sides of each section.
        const QSize area(header->sectionSize(section) - 2 * margin, std::max(header->height(), 1));
        if (!title.isEmpty() && area.width() > 0) {
            // The fit uses an almost unbounded height, so only the section's width decides.
            const QFont fitted = fitText(title, font, QSizeF(area.width(), 1e6), rules).font;
            // One font serves the whole header, so it ends as the smallest size any title needs:
            // titles fitting at 14, 12 and 13 pixels give 12.
            if (fitted.pixelSize() < fontPixelSize(font))
                font = fitted;
        }
    }
    // setFont runs only when the font changed, so an unchanged header is not laid out again.
    if (font != header->font())
        header->setFont(font);
}

void drawFittedText(QPainter& painter, const QRect& area, const FittedText& text, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(text.font);
    double top = area.top();
    if (alignment & Qt::AlignVCenter)
        top += (area.height() - text.size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        top += area.height() - text.size.height();
    painter.setFont(text.font);
    for (const QString& line : text.lines) {
        const double width = metrics.horizontalAdvance(line);
        double left = area.left();
        if (alignment & Qt::AlignHCenter)
            left += (area.width() - width) / 2;
        else if (alignment & Qt::AlignRight)
            left += area.width() - width;
        // Each line is drawn at its baseline, one ascent below the line's top, and is aligned on
        // its own width.
        painter.drawText(QPointF(left, top + metrics.ascent()), line);
        top += text.lineSpacing;
    }
}

} // namespace karven
