#pragma once

#include "platform/ui/ToolWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace karven {

class CustomerDisplay;

// "IKINCI EKRAN REKLAM": the customer display's switch and the seconds each advert stays on show. Opened
// from the settings window, which it keeps disabled while open.
class TFormREKLAM : public ToolWindow
{
    Q_OBJECT

public:
    static TFormREKLAM* open(CustomerDisplay& display, QWidget* opener);

    // The switch as it shows (true: on).
    bool switchOn() const { return m_switchOn; }

    void sSlider1Click();
    void sBitBtn1Click();
    void kapatClick();
    void sSpeedButton8Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ToolWindow;
    TFormREKLAM(CustomerDisplay& display, QWidget* opener);
    void FormCreate();
    void showSwitch(bool on);

    CustomerDisplay& m_display;
    bool m_switchOn = false;

    QLabel* sLabel1 = nullptr;
    QPushButton* sSlider1 = nullptr;
    QLabel* sLabel7 = nullptr;
    QLineEdit* sEdit2 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* kapat = nullptr;
    QPushButton* sSpeedButton8 = nullptr;
    QLabel* Label4 = nullptr;
};

} // namespace karven
