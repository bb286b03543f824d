#include "catalogue/CatalogueWidgets.h"

#include "catalogue/logic/CatalogueLayout.h"
#include "platform/ColourText.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QWheelEvent>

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
    explicit WheelRows(QTableView* grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) {
            const int notches = delta > 0 ? std::max(1, delta / 120) : std::min(-1, delta / 120);
            moveCurrentRow(m_grid, -notches * QApplication::wheelScrollLines());
        }
        return true;
    }

private:
    QTableView* m_grid;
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
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    label->setFont(font);
    return label;
}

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
    const bool current = option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected;
    // Record numbers count from 1: the first row is odd.
    const QColor background = current
                                  ? toQColor(Highlight)
                                  : toQColor(index.row() % 2 == 0 ? GradientActiveCaption : GradientInactiveCaption);
    painter->fillRect(option.rect, background);
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    cell.backgroundBrush = background;
    cell.palette.setColor(QPalette::Text, toQColor(WindowText));
    FittingItemDelegate::paint(painter, cell, index);
}

void setUpPickerGrid(QTableView* grid, int screenWidth, const QList<int>& shares)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(true);
    grid->verticalHeader()->hide();
    grid->setItemDelegate(new PickerRowDelegate(grid));
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; }").arg(toQColor(Highlight).name()));
    QFont title = grid->horizontalHeader()->font();
    title.setFamily(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPointSize(std::max(1, pickerTitlePointSize(screenWidth)));
    grid->horizontalHeader()->setFont(title);
    const QList<int> widths = pickerColumnWidths(grid->width(), shares);
    for (int column = 0; column < widths.size(); ++column)
        grid->setColumnWidth(column, widths.at(column));
    fitHeaderTitles(grid->horizontalHeader());
    grid->viewport()->installEventFilter(new WheelRows(grid));
}

void moveCurrentRow(QTableView* grid, int rows)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    int target = std::max(0, grid->currentIndex().row()) + rows;
    // Rows further down may not be fetched yet.
    while (target >= model->rowCount() && model->canFetchMore({}))
        model->fetchMore({});
    target = std::clamp(target, 0, model->rowCount() - 1);
    if (target < 0)
        return;
    const int column = std::max(0, grid->currentIndex().column());
    grid->setCurrentIndex(model->index(target, column));
    grid->viewport()->update();
}

} // namespace karven
