#pragma once

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace karven {

class SalesFiguresPanel;
class SalesListModel;
struct DateRange;
struct Session;

// The sales history ("Stok Raporları"): every receipt or those of a period, the lines of the chosen one, and on
// request the figures of what is listed ("İstatistikleri Hesapla"), printed by "Rapor"; opens the analyses by
// product and by group.
class TformTumSatislar : public QWidget
{
    Q_OBJECT

public:
    TformTumSatislar(const QSqlDatabase& db, const Session& session, QWidget* parent = nullptr);

    void tumKayitlarClick();
    void zamanAraligiClick();
    void tarih1Change();
    void tableSatislarAfterScroll();
    void hesaplaClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void KapatClick();

signals:
    // "Ürüne Göre Detay" and "Gruplara Göre Detay": the main window opens the analysis above itself.
    void productAnalysisWanted();
    void groupAnalysisWanted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<DateRange> period() const;
    void loadSales();

    QSqlDatabase m_db;
    const Session& m_session;
    SalesListModel* m_sales = nullptr;
    SalesListModel* m_lines = nullptr;

    QRadioButton* tumKayitlar = nullptr;
    QRadioButton* zamanAraligi = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* tarih1 = nullptr;
    QLabel* Label4 = nullptr;
    QDateEdit* tarih2 = nullptr;
    QPushButton* hesapla = nullptr;
    QLabel* Label1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label3 = nullptr;
    QTableView* DBGrid2 = nullptr;
    SalesFiguresPanel* GroupBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Kapat = nullptr;
};

} // namespace karven
