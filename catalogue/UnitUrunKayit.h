#pragma once

#include "catalogue/logic/ProductForm.h"

#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karven {

class ClickLabel;

// The stock entry window "Stok Ekle ve İade": one product at a time is typed in and saved, or loaded (by its
// barcode with Enter, by a search, from the product list) and changed. The caption of `kaydet` is the mode:
// "KAYDET" adds a product, "GÜNCELLE" changes the loaded one (its number kept in m_loadedUrunNo). A back-office
// window that the main window shows as an MDI child; it frees itself on close.
class TFormUrunKayit : public QWidget
{
    Q_OBJECT

public:
    explicit TFormUrunKayit(const QSqlDatabase& db, QWidget* parent = nullptr);

    // Ticked by the product browser when it opens this window to edit a product: every barcode load then
    // rebuilds the lists, and the close asks for a new product browser instead of the home tiles.
    bool DUZENLEDENGELDI = false;

    // The product list's hand-over: loads the product with this UrunNo for editing.
    void loadForEdit(qint64 urunNo);

    // The group, size and colour editors rebuild their list on close, with no entry chosen.
    void rebuildGroupList();
    void rebuildSizeList();
    void rebuildColourList();

    // The inputs as the save reads them.
    ProductForm form() const;

    // Handlers, callable as the window's own events call them.
    void seriNumarasiKeyDown(int key);
    void ComboKategorilerChange();
    void kaydetClick();
    void TemizleClick();
    void Label426Click();
    void Label21Click();
    void Button3Click();
    void BitBtn1Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void Button1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

signals:
    // On close: the home tiles are to be shown again, or (opened from the product browser) a new product
    // browser is to be opened.
    void homeTilesWanted();
    void productBrowserWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void searchBy(bool byName);
    void loadProduct(const Product& product);
    void fillLists(bool groups, bool sizes, bool colours);
    void focusField(ProductField field);
    void paintBarcodeBox(bool focused);

    QSqlDatabase m_db;
    bool m_updating = false; // a product is loaded: "GÜNCELLE" changes it

    // Hidden state holders.
    QString m_loadedUrunNo; // UrunNo of the product loaded for "GÜNCELLE", empty for a new one
    QString KategoriNo;
    QString UrunAciklamasi;
    QString ureticiNo;
    QString sonKullanmaTarihi;
    bool barkodSorgulandi = false;

    QLineEdit* sEdit1 = nullptr;
    ClickLabel* Label426 = nullptr;
    ClickLabel* Label21 = nullptr;
    ClickLabel* Label22 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* seriNumarasi = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* Label18 = nullptr;
    QComboBox* ComboBarkod = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* urunAdi = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* ComboKategoriler = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* stoktakiBirimMiktari = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* birimAlisFiyati = nullptr;
    QPushButton* kaydet = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* birimSatisFiyati = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Temizle = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label16 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
};

} // namespace karven
