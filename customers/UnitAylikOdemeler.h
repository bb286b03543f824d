#pragma once

#include "customers/BackOfficeWindow.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace karven {

class CustomerRowsModel;
class TformYapilmisOdemeler;

// "Cari Liste ve Borç": the customers with their debts; a payment against the selected customer's debt, the
// list of the payments made, and the deletion of a customer who owes nothing.
class TformAylikOdemeler : public BackOfficeWindow
{
    Q_OBJECT

public:
    explicit TformAylikOdemeler(const QSqlDatabase& db, QWidget* parent = nullptr);

    CustomerRowsModel* listModel() const { return m_list; }
    // The payments-made window while it is open.
    TformYapilmisOdemeler* paymentsWindow() const;

    void dSetMusterilerAfterScroll();
    void musteriAdiChange();
    void yapilanOdemeChange();
    void satisiGerceklestirClick();
    void temizleClick();
    void BitBtn1Click();
    void odemelerClick();
    void BitBtn2Click();
    void kapatClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();

    bool m_typing = false; // the user's typing in the search box is being answered
    // Loads the list anew and makes the customer musteriNo current, else the first.
    void reloadList(qint64 musteriNo);
    void selectFirst();
    int selectedRow() const;

    CustomerRowsModel* m_list = nullptr;
    QPointer<TformYapilmisOdemeler> m_payments;

    QLabel* Label1 = nullptr;
    QLineEdit* musteriAdi = nullptr;
    QPushButton* temizle = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lBorc = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* yapilanOdeme = nullptr;
    QLabel* lKalanBorc = nullptr;
    QPushButton* satisiGerceklestir = nullptr;
    QPushButton* odemeler = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* kapat = nullptr;
};

} // namespace karven
