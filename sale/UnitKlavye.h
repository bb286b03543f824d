#pragma once

#include "platform/ui/ToolWindow.h"
#include "sale/logic/Keyboard.h"

#include <QList>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;

namespace karven {

// "KARVEN KLAVYE": the sale screen's own on-screen keyboard, docked along the bottom of the screen, for the
// barcode box, the product-name box or the customer box. Every change of its text is handed to the box at
// once (in the name modes the first matching name); closing confirms the box as Enter would.
class TFormKlavye : public ToolWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = KeyboardDesignWidth;

    // The openers beside the three boxes (sSpeedButton21 barcode, sSpeedButton20 product name,
    // sSpeedButton19 customer): opens the keyboard in mode over saleScreen, which stays disabled while
    // it is open. It deletes itself when closed.
    static TFormKlavye* open(KeyboardMode mode, const QSqlDatabase& db, QWidget* saleScreen);

    TFormKlavye(KeyboardMode mode, const QSqlDatabase& db, QWidget* saleScreen);

    KeyboardMode mode() const { return m_mode; }
    bool lowerCase() const { return m_lowerCase; }
    // What the mode's box shows now.
    QString boxText() const { return m_boxText; }

    void keyClick(const KeyboardKey& key); // the 48 character keys, "BOŞLUK" and "SİL"
    void sBitBtn46Click();                 // "KAPAT"
    void sBitBtn52Click();                 // the case key
    void sEdit1Change();

signals:
    // Write text into the mode's box (seriNumarasi, urunAdi or comboMusteriAdi) without running its own
    // handlers.
    void boxTextChanged(karven::KeyboardMode mode, const QString& text);
    // The keyboard closed with text typed; the sale screen is enabled again. The sale screen runs the box's
    // confirmation with text: barcode Enter (addByBarcode), product-name Enter (addByName, then empties
    // urunAdi) or the customer name resolution. Closing with nothing typed confirms nothing.
    void confirmed(karven::KeyboardMode mode, const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void dock();

    KeyboardMode m_mode; // UrunSatisBARKOD / UrunSatisSTOKADI / UrunSatisCARIADI
    KeyboardSearch m_search;
    bool m_lowerCase = false;
    QString m_boxText;
    QList<QPair<const KeyboardKey*, QPushButton*>> m_keys;

    QLineEdit* sEdit1 = nullptr;
};

} // namespace karven
