#pragma once

#include "data/SaleStore.h"

#include <QImage>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace karven {

class HomeTileButton;
class TformFiyatDegisiklikleri;

// What the settings window changes or opens outside its own subsystem; the main window plugs them in.
struct SettingsWindowLinks
{
    // Shows a picture behind the main window's tiles; a null picture clears it.
    std::function<void(const QImage& picture)> showBackgroundPicture;
    // "REKLAM İKİNCİ EKRAN": opens its window, which keeps the settings window disabled while it is open.
    std::function<void(QWidget* settingsWindow)> secondScreen;
};

// The settings window "AYARLAR": the shop data of receipts and reports, the receipt mode of each payment
// type, the receipt printer and template, the label printer, and the tiles of the further settings. The
// main window stays disabled while it is open; every save writes at once, closing saves nothing.
class TformUreticiBilgileriD : public QWidget
{
    Q_OBJECT

public:
    TformUreticiBilgileriD(const QSqlDatabase& db, QWidget* mainWindow, SettingsWindowLinks links = {});

    // What the main window's "AYARLAR" tile does: creates the window over the main window and shows it.
    static TformUreticiBilgileriD* open(const QSqlDatabase& db, QWidget* mainWindow, SettingsWindowLinks links);
    // The backup and picture dialogs offer the name chosen last in this run; this forgets both.
    static void forgetChosenFileNames();

    void BitBtn1Click();       // "KAYDET": the shop data
    void kapatClick();         // "KAPAT"
    void sBitBtn1Click();      // "Kaydet" of "NAKİT SATIŞ FİŞİ"
    void sBitBtn2Click();      // "Kaydet" of "KREDİ KART SATIŞ FİŞİ"
    void sBitBtn3Click();      // "Kaydet" of "VERESİYE SATIŞ FİŞİ"
    void sBitBtn4Click();      // "Kaydet" of "FİŞ AYARI"
    void sBitBtn5Click();      // "Kaydet" of "BARKOD AYARI"
    void BitBtn3Click();       // "VERİTABANI YEDEKLE"
    void BitBtn6Click();       // "ARKAPLAN RESİM"
    void BitBtn7Click();       // "TERAZİ (Txt) DOSYASI"
    void BitBtn8Click();       // "ONLINE TERAZİ AYARI"
    void BitBtn4Click();       // "TASARIM DİZAYN"
    void BitBtn5Click();       // "TOPLU FİYAT DEĞİŞTİRME"
    void sSpeedButton9Click(); // "REKLAM İKİNCİ EKRAN"
    void sSpeedButton8Click(); // "KLAVYE"

private:
    // One payment type's receipt mode: a group box of four choices and its own "Kaydet".
    struct ReceiptModeGroup
    {
        PaymentType type;
        QGroupBox* box = nullptr;
        std::array<QRadioButton*, 4> choices{};
        QButtonGroup* group = nullptr;
        QPushButton* save = nullptr;
    };

    void FormCreate();
    void buildShopData();
    void buildReceiptModes();
    void buildPrinters();
    void buildTiles();
    void saveReceiptMode(const ReceiptModeGroup& group);
    void showStoredTemplate(); // ComboBox2 on the stored receipt template, none when it is not listed
    void tell(bool ok, const QString& message);

    QSqlDatabase m_db;
    SettingsWindowLinks m_links;
    QPointer<TformFiyatDegisiklikleri> formFiyatDegisiklikleri;

    std::array<QLineEdit*, 6> m_shopBoxes{}; // Edit1 .. Edit6
    std::array<ReceiptModeGroup, 3> m_receiptModes{};
    QComboBox* ComboBox1 = nullptr; // receipt printer
    QComboBox* ComboBox2 = nullptr; // receipt template
    QComboBox* ComboBox4 = nullptr; // label printer
};

} // namespace karven
