#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTableView;

namespace karven {

class ClickLabel;
class OpenerLock;
class PickerModel;

// What the product and the customer lists share: a frameless, centred window with a search box over a
// read-only grid, that may keep its opener disabled while open and hands the double-clicked row over. Typing
// searches as it goes, Enter searches again, Down goes to the grid, TEMİZLE shows the list unfiltered. Each list
// adds its own keyboard and close handlers, what it opens with and what it hands over. The window frees itself
// on close and goes with its opener.
class PickerWindow : public QWidget
{
    Q_OBJECT

public:
    void FormShow();
    void Label15Click();
    void DBGrid1DblClick();

protected:
    // The parts at their design places, with the names that differ between the lists.
    struct Design
    {
        QString objectName;
        QString windowTitle;
        QSize size;
        QString heading; // sLabelFX1
        QRect headingRect;
        QString captionName; // the search box's caption
        QString caption;
        QRect captionRect;
        QString keyboardName; // KLAVYE
        QRect keyboardRect;
        QString searchName;
        QRect searchRect;
        QRect clearRect;   // TEMİZLE
        QString closeName; // KAPAT
        QRect closeRect;
        QRect gridRect;
        QRect noteRect; // Label7
    };

    // Takes model over. Not yet laid out: the list's own constructor ends with FormCreate().
    PickerWindow(const Design& design, PickerModel* model, QWidget* opener);

    // Scales the window to the screen, loads the opening rows, sets up the grid with the column shares and
    // centres the window.
    void FormCreate(const QList<int>& columnShares);
    // Disables the opener until the list closes or hands a row over.
    void lockOpener();

    // The rows the list opens with; false when the load failed.
    virtual bool showOpeningRows() = 0;
    // Hands over the chosen row (its key is not 0); the opener is enabled again before this.
    virtual void handOver(int row) = 0;

    PickerModel* pickerModel() const { return m_model; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* sLabelFX1 = nullptr;
    QLabel* m_caption = nullptr;
    ClickLabel* m_keyboardButton = nullptr;
    QLineEdit* m_searchBox = nullptr;
    ClickLabel* Label15 = nullptr;
    ClickLabel* m_closeButton = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label7 = nullptr;

private:
    void search(const QString& text);
    void showFirstRow();

    QPointer<QWidget> m_opener;
    QPointer<OpenerLock> m_lock;
    PickerModel* m_model = nullptr;
};

} // namespace karven
