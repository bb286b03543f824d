#pragma once

#include "platform/ui/ToolWindow.h"

#include <QSqlDatabase>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace karven {

// "Gruplara Göre Satış Detayı": per product of one group, the quantity sold over every line or a period, with the
// total quantity, the turnover as recorded on the lines and the profit at the current prices.
class TformGrupEkstresi : public ToolWindow
{
    Q_OBJECT

public:
    // opener is the main window: it (and the sales history inside it) stays disabled while this is open.
    TformGrupEkstresi(const QSqlDatabase& db, QWidget* opener);

    void GrupAdiChange();
    void tumKayitlarClick();
    void zamanAraligiClick();
    void BtnGosterSClick();
    void Button3Click();
    void BitBtn1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SonuclariTemizle();

    QSqlDatabase m_db;

    QComboBox* GrupAdi = nullptr;
    QRadioButton* tumKayitlar = nullptr;
    QRadioButton* zamanAraligi = nullptr;
    QDateEdit* tarih1 = nullptr;
    QDateEdit* tarih2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BtnGosterS = nullptr;
    QPushButton* Button3 = nullptr;
    QProgressBar* pBar = nullptr;
    QTableWidget* sg = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
};

} // namespace karven
