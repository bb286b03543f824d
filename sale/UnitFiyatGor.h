#pragma once

#include "platform/Currency.h"
#include "platform/ui/ToolWindow.h"

class QLabel;
class QPushButton;
class QTimer;

namespace karven {

class ClickLabel;

// "FİYAT GÖR": the name and price of a checked article in large type; closes itself after 5 seconds.
class TFormFiyatGor : public ToolWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1335;

    // The price display of the barcode path in price-check mode (AddResult::Outcome::PriceCheck): beeps
    // 700 Hz for 500 ms and shows urunAdi with price (the active price mode's) over saleScreen, which stays
    // disabled until the window closes. It deletes itself when closed.
    static TFormFiyatGor* open(const QString& urunAdi, Currency price, QWidget* saleScreen);

    TFormFiyatGor(const QString& urunAdi, Currency price, QWidget* saleScreen);

    void Timer1Timer();
    void sBitBtn1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* Image1 = nullptr;
    QLabel* UrunAdi = nullptr;
    QLabel* UrunFiyati = nullptr;
    QLabel* Label1 = nullptr;
    ClickLabel* sImage1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace karven
