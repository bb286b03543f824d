#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QSqlDatabase>
#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace karven {

// The frame every back-office window of the customers shares: a window the main window shows as a maximised
// child, freed when it closes, drawn at its design size (it does not scale); Escape closes the main window's
// active child, which is the window itself. The parts are made at their design places and moved right (and
// down) on wide screens by shiftForWideScreen().
class BackOfficeWindow : public QWidget
{
    Q_OBJECT

public:
    BackOfficeWindow(const QSqlDatabase& db, const QString& objectName, const QString& caption, QSize designSize,
                     QWidget* parent = nullptr);

    QSqlDatabase database() const { return m_db; }

    // "Klavye": the on-screen keyboard; a failure to start it is ignored.
    static void startKeyboard();

protected:
    // Moves the parts right by 3/25 of the screen width, and down by 17/1000 of it when down is set, on
    // screens wider than 1152 pixels.
    void shiftForWideScreen(const QList<QWidget*>& parts, bool down) const;
    // Esc: the main window's active child closes, this window when it is active.
    void closeActiveChild();

    // Parts at their design places.
    QLabel* label(const QString& name, const QString& text, const QRect& rect, const QFont& font);
    QLineEdit* edit(const QString& name, const QRect& rect, const QFont& font);
    QPushButton* button(const QString& name, const QString& text, const QRect& rect, const QFont& font);
    // A read-only list over model: whole rows selected, figures shown whole, columns as wide as given.
    QTableView* grid(const QString& name, const QRect& rect, QAbstractItemModel* model, const QList<int>& widths);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QSqlDatabase m_db;
};

// The row of a grid's current index, -1 when there is none.
int currentRow(const QTableView* grid);
// Makes row current (and selected) without the user's click; -1 or an empty list clears the choice.
void selectRow(QTableView* grid, int row);

} // namespace karven
