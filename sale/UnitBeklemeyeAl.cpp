/*
 * Builds the parking window's three slot tiles and a close tile, and sends every slot press
 * through ParkedCarts. open() first asks ParkedCarts whether opening makes sense: with nothing to
 * park it shows a message and returns null, and with no free slot it shows a message and still
 * opens. The constructor fills the tile labels through showSlots(). A press on any of a tile's
 * three labels calls slotPressed() with that tile's 1-based number. slotPressed() parks the cart
 * (clearing the sale) or recalls it (recounting the sale), emits parked or recalled, and closes
 * the window; a failed park or recall re-reads the labels instead.
 */
#include "sale/UnitBeklemeyeAl.h"

#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "sale/SaleAnnounce.h"
#include "sale/SaleKeyPanel.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/ParkedCarts.h"

namespace karven {

namespace {

// Design position of one tile, plus the object names of its number, action and amount labels.
struct SlotTile
{
    QPoint at;
    const char* number; // label names as the window has them
    const char* action;
    const char* amount;
};

// Indexed by slot minus one, in the same order as the constructor's handlers array, so Tiles[1] is
// slot 2. The fourth quadrant, at 159,140, holds the close tile.
const SlotTile Tiles[3] = {
    {{7, 8}, "sLabelFX6", "beklemeBtn", "sLabelFX4"},
    {{159, 8}, "sLabelFX5", "beklemeBtn2", "sLabelFX7"},
    {{7, 140}, "sLabelFX8", "beklemeBtn3", "sLabelFX9"},
};

// Sets only the WindowText role, the colour a label draws its text with.
void whiteText(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
}

// Auto-fill is needed for the frame to paint its Window colour at all; without it the tile would
// show the window behind it.
QFrame* tile(QWidget* parent, const QString& name, const QRect& design, const QColor& colour)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(design);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, colour);
    frame->setPalette(p);
    return frame;
}

} // namespace

TFormBeklemeyeAlma* TFormBeklemeyeAlma::open(CashierSale& sale, QWidget* saleScreen)
{
    QString error;
    // Opening may also fill error, which then replaces the standard nothing-to-park text.
    switch (ParkedCarts(sale.database()).opening(&error)) {
    case ParkedCarts::Opening::NothingToPark:
        prompt().information(error.isEmpty() ? ParkedCarts::nothingToParkText() : error, saleScreen);
        return nullptr;
    case ParkedCarts::Opening::NoFreeSlot:
        prompt().information(ParkedCarts::noFreeSlotText(), saleScreen);
        // Break rather than return: the message comes first, and the window then opens anyway.
        break;
    case ParkedCarts::Opening::Open:
        break;
    }
    return ToolWindow::open<TFormBeklemeyeAlma>(sale, saleScreen);
}

TFormBeklemeyeAlma::TFormBeklemeyeAlma(CashierSale& sale, QWidget* saleScreen)
    : ToolWindow(saleScreen, QStringLiteral("FormBeklemeyeAlma"), QStringLiteral("BEKLEMEYE AL/ÇEK"), QSize(319, 279)),
      m_sale(sale)
{

    using Handler = void (TFormBeklemeyeAlma::*)();
    // Handler i serves slot i+1, so a click on any of tile i's labels reaches the same slot.
    const Handler handlers[] = {&TFormBeklemeyeAlma::beklemeBtnClick, &TFormBeklemeyeAlma::beklemeBtn2Click,
                                &TFormBeklemeyeAlma::beklemeBtn3Click};
    for (int i = 0; i < 3; ++i) {
        const SlotTile& t = Tiles[i];
        QFrame* frame = tile(this, QStringLiteral("beklemePanel%1").arg(i + 1), QRect(t.at, QSize(150, 131)),
                             SaleKeyPanel::keyColour());
        // The number label shows the 1-based slot number; action and amount start as the park
        // caption and empty, until showSlots() overwrites them.
        m_number[i] = new ClickLabel(frame, QString::fromLatin1(t.number), QString::number(i + 1));
        m_number[i]->setGeometry(0, 0, 150, 42);
        m_number[i]->setFont(arialPixels(36, true));
        m_action[i] = new ClickLabel(frame, QString::fromLatin1(t.action), ParkedCarts::parkCaption());
        m_action[i]->setGeometry(0, 42, 150, 52);
        m_action[i]->setFont(arialPixels(16, true));
        m_amount[i] = new ClickLabel(frame, QString::fromLatin1(t.amount));
        m_amount[i]->setGeometry(0, 94, 150, 37);
        m_amount[i]->setFont(arialPixels(14, true));
        for (ClickLabel* label : {m_number[i], m_action[i], m_amount[i]}) {
            label->setAlignment(Qt::AlignCenter);
            whiteText(label);
            // The member pointer is copied into the lambda, so it does not depend on the local
            // handlers array once the constructor returns.
            connectGuarded(label, &ClickLabel::clicked, this, [this, handler = handlers[i]] { (this->*handler)(); });
        }
        applyRoundedClip(frame);
    }
    QFrame* kapat = tile(this, QStringLiteral("kapatPanel"), QRect(159, 140, 150, 131), SaleKeyPanel::closeColour());
    auto* sBitBtn1 = new ClickLabel(kapat, QStringLiteral("sBitBtn1"), QStringLiteral("KAPAT"));
    sBitBtn1->setGeometry(0, 0, 150, 131);
    sBitBtn1->setAlignment(Qt::AlignCenter);
    sBitBtn1->setFont(arialPixels(20, true));
    whiteText(sBitBtn1);
    connectGuarded(sBitBtn1, &ClickLabel::clicked, this, [this] { BitBtn1Click(); });
    applyRoundedClip(kapat);

    showSlots();

    scaleToScreen(DesignWidth);
    applyRoundedClip(this, RoundedClip{7, 7, 0, 0, 27});
    centreOnScreen();
    lockOpener();
    keepTextsFitted(this);
}

void TFormBeklemeyeAlma::showSlots()
{
    QString error;
    // Each view's slot is 1-based and indexes the label arrays as slot - 1. Slots missing from the
    // list keep their current captions. Views returned alongside an error are still applied before
    // the error is shown.
    const QList<ParkingSlot> views = ParkedCarts(m_sale.database()).slotViews(&error);
    for (const ParkingSlot& s : views) {
        m_action[s.slot - 1]->setText(s.action);
        m_amount[s.slot - 1]->setText(s.amount);
    }
    if (!error.isEmpty())
        prompt().error(error, this);
}

void TFormBeklemeyeAlma::slotPressed(int slot)
{
    ParkedCarts carts(m_sale.database());
    QString error;
    // An error from press() stops here, before anything in the database or the sale changes.
    const ParkedCarts::Press press = carts.press(slot, &error);
    if (!error.isEmpty()) {
        prompt().error(error, this);
        return;
    }
    switch (press) {
    // Nothing to park: the press is ignored, and the window stays open.
    case ParkedCarts::Press::NothingToPark:
        return;
    case ParkedCarts::Press::Park:
        // On a failed park the labels are re-read, so they show what is stored rather than what
        // the window assumed.
        if (!carts.park(slot, &error)) {
            prompt().error(error, this);
            showSlots();
            return;
        }
        m_action[slot - 1]->setText(ParkedCarts::recallCaption());
        // The sale is cleared only after a successful park and before parked is emitted, so
        // receivers already see an empty sale.
        m_sale.clear();
        emit parked(slot);
        close();
        return;
    case ParkedCarts::Press::AskThenRecall:
        // Declining the question leaves the slot, the sale and the open window as they were.
        if (!prompt().question(ParkedCarts::recallQuestion(), this))
            return;
        // After a yes, AskThenRecall continues exactly as Recall.
        [[fallthrough]];
    case ParkedCarts::Press::Recall:
        if (!carts.recall(slot, &error)) {
            prompt().error(error, this);
            showSlots();
            return;
        }
        m_action[slot - 1]->setText(ParkedCarts::parkCaption());
        // The total is recounted and announced before recalled is emitted.
        announce(m_sale.recount(), this);
        emit recalled(slot);
        close();
        return;
    }
}

// KAPAT only closes the window; no slot changes.
void TFormBeklemeyeAlma::BitBtn1Click()
{
    close();
}

} // namespace karven
