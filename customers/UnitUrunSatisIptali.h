#pragma once

#include "customers/BackOfficeWindow.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace karven {

class ReceiptListModel;
class SaleLineListModel;

// "Stok Satış İptali": the receipts of the chosen customer (none chosen: the sales without customer), the
// newest first, with the lines of the selected one; a line or the whole receipt is taken back, each in one
// transaction, putting the goods back in stock and lowering the debt of a credit sale's own customer.
class TformUrunSatisIptali : public BackOfficeWindow
{
    Q_OBJECT

public:
    explicit TformUrunSatisIptali(const QSqlDatabase& db, QWidget* parent = nullptr);

    void comboMusteriAdiChange();
    void tableSatislarAfterScroll();
    void Button1Click();
    void Button2Click();
    void KapatClick();

private:
    void FormCreate();
    void fillCustomers();
    void showCustomer(std::optional<qint64> musteriNo);
    // Loads the receipts anew and selects the receipt satisNo, else the one now at row (or the last row).
    void reloadReceipts(qint64 satisNo, int row);
    void reportFailure(const QString& error);

    ReceiptListModel* m_receipts = nullptr;
    SaleLineListModel* m_lines = nullptr;
    std::optional<qint64> m_customer = 0;

    QLabel* Label1 = nullptr;
    QComboBox* comboMusteriAdi = nullptr;
    QLabel* Label2 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label3 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Kapat = nullptr;
};

} // namespace karven
