/*
 * Builds and runs the checkout pad window. The constructor lays out the captions, the amount boxes
 * and coloured panels whose labels act as keys, and records each key label's handler in m_clicks;
 * eventFilter turns a mouse release on such a label into that handler. Typing, keys and discount
 * buttons all feed SubtotalPad m_pad, and showPad writes every figure back into the boxes without
 * firing their change signals. The indirim and nakit flags pick which box the keypad writes into.
 * complete settles the cash entry, checks the payment type and discount, hides the pad, runs the
 * payment and closes the pad if it still exists.
 */
#include "sale/UnitARATOPLAM.h"

#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "sale/SaleAnnounce.h"
#include "sale/SalePayment.h"
#include "sale/logic/CashierSale.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace karven {

namespace {

const QColor KeyColour(33, 111, 197); // $C56F21
const QColor PayColour(0, 164, 0);    // $00A400

// Sizes are in pixels, not points, so the text keeps its size against the fixed pixel geometry of
// the layout.
QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A coloured panel with a white bold caption that takes the click.
QLabel* keyPanel(QWidget* parent, const QString& labelName, const QString& caption, const QRect& rect,
                 const QColor& colour, int fontPixels)
{
    // The frame paints the colour through the Window role with autoFillBackground. The label
    // covers the whole frame, so any click on the panel lands on the label. The label is returned
    // because m_clicks is keyed by labels, and the rounded clip later reaches the frame through
    // parentWidget().
    auto* panel = new QFrame(parent);
    panel->setGeometry(rect);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    auto* label = new QLabel(caption, panel);
    label->setObjectName(labelName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(arial(fontPixels, true));
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setGeometry(0, 0, rect.width(), rect.height());
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(arial(20, true));
    label->setGeometry(rect);
    return label;
}

// Amounts are right-aligned, as figures are. Read-only boxes are shown but never take the focus.
QLineEdit* box(QWidget* parent, const QString& name, const QRect& rect, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(arial(41));
    edit->setGeometry(rect);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setReadOnly(readOnly);
    if (readOnly) {
        // Shown, not typed into: the cashier reads it as clearly as the boxes being typed.
        edit->setFocusPolicy(Qt::NoFocus);
    }
    return edit;
}

} // namespace

TFormARATOPLAM::TFormARATOPLAM(CashierSale& sale, QWidget* saleScreen, PaymentCall payment)
    : ToolWindow(saleScreen, QStringLiteral("FormARATOPLAM"), QStringLiteral("ARA TOPLAM"), QSize(814, 515)),
      m_sale(sale), m_saleScreen(saleScreen), m_payment(std::move(payment)), m_pad(sale.total(), sale.discountText())
{
    // The pad keeps the plain window colour of the system, as it always had.
    setBackground(QGuiApplication::palette().color(QPalette::Window));

    // Whom "VERESİYE" charges: the customer the sale screen's box shows, or nobody.
    LabelMusteriAdi = caption(this, QStringLiteral("Müşteri Adı : ") + sale.customerName(), QRect(24, 2, 600, 28));
    // caption() gives every caption a 20-pixel font, so this label's name and smaller font are set
    // afterwards.
    LabelMusteriAdi->setObjectName(QStringLiteral("LabelMusteriAdi"));
    LabelMusteriAdi->setFont(arial(16, true));
    caption(this, QStringLiteral("TUTAR"), QRect(16, 44, 110, 30));
    sEdit6 = box(this, QStringLiteral("sEdit6"), QRect(120, 32, 190, 56), true);
    caption(this, QStringLiteral("İNDİRİM"), QRect(16, 112, 110, 30));
    sEdit1 = box(this, QStringLiteral("sEdit1"), QRect(120, 100, 190, 56), false);
    caption(this, QStringLiteral("GENEL\nTOPLAM"), QRect(16, 168, 110, 60));
    sEdit4 = box(this, QStringLiteral("sEdit4"), QRect(120, 170, 190, 56), true);
    auto* received = new QGroupBox(QStringLiteral("ALINAN PARA"), this);
    received->setFont(arial(16, true));
    received->setGeometry(8, 248, 306, 164);
    caption(received, QStringLiteral("NAKİT"), QRect(8, 40, 100, 30));
    sEdit2 = box(received, QStringLiteral("sEdit2"), QRect(112, 28, 186, 56), false);
    caption(received, QStringLiteral("PARA\nÜSTÜ"), QRect(8, 92, 100, 60));
    sEdit3 = box(received, QStringLiteral("sEdit3"), QRect(112, 96, 186, 56), true);

    // These are the top-left corners of the key grid, each key being 100 by 90. For example, "0"
    // at row 3, column 1 lands at (432, 319). The free cell at row 3, column 2 is taken by "SİL"
    // below.
    const int columns[] = {323, 432, 542};
    const int rows[] = {31, 128, 224, 319};
    struct Key
    {
        const char* name;
        const char* text;
        int row;
        int column;
    };
    const Key keys[] = {{"Label426", "1", 0, 0}, {"Label1", "2", 0, 1},  {"Label2", "3", 0, 2}, {"Label4", "4", 1, 0},
                        {"Label5", "5", 1, 1},   {"Label6", "6", 1, 2},  {"Label8", "7", 2, 0}, {"Label9", "8", 2, 1},
                        {"Label10", "9", 2, 2},  {"Label12", ",", 3, 0}, {"Label13", "0", 3, 1}};
    for (const Key& key : keys) {
        QLabel* label = keyPanel(this, QString::fromLatin1(key.name), QString::fromLatin1(key.text),
                                 QRect(columns[key.column], rows[key.row], 100, 90), KeyColour, 36);
        const QString text = QString::fromLatin1(key.text);
        // text is captured by value, so each key's lambda keeps its own character.
        m_clicks.insert(label, [this, text] { keypad(text); });
    }
    auto clickable = [this](QLabel* label, std::function<void()> handler) {
        m_clicks.insert(label, std::move(handler));
    };
    clickable(keyPanel(this, QStringLiteral("Label14"), QStringLiteral("SİL"), QRect(542, 319, 100, 90), KeyColour, 24),
              [this] { Label14Click(); });
    clickable(
        keyPanel(this, QStringLiteral("Label3"), QStringLiteral("VERESİYE"), QRect(652, 31, 130, 90), PayColour, 20),
        [this] { Label3Click(); });
    clickable(
        keyPanel(this, QStringLiteral("Label7"), QStringLiteral("NAKİT"), QRect(652, 128, 130, 90), PayColour, 20),
        [this] { Label7Click(); });
    clickable(
        keyPanel(this, QStringLiteral("Label20"), QStringLiteral("KART"), QRect(652, 224, 130, 90), PayColour, 20),
        [this] { Label20Click(); });
    clickable(keyPanel(this, QStringLiteral("Label11"), QStringLiteral("ÇIKIŞ"), QRect(652, 319, 130, 90), Qt::red, 20),
              [this] { Label11Click(); });
    clickable(
        keyPanel(this, QStringLiteral("Label19"), QStringLiteral("TL İNDİRİM"), QRect(16, 424, 270, 64), KeyColour, 20),
        [this] { Label19Click(); });
    clickable(
        keyPanel(this, QStringLiteral("Label15"), QStringLiteral("% İNDİRİM"), QRect(296, 424, 270, 64), KeyColour, 20),
        [this] { Label15Click(); });
    clickable(keyPanel(this, QStringLiteral("Label17"), QStringLiteral("-"), QRect(576, 424, 60, 64), KeyColour, 28),
              [this] { Label17Click(); });
    sEdit7 = box(this, QStringLiteral("sEdit7"), QRect(640, 428, 90, 56), true);
    sEdit7->setAlignment(Qt::AlignCenter);
    clickable(keyPanel(this, QStringLiteral("Label18"), QStringLiteral("+"), QRect(734, 424, 60, 64), KeyColour, 28),
              [this] { Label18Click(); });
    // Every key label gets the filter for its click. The two entry boxes get it as well, for
    // choosing the keypad target and for filtering keys.
    for (auto it = m_clicks.cbegin(); it != m_clicks.cend(); ++it)
        it.key()->installEventFilter(this);
    sEdit1->installEventFilter(this);
    sEdit2->installEventFilter(this);

    // textChanged fires on the user's edits and on keypad writes. showPad blocks the signals while
    // it writes, so its own writes do not loop back into these handlers.
    connectGuarded(sEdit1, &QLineEdit::textChanged, this, [this] { sEdit1Change(); });
    connectGuarded(sEdit2, &QLineEdit::textChanged, this, [this] { sEdit2Change(); });
    connectGuarded(sEdit2, &QLineEdit::editingFinished, this, [this] { sEdit2Exit(); });

    // FormCreate: the sale screen waits while the pad is open; the pad follows the screen width.
    lockOpener();
    scaleToScreen(DesignWidth);
    // The clip goes on the coloured frame, not on the label, so the panel's corners are rounded.
    for (auto it = m_clicks.cbegin(); it != m_clicks.cend(); ++it)
        applyRoundedClip(it.key()->parentWidget(), RoundedClip{7, 7, 0, 0, 27});
    for (QLineEdit* edit : {sEdit1, sEdit2, sEdit3, sEdit4, sEdit6})
        applyRoundedClip(edit, RoundedClip{2, 2, 0, 0, 7});
    applyRoundedClip(this, RoundedClip{});
    keepTextsFitted(this);
    centreOnScreen();

    // The amount before any discount; the sale screen's discount comes in as the discount entry, so the
    // general total shown is exactly what will be charged.
    showPad();
}

TFormARATOPLAM* TFormARATOPLAM::open(CashierSale& sale, QWidget* saleScreen, PaymentCall payment)
{
    // The cart is tested before any window is built. An empty cart is announced over the sale
    // screen, and the caller gets nullptr.
    const SaleResult lines = sale.checkNotEmpty();
    if (!lines.ok) {
        announce(lines, saleScreen);
        return nullptr;
    }
    return ToolWindow::open<TFormARATOPLAM>(sale, saleScreen, std::move(payment));
}

QLineEdit* TFormARATOPLAM::keypadBox() const
{
    // The discount flag wins if both flags are set. When neither flag is set, the keypad and "SİL"
    // do nothing.
    if (indirim)
        return sEdit1;
    return nakit ? sEdit2 : nullptr;
}

void TFormARATOPLAM::keypad(const QString& key)
{
    // setText is not blocked here, so textChanged runs sEdit1Change or sEdit2Change, and the pad
    // takes the new entry.
    if (QLineEdit* edit = keypadBox())
        edit->setText(edit->text() + key);
}

void TFormARATOPLAM::Label14Click()
{
    if (QLineEdit* edit = keypadBox())
        edit->setText(edit->text().chopped(edit->text().isEmpty() ? 0 : 1));
}

void TFormARATOPLAM::sEdit1Click()
{
    indirim = true;
    nakit = false;
}

void TFormARATOPLAM::sEdit2Click()
{
    indirim = false;
    nakit = true;
}

void TFormARATOPLAM::sEdit1Change()
{
    // Each edit is handed to the pad, then every box is redrawn. A box whose text the pad leaves
    // unchanged is not rewritten, so the cursor stays where the cashier is typing.
    m_pad.setDiscountText(sEdit1->text());
    showPad();
}

void TFormARATOPLAM::sEdit2Change()
{
    m_pad.setCashText(sEdit2->text());
    showPad();
}

void TFormARATOPLAM::sEdit2Exit()
{
    // Runs when the cash box loses focus or gets Enter, so the pad can settle the cash entry.
    m_pad.leaveCash();
    showPad();
}

void TFormARATOPLAM::Label17Click()
{
    m_pad.stepDown();
    showPad();
}

void TFormARATOPLAM::Label18Click()
{
    m_pad.stepUp();
    showPad();
}

void TFormARATOPLAM::Label15Click()
{
    // The pad applies the discount and returns its result, which announce shows over the pad.
    announce(m_pad.percentDiscount(), this);
    showPad();
}

void TFormARATOPLAM::Label19Click()
{
    announce(m_pad.amountDiscount(), this);
    showPad();
}

void TFormARATOPLAM::showPad()
{
    // Written without echo: a box set from the pad is not a new entry.
    const auto show = [](QLineEdit* box, const QString& text) {
        // An unchanged box is skipped, so setText does not reset its cursor or selection.
        if (box->text() == text)
            return;
        // The blocker stops textChanged, so a figure written from the pad is not taken as a new
        // entry.
        const QSignalBlocker blocker(box);
        box->setText(text);
    };
    show(sEdit6, m_pad.amountText());
    show(sEdit1, m_pad.discountText());
    show(sEdit4, m_pad.generalTotalText());
    show(sEdit2, m_pad.cashText());
    show(sEdit3, m_pad.changeText());
    show(sEdit7, m_pad.stepText());
}

void TFormARATOPLAM::Label7Click()
{
    complete(PaymentType::Nakit);
}

void TFormARATOPLAM::Label20Click()
{
    complete(PaymentType::Kart);
}

void TFormARATOPLAM::Label3Click()
{
    complete(PaymentType::Veresiye);
}

void TFormARATOPLAM::Label11Click()
{
    close();
}

void TFormARATOPLAM::complete(PaymentType type)
{
    // Cash still being typed is settled first. Clicking a label does not move the focus away, so
    // editingFinished may not have run yet.
    m_pad.leaveCash();
    showPad();
    // The payment type is checked first. On a refusal the pad stays open with everything as
    // entered.
    const SaleResult allowed = m_sale.checkPayment(type);
    if (!allowed.ok) {
        announce(allowed, this);
        return;
    }
    // The discount is checked before anything reaches the sale; the pad stays open on a refusal.
    const SaleResult check = m_sale.setDiscountText(m_pad.discountText());
    if (!check.ok) {
        announce(check, this);
        return;
    }

    // The pad goes first, so the sale screen is free for the receipt question that the payment may open.
    hide();
    // The payment may destroy this window. The guard makes close run only while the window still
    // exists.
    QPointer<TFormARATOPLAM> self(this);
    if (m_payment)
        m_payment(type);
    else
        SalePayment::pay(m_sale, type, m_saleScreen);
    if (self)
        close();
}

bool TFormARATOPLAM::acceptsKey(const QString& boxText, QChar key)
{
    // Only ASCII digits pass. Other Unicode digits fail the check, even though isDigit accepts
    // them.
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key == QLatin1Char('\b'))
        return true;
    // A comma is accepted only into a non-empty box that has none yet. For example, "12" takes
    // ",", while "" and "1,5" do not.
    return key == QLatin1Char(',') && !boxText.isEmpty() && !boxText.contains(QLatin1Char(','));
}

bool TFormARATOPLAM::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && m_clicks.contains(label)) {
            // value() returns a copy, so the handler stays alive while it runs even if the hash
            // changes.
            const std::function<void()> handler = m_clicks.value(label);
            // The release is consumed once its handler has run.
            guarded(handler);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The press only chooses the keypad target. It is not consumed, so the box still takes the
        // focus and places the cursor.
        if (watched == sEdit1)
            sEdit1Click();
        else if (watched == sEdit2)
            sEdit2Click();
    }
    if (event->type() == QEvent::KeyPress && (watched == sEdit1 || watched == sEdit2)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Backspace is turned into "\b" so that acceptsKey can allow it.
        const QString text = key->key() == Qt::Key_Backspace ? QStringLiteral("\b") : key->text();
        // Tab and Backtab pass through, so the focus can still move between the boxes.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // Keys with empty or multi-character text fail this test and are swallowed. This includes
        // the arrows, Delete and Enter.
        const bool accepted = text.size() == 1 && acceptsKey(static_cast<QLineEdit*>(watched)->text(), text.front());
        return !accepted;
    }
    // Every other event goes through the base filter.
    return QWidget::eventFilter(watched, event);
}

} // namespace karven
