#pragma once

#include "platform/ui/ToolWindow.h"
#include "sale/SalePayment.h"

#include <functional>

class QLabel;
class QPushButton;
class QFrame;

namespace karven {

// The receipt question "Yazdırmak ister misiniz?" after a payment: "EVET" previews the receipt,
// "HAYIR" posts without one, "KAPAT" cancels the payment. Not modal; the opener (the sale screen) is
// disabled while it is open. A new window serves every question and frees itself when answered.
class TFormDialog : public ToolWindow
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 1024;

    TFormDialog(const ReceiptQuestionText& text, QWidget* opener);

    // Opens a new question window; answered runs once, when one of the three buttons is pressed (or
    // with Kapat when the window is closed otherwise).
    static TFormDialog* open(const ReceiptQuestionText& text, QWidget* opener,
                             std::function<void(ReceiptAnswer)> answered);

    void BitBtn3Click(); // "EVET"
    void BitBtn1Click(); // "HAYIR"
    void BitBtn2Click(); // "KAPAT"

signals:
    void answered(ReceiptAnswer answer);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(ReceiptAnswer answer);

    bool m_answered = false;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

// The real asker: TFormDialog.
class DialogReceiptAsker final : public ReceiptAsker
{
public:
    void ask(const ReceiptQuestionText& text, QWidget* opener, std::function<void(ReceiptAnswer)> answered) override;
};

} // namespace karven
