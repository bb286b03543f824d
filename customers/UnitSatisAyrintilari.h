#pragma once

#include "customers/BackOfficeWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace karven {

class CustomerRowsModel;
class ReceiptListModel;
class SaleLineListModel;

// "Cari Satış Ayrıntıları": customers → their sales → the lines of one sale, with the selected customer's
// total spending and current debt, and the 80 mm reprint of the selected sale's receipt. It only reads.
class TformSatisAyrintilari : public BackOfficeWindow
{
    Q_OBJECT

public:
    explicit TformSatisAyrintilari(const QSqlDatabase& db, QWidget* parent = nullptr);

    void dSetMusterilerAfterScroll();
    void musteriAdiChange();
    void tableSatislarAfterScroll();
    void BitBtn2Click();
    void BitBtn1Click();
    void KapatClick();

private:
    void FormCreate();

    bool m_typing = false; // the user's typing in the search box is being answered
    void showNobody();
    void reportFailure(const QString& error);

    CustomerRowsModel* m_customers = nullptr;
    ReceiptListModel* m_sales = nullptr;
    SaleLineListModel* m_lines = nullptr;

    QLabel* Label1 = nullptr;
    QLineEdit* musteriAdi = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lBorc = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* borc2 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QLabel* Label3 = nullptr;
    QTableView* DBGrid3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Kapat = nullptr;
};

} // namespace karven
