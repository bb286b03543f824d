/*
 * Base widget for the customers' back-office windows. The constructor fixes the name, title, size
 * and window colour and sets the widget to be freed on close. The label/edit/button/grid helpers
 * place children at fixed rectangles with a given font. shiftForWideScreen() must run after those
 * parts exist. Escape goes through closeActiveChild(). The free functions currentRow() and
 * selectRow() read and set a grid's current row by index.
 */
#include "customers/BackOfficeWindow.h"

#include "customers/logic/CustomersLayout.h"
#include "platform/ColourText.h"
#include "platform/ExternalProgram.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/TextFitting.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

namespace karven {

BackOfficeWindow::BackOfficeWindow(const QSqlDatabase& db, const QString& objectName, const QString& caption,
                                   QSize designSize, QWidget* parent)
    : QWidget(parent), m_db(db)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // The widget is deleted after it closes, so no pointer to it may be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(designSize);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(0xFF000000u | 28)); // clGradientInactiveCaption
    setPalette(palette);
}

void BackOfficeWindow::startKeyboard()
{
    ExternalProgram::startOnScreenKeyboard();
}

void BackOfficeWindow::shiftForWideScreen(const QList<QWidget*>& parts, bool down) const
{
    // A null shift means no move. Otherwise every part gets the same offset, so their relative
    // places stay. Each call adds the shift again, so it belongs once after the parts are made.
    const QPoint shift = wideScreenShift(ScreenMetrics::primaryScreenSize().width(), down);
    if (shift.isNull())
        return;
    for (QWidget* part : parts)
        part->move(part->pos() + shift);
}

void BackOfficeWindow::closeActiveChild()
{
    // Inside an MDI area the parent is the sub-window frame. The area's active child is closed,
    // which need not be this window's frame. Outside an area, this window closes itself.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (area && area->activeSubWindow())
        area->activeSubWindow()->close();
    else
        close();
}

void BackOfficeWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is consumed here and not passed to the base class.
    if (event->key() == Qt::Key_Escape) {
        closeActiveChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

QLabel* BackOfficeWindow::label(const QString& name, const QString& text, const QRect& rect, const QFont& font)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    // Plain text, so texts are never read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(rect);
    l->setFont(font);
    return l;
}

QLineEdit* BackOfficeWindow::edit(const QString& name, const QRect& rect, const QFont& font)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(font);
    return box;
}

QPushButton* BackOfficeWindow::button(const QString& name, const QString& text, const QRect& rect, const QFont& font)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setGeometry(rect);
    b->setFont(font);
    // Not an auto-default button, so taking the focus does not make it the default button.
    b->setAutoDefault(false);
    return b;
}

QTableView* BackOfficeWindow::grid(const QString& name, const QRect& rect, QAbstractItemModel* model,
                                   const QList<int>& widths)
{
    auto* view = new QTableView(this);
    view->setObjectName(name);
    view->setGeometry(rect);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    // Fixed 22-pixel rows; the vertical header is hidden but still sets the row height.
    view->verticalHeader()->setDefaultSectionSize(22);
    view->setItemDelegate(new FittingItemDelegate(view));
    view->setAlternatingRowColors(true);
    // Widths apply to as many columns as the list gives; later columns keep their default width,
    // and the last one stretches.
    for (int column = 0; column < widths.size(); ++column)
        view->setColumnWidth(column, widths.at(column));
    view->horizontalHeader()->setStretchLastSection(true);
    // Header titles are fitted after the widths are set, because fitting depends on the widths.
    fitHeaderTitles(view->horizontalHeader());
    return view;
}

int currentRow(const QTableView* grid)
{
    const QModelIndex current = grid->currentIndex();
    // -1 when there is no current index, for example after selectRow() cleared it.
    return current.isValid() ? current.row() : -1;
}

void selectRow(QTableView* grid, int row)
{
    QAbstractItemModel* model = grid->model();
    // A negative row, a row past the end or an empty model clears both the current index and the
    // selection.
    if (row < 0 || row >= model->rowCount()) {
        grid->setCurrentIndex(QModelIndex());
        grid->clearSelection();
        return;
    }
    // Column 0 of the row becomes current, which emits the selection model's currentRowChanged.
    // Then the whole row is selected.
    grid->setCurrentIndex(model->index(row, 0));
    grid->selectRow(row);
}

} // namespace karven
