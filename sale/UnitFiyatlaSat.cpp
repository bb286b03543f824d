/*
 * Sells a typed price under a chosen group. Keypad keys build the price text in Edit1 by appending
 * or replacing. The group buttons come from FreePriceSale::buttonGroups and are placed by
 * freePriceButtonPosition. Pressing a group marks it and, when Edit1 has text, asks FreePriceSale
 * to sell that group at that price. On success the sale is recounted and announced, sold is
 * emitted with the new line, and the window closes. The icon opens the group settings window; only
 * one is kept, in m_settings, and it closes together with this window.
 */
#include "sale/UnitFiyatlaSat.h"

#include "platform/ColourText.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "sale/SaleAnnounce.h"
#include "sale/SaleKeyPanel.h"
#include "sale/UnitFIYATLASATGRUP.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/FreePrice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace karven {

namespace {

// Append adds the caption to Edit1; Replace sets Edit1 to it (the 0,5 and 1,5 keys).
enum class KeyAction { Append, Replace };

// One keypad key: its object name, caption, design top-left, font value handed to SaleKeyPanel,
// and whether it appends or replaces. Every key is 89x81.
struct Key
{
    const char* name; // the key, named after its handler
    const char* caption;
    QPoint at;
    int font;
    KeyAction action;
};

// Fourteen keys in columns 23, 119, 215 and 311, spaced 96 apart. The 311,215 cell is left for
// SİL, and the "," key uses a larger font value.
const Key Keys[] = {
    {"Button12", "1", {23, 39}, 44, KeyAction::Append},    {"Button11", "2", {119, 39}, 44, KeyAction::Append},
    {"Button10", "3", {215, 39}, 44, KeyAction::Append},   {"Button4", "0,5", {311, 39}, 44, KeyAction::Replace},
    {"Button8", "4", {23, 127}, 44, KeyAction::Append},    {"Button7", "5", {119, 127}, 44, KeyAction::Append},
    {"Button6", "6", {215, 127}, 44, KeyAction::Append},   {"Button5", "1,5", {311, 127}, 44, KeyAction::Replace},
    {"Button1", "7", {23, 215}, 44, KeyAction::Append},    {"Button2", "8", {119, 215}, 44, KeyAction::Append},
    {"Button3", "9", {215, 215}, 44, KeyAction::Append},   {"Button15", "0", {23, 303}, 44, KeyAction::Append},
    {"Button14", "00", {119, 303}, 44, KeyAction::Append}, {"Button13", ",", {215, 303}, 49, KeyAction::Append},
};

// Sets only WindowText, the role the group label draws its text with.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

TFormFiyatlaSat* TFormFiyatlaSat::open(CashierSale& sale, QWidget* saleScreen)
{
    return ToolWindow::open<TFormFiyatlaSat>(sale, saleScreen);
}

TFormFiyatlaSat::TFormFiyatlaSat(CashierSale& sale, QWidget* saleScreen)
    : ToolWindow(saleScreen, QStringLiteral("FormFiyatlaSat"), QStringLiteral("FİYATLA SAT"), QSize(923, 495)),
      m_sale(sale)
{

    // sPanel15 lies under the group buttons, which belong to the window itself.
    sPanel15 = new QFrame(this);
    sPanel15->setObjectName(QStringLiteral("sPanel15"));
    sPanel15->setGeometry(400, 8, 513, 473);
    sPanel15->setAutoFillBackground(true);
    QPalette pp = sPanel15->palette();
    // The window colour darkened by the factor 108, that is, with its brightness divided by 1.08.
    pp.setColor(QPalette::Window, palette().color(QPalette::Window).darker(108));
    sPanel15->setPalette(pp);
    Image2 = new ClickLabel(sPanel15, QStringLiteral("Image2"));
    // A 33 px icon placed 4 px in from the panel's bottom right: 513-33-4 = 476 and 473-33-4 =
    // 436.
    Image2->setGeometry(513 - 33 - 4, 473 - 33 - 4, 33, 33);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(33, 33));
    Image2->setToolTip(QStringLiteral("Fiyatla Sat Ayarları"));
    connectGuarded(Image2, &ClickLabel::clicked, this, [this] { Image2Click(); });
    applyRoundedClip(sPanel15);

    for (const Key& k : Keys) {
        auto* key = new SaleKeyPanel(this, QString::fromLatin1(k.name), QString(), QString::fromUtf8(k.caption),
                                     QRect(k.at, QSize(89, 81)), SaleKeyPanel::keyColour(), k.font);
        // The caption is captured by value, so "00" appends two zeros in one press.
        const QString text = QString::fromUtf8(k.caption);
        // For example "1" then "2" gives "12", and "0,5" then replaces all of it with "0,5".
        if (k.action == KeyAction::Append)
            connectGuarded(key, &SaleKeyPanel::clicked, this, [this, text] { appendKey(text); });
        else
            connectGuarded(key, &SaleKeyPanel::clicked, this, [this, text] { replaceKey(text); });
    }
    auto* sil = new SaleKeyPanel(this, QStringLiteral("BitBtn2"), QString(), QStringLiteral("SİL"),
                                 QRect(311, 215, 89, 81), SaleKeyPanel::keyColour(), 28);
    connectGuarded(sil, &SaleKeyPanel::clicked, this, [this] { BitBtn2Click(); });
    auto* cikis = new SaleKeyPanel(this, QStringLiteral("BitBtn3"), QString(), QStringLiteral("ÇIKIŞ"),
                                   QRect(313, 305, 89, 145), SaleKeyPanel::closeColour(), 23);
    connectGuarded(cikis, &SaleKeyPanel::clicked, this, [this] { BitBtn3Click(); });

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(24, 392, 281, 53);
    Edit1->setFont(arialPixels(41));
    applyRoundedClip(Edit1, RoundedClip{2, 2, 0, 0, 7});

    createGroupButtons();

    applyRoundedClip(this);
    centreOnScreen();
    lockOpener();
    // Focus starts in Edit1, so the price can also be typed on the keyboard.
    Edit1->setFocus();
    keepTextsFitted(this);
}

void TFormFiyatlaSat::createGroupButtons()
{
    QString error;
    // An error is shown, but buttons are still made for whatever groups were returned.
    m_groups = FreePriceSale(m_sale.database()).buttonGroups(&error);
    if (!error.isEmpty())
        prompt().error(error, this);
    // k is 1-based and is the same number passed to freePriceButtonPosition and to ButtonClick.
    for (int k = 1; k <= m_groups.size(); ++k) {
        auto* button = new ClickLabel(this, QStringLiteral("FiyatlaSatGrup%1").arg(k), m_groups[k - 1].KategoriAdi);
        // The position is dereferenced unchecked, so freePriceButtonPosition must give one for
        // every k up to the group count.
        button->setGeometry(QRect(*freePriceButtonPosition(k), FreePriceButtonSize));
        button->setFont(arialPixels(20));
        button->setWordWrap(true);
        button->setAlignment(Qt::AlignCenter);
        button->setAutoFillBackground(true);
        QPalette bp = button->palette();
        // The colour names are read through readColourText and dereferenced unchecked, so each
        // name must read.
        bp.setColor(QPalette::Window, toQColor(*readColourText(QStringLiteral("clBtnFace"))));
        bp.setColor(QPalette::WindowText, toQColor(*readColourText(QStringLiteral("clWindowText"))));
        button->setPalette(bp);
        // Raised so the button lies above sPanel15 and every other sibling.
        button->raise();
        applyRoundedClip(button, RoundedClip{3, 3, 2, 2, 15});
        connectGuarded(button, &ClickLabel::clicked, this, [this, k] { ButtonClick(k); });
        m_groupButtons << button;
    }
}

void TFormFiyatlaSat::appendKey(const QString& text)
{
    Edit1->setText(Edit1->text() + text);
}

void TFormFiyatlaSat::replaceKey(const QString& text)
{
    Edit1->setText(text);
}

void TFormFiyatlaSat::BitBtn2Click()
{
    Edit1->clear();
}

void TFormFiyatlaSat::BitBtn3Click()
{
    close();
}

void TFormFiyatlaSat::ButtonClick(int k)
{
    // A k outside 1 to the button count is ignored.
    if (k < 1 || k > m_groupButtons.size())
        return;
    // The pressed group stays marked while the window is open.
    setTextColour(m_groupButtons[k - 1], toQColor(*readColourText(QStringLiteral("clMenuHighlight"))));
    m_chosen = k;
    // With an empty Edit1 the group is only chosen; nothing is sold.
    if (Edit1->text().isEmpty())
        return;

    CartLine line;
    QString error;
    // On failure the message is shown as information, the typed text stays, and focus returns to
    // Edit1 for a correction.
    if (!FreePriceSale(m_sale.database()).sell(m_groups[k - 1].KategoriNo, Edit1->text(), &line, &error)) {
        prompt().information(error, this);
        Edit1->setFocus();
        return;
    }
    // The total is recounted and announced before sold is emitted.
    announce(m_sale.recount(), this);
    emit sold(line);
    close();
}

void TFormFiyatlaSat::Image2Click()
{
    // An open settings window is brought forward instead of a second one being made.
    if (m_settings) {
        m_settings->raise();
        return;
    }
    m_settings = TFormFIYATLASATGRUP::open(m_sale.database(), this);
}

void TFormFiyatlaSat::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window, as ÇIKIŞ does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormFiyatlaSat::closeEvent(QCloseEvent* event)
{
    // The settings window is closed together with this one, so it does not outlive its opener.
    if (m_settings)
        m_settings->close();
    ToolWindow::closeEvent(event);
}

} // namespace karven
