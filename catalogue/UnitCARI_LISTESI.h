#pragma once

#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTableView;

namespace karven {

class ClickLabel;
class CustomerListModel;
class OpenerLock;

// The customer list "Cari Listesi": the sale screen's customer picker. It keeps its opener (the sale screen)
// disabled while open; a double-click hands the customer over through customerChosen() and closes the list.
// The grid is read-only. The window frees itself on close.
class TFormCARI_LISTESI : public QWidget
{
    Q_OBJECT

public:
    // Created for opener (it goes with it), which is disabled from here until the list closes.
    TFormCARI_LISTESI(const QSqlDatabase& db, QWidget* opener);

    // The opening protocol: create, show, clip to the rounded shape. Connect customerChosen() right after.
    static TFormCARI_LISTESI* open(const QSqlDatabase& db, QWidget* opener);

    CustomerListModel* model() const { return m_model; }

    void FormShow();
    void Label1Click();
    void Label15Click();
    void Label9Click();
    void DBGrid1DblClick();

signals:
    // The customer the user double-clicked; the opener is enabled again before this.
    void customerChosen(qint64 musteriNo, const QString& adiSoyadi);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void search(const QString& text);
    void showFirstRow();

    QPointer<OpenerLock> m_lock;
    CustomerListModel* m_model = nullptr;

    QLabel* sLabelFX1 = nullptr;
    QLabel* Label8 = nullptr;
    ClickLabel* Label9 = nullptr;
    QLineEdit* Edit1 = nullptr;
    ClickLabel* Label15 = nullptr;
    ClickLabel* Label1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label7 = nullptr;
};

} // namespace karven
