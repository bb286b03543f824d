#pragma once

#include "customers/BackOfficeWindow.h"

#include <QDate>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace karven {

class ClickLabel;
class ExpenseListModel;

// "Masraflar & Giderler": expenses are entered (dated the day they are entered) and listed; today's and the last
// 30 days' totals, refreshed after every save and delete, and on request the total of a chosen period. A click
// on a total shows its expenses in the list; Ctrl+Delete on a row deletes it after a confirmation.
class TFormMasraflarGiderler : public BackOfficeWindow
{
    Q_OBJECT

public:
    explicit TFormMasraflarGiderler(const QSqlDatabase& db, QWidget* parent = nullptr);

    ExpenseListModel* listModel() const { return m_list; }

    void BitBtn1Click();
    void Button1Click();
    void LabelGunlukClick();
    void LabelAylikClick();
    void BtnZamanagoreClick();
    void Button2Click();
    void BitBtn2Click();
    // Ctrl+Delete on the list.
    void deleteSelectedExpense();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void refreshTotals();
    void reloadList();
    void reportFailure(const QString& error);

    ExpenseListModel* m_list = nullptr;
    QDate m_periodFirst; // of the last period query; invalid before the first
    QDate m_periodLast;
    // Where the list and "Kapat" stand when the window has its full height.
    QRect m_listPlace;
    QRect m_closePlace;

    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EdtGiderAdi = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* EdtGiderAciklamasi = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EdtGiderMiktari = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    ClickLabel* LabelGunluk = nullptr;
    ClickLabel* LabelAylik = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label9 = nullptr;
    QDateEdit* tarih1 = nullptr;
    QLabel* Label10 = nullptr;
    QDateEdit* tarih2 = nullptr;
    QPushButton* BtnZamanagore = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    ClickLabel* Label6 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* Button2 = nullptr;
};

} // namespace karven
