#pragma once

#include "platform/ui/ToolWindow.h"

#include <QSqlDatabase>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableWidget;

namespace karven {

// "Ürünlere Göre Satışlar": how much of one product sold on each day, over every receipt or a period, with the
// quantity's turnover and profit at the product's current prices and the profit ratio per piece.
class TformUrunlereGoreS : public ToolWindow
{
    Q_OBJECT

public:
    // opener is the main window: it (and the sales history inside it) stays disabled while this is open.
    TformUrunlereGoreS(const QSqlDatabase& db, QWidget* opener);

    void urunAdiChange();
    void tumKayitlarClick();
    void zamanAraligiClick();
    void BtnGosterSClick();
    void Button3Click();
    void BitBtn1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SonuclariTemizle();
    // The product the box names: the entry chosen from the list, else the product whose entry is the typed
    // text; 0 when none.
    qint64 chosenProduct() const;

    QSqlDatabase m_db;
    QSqlQueryModel* m_entries = nullptr;
    // What is typed, completed: the first entries that start with it.
    QSqlQueryModel* m_completions = nullptr;

    QComboBox* urunAdi = nullptr;
    QRadioButton* tumKayitlar = nullptr;
    QRadioButton* zamanAraligi = nullptr;
    QDateEdit* tarih1 = nullptr;
    QDateEdit* tarih2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BtnGosterS = nullptr;
    QPushButton* Button3 = nullptr;
    QProgressBar* pBar = nullptr;
    QTableWidget* sg = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
};

} // namespace karven
