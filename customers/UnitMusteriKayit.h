#pragma once

#include "customers/BackOfficeWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace karven {

class CustomerRowsModel;

// The customer card "Yeni Müşteri Ekle": one customer's name, address and telephone above the list of all
// customers with their debts, narrowed by the start of a name. A double-click on a customer loads it for
// correction ("Güncelle"); "Kaydet" adds a new one. It deletes nothing and never touches a debt.
class TformMusteriKayit : public BackOfficeWindow
{
    Q_OBJECT

public:
    explicit TformMusteriKayit(const QSqlDatabase& db, QWidget* parent = nullptr);

    CustomerRowsModel* listModel() const { return m_list; }

    void kaydetClick();
    void TemizleClick();
    void DBGrid1DblClick();
    void musteriAdiChange();
    void Button1Click();
    void KapatClick();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void showListError();

    CustomerRowsModel* m_list = nullptr;
    qint64 m_correcting = 0;

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* adiSoyadi = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* faturaAdresi = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* telefonNo = nullptr;
    QPushButton* kaydet = nullptr;
    QPushButton* Temizle = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* musteriAdi = nullptr;
    QPushButton* Button1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* Kapat = nullptr;
    QPushButton* Button2 = nullptr;
};

} // namespace karven
