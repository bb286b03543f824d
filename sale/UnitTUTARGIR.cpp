/*
 * Sets a cart line's quantity or unit price from a keypad. open() refuses an empty cart before any
 * window is built. The constructor makes the entry box and a panel for each entry of DigitKeys,
 * plus SİL, TAMAM and VAZGEÇ. Keys typed on a physical keyboard pass through eventFilter and
 * amountKeyAccepted, while on-screen keys append unchecked. TAMAM parses the text for the kind,
 * applies it through setLineValue and closes only if that succeeds.
 */
#include "sale/UnitTUTARGIR.h"

#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "sale/SaleAnnounce.h"
#include "sale/SaleKeyPanel.h"
#include "sale/logic/CashierSale.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace karven {

namespace {

// One on-screen key: its rect and font pixels are at design size and are scaled later by
// scaleToScreen.
struct Key
{
    const char* label; // the caption label, named after its handler
    const char* caption;
    QRect design;
    int font;
};

// A 3-by-4 grid with columns at x 15, 142 and 270 and rows at y 135, 240, 345 and 451. The last
// cell, at 270,451, is taken by SİL.
const Key DigitKeys[] = {
    {"Label426", "1", {15, 135, 120, 100}, 63}, {"Label1", "2", {142, 135, 120, 100}, 63},
    {"Label2", "3", {270, 135, 120, 100}, 63},  {"Label4", "4", {15, 240, 120, 100}, 63},
    {"Label5", "5", {142, 240, 120, 100}, 63},  {"Label6", "6", {270, 240, 120, 100}, 63},
    {"Label8", "7", {15, 345, 120, 100}, 63},   {"Label9", "8", {142, 345, 120, 100}, 63},
    {"Label10", "9", {270, 345, 120, 100}, 63}, {"Label12", ",", {15, 451, 120, 100}, 63},
    {"Label13", "0", {142, 451, 120, 100}, 63},
};

} // namespace

TFormTUTARGIR* TFormTUTARGIR::open(CashierSale& sale, qint64 urunSatisNo, AmountKind kind, QWidget* saleScreen)
{
    // With an empty cart the reason is announced over the sale screen and nullptr is returned, so
    // no window exists.
    const SaleResult lines = sale.checkNotEmpty();
    if (!lines.ok) {
        announce(lines, saleScreen);
        return nullptr;
    }
    return ToolWindow::open<TFormTUTARGIR>(sale, urunSatisNo, kind, saleScreen);
}

TFormTUTARGIR::TFormTUTARGIR(CashierSale& sale, qint64 urunSatisNo, AmountKind kind, QWidget* saleScreen)
    : ToolWindow(saleScreen, QStringLiteral("FormTUTARGIR"), QStringLiteral("TUTAR GİR"), QSize(401, 563)),
      m_sale(sale), m_urunSatisNo(urunSatisNo), m_kind(kind)
{

    sEdit1 = new QLineEdit(this);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setGeometry(16, 28, 250, 97);
    sEdit1->setFont(arialPixels(81));
    // Physical key presses in the box are routed through eventFilter below.
    sEdit1->installEventFilter(this);

    for (const Key& k : DigitKeys) {
        auto* key = new SaleKeyPanel(this, QString(), QString::fromLatin1(k.label), QString::fromLatin1(k.caption),
                                     k.design, SaleKeyPanel::keyColour(), k.font);
        const QString text = QString::fromLatin1(k.caption);
        connectGuarded(key, &SaleKeyPanel::clicked, this, [this, text] { appendKey(text); });
    }
    auto* sil = new SaleKeyPanel(this, QString(), QStringLiteral("Label14"), QStringLiteral("SİL"),
                                 QRect(270, 451, 120, 100), SaleKeyPanel::keyColour(), 23);
    connectGuarded(sil, &SaleKeyPanel::clicked, this, [this] { Label14Click(); });
    auto* tamam = new SaleKeyPanel(this, QString(), QStringLiteral("Label3"), QStringLiteral("TAMAM"),
                                   QRect(270, 28, 120, 60), SaleKeyPanel::closeColour(), 20);
    connectGuarded(tamam, &SaleKeyPanel::clicked, this, [this] { Label3Click(); });
    auto* vazgec = new SaleKeyPanel(this, QString(), QStringLiteral("Label7"), QStringLiteral("VAZGEÇ"),
                                    QRect(270, 84, 120, 45), SaleKeyPanel::closeColour(), 20);
    connectGuarded(vazgec, &SaleKeyPanel::clicked, this, [this] { Label7Click(); });

    scaleToScreen(DesignWidth);
    applyRoundedClip(sEdit1, RoundedClip{7, 7, 2, 2, 7});
    applyRoundedClip(this);
    keepTextsFitted(this);
    centreOnScreen();
    lockOpener();
    sEdit1->setFocus();
}

void TFormTUTARGIR::appendKey(const QString& text)
{
    // The on-screen keys are not filtered: what they make is checked on "TAMAM".
    sEdit1->setText(sEdit1->text() + text);
}

void TFormTUTARGIR::Label14Click()
{
    // Chopping by 0 on empty text keeps chopped() from being asked for more characters than the
    // text has.
    sEdit1->setText(sEdit1->text().chopped(sEdit1->text().isEmpty() ? 0 : 1));
}

void TFormTUTARGIR::Label3Click()
{
    QString error;
    // An empty optional means the text is not a valid amount for this kind, and error then says
    // why.
    const std::optional<Currency> value = keypadValue(sEdit1->text(), m_kind, &error);
    if (!value) {
        prompt().information(error, this);
        return;
    }
    const SaleResult result = m_sale.setLineValue(m_urunSatisNo, m_kind, *value);
    // The result is announced whether it succeeded or failed. On failure the keypad stays open
    // with the text, so it can be corrected.
    announce(result, this);
    if (!result.ok)
        return;
    // Emitted while the window still exists; close() then deletes it.
    emit applied(m_kind, *value);
    close();
}

void TFormTUTARGIR::Label7Click()
{
    close();
}

bool TFormTUTARGIR::eventFilter(QObject* watched, QEvent* event)
{
    // sEdit1KeyPress: typed keys pass the amount filter; keys without text (arrows, Enter) go through.
    if (watched == sEdit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Returning true drops the key. Only single printable characters are checked, each against
        // the text already typed.
        if (text.size() == 1 && text[0].isPrint() && !amountKeyAccepted(sEdit1->text(), text[0]))
            return true;
        // Enter and Return are dropped too, so only TAMAM applies an amount.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace karven
