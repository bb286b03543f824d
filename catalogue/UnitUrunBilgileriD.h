#pragma once

#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace karven {

class ProductBrowserModel;
struct ProductListing;

// "Stok Ekle ve Listele", the product browser: every product in one list, found by exact barcode or by the start
// of its name, narrowed to one group or by the five-way filter; stock added to the current product, the product
// deleted or handed to the stock entry window, labels for the selected rows, the inventory report, the Excel
// export and import. The boxes follow the current product. A back-office window that the main window shows as
// a maximised MDI child; it writes nothing when it closes and frees itself.
class TformUrunBilgileriD : public QWidget
{
    Q_OBJECT

public:
    explicit TformUrunBilgileriD(const QSqlDatabase& db, QWidget* parent = nullptr);

    // Ticked by "Düzenle": the browser closes to hand a product to the stock entry window, and the home tiles
    // stay hidden.
    bool DUZENLEDEN = false;

    ProductBrowserModel* model() const { return m_model; }

    // Handlers, callable as the window's own events call them.
    void dSetUrunlerAfterScroll();
    void seriNumarasiEnter();
    void seriNumarasiExit();
    void seriNumarasiChange(const QString& text);
    void seriNumarasiKeyDown(int key);
    void urunAdiChange(const QString& typed);
    void ComboKategorilerChange();
    void temizleClick();
    void birimMiktariClick();
    void ekleClick();
    void BitBtn1Click();
    void BitBtn4Click();
    bool BitBtn5Click();
    void BitBtn6Click();
    void BitBtn2Click();
    void BitBtnExcelClick();
    void BitBtn8Click();
    void BitBtn3Click();
    void kapatClick();

signals:
    // "Düzenle": the stock entry window is to open for this product (0: none listed); the browser then closes.
    void editWanted(qint64 urunNo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void FormCreate();
    void fillChoosers();
    // Lists a listing and makes its first row current; a failed read is shown.
    void showListing(const ProductListing& listing);
    // Reads the list again and stands on the product urunNo when it is still listed, else near the row it was on.
    void reloadAt(qint64 urunNo, int row);
    void makeCurrent(int row);
    bool hasProducts() const;
    int currentRow() const;
    void paintBarcodeBox(bool focused);
    void closeBrowser();

    QSqlDatabase m_db;
    ProductBrowserModel* m_model = nullptr;

    QLabel* Label2 = nullptr;
    QLineEdit* seriNumarasi = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* urunAdi = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* ComboKategoriler = nullptr;
    QPushButton* temizle = nullptr;
    QLabel* Label12 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label13 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* BitBtn5 = nullptr;
    QToolButton* BitBtn6 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* birimMiktari = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* ekle = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QComboBox* ComboBarkod = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtnExcel = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* kapat = nullptr;
};

} // namespace karven
