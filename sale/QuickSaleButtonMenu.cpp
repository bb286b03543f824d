/*
 * Handles the quick-sale button menu of the sale screen, wired into its openers by
 * connectQuickSaleButtonMenu. Each handler builds a QuickSaleButtonEditing over the screen's
 * database to change the stored button, then mirrors the change on m_grid. The picture and colour
 * handlers first pass through productOrOffer, which offers the product list for an empty button.
 * The list's choice arrives later through productChosen, so that callback checks the screen is
 * still there. Failures are shown through prompt().
 */
#include "sale/QuickSaleButtonMenu.h"

#include "catalogue/UnitURUN_LISTESI.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "quicksale/UnitURUN_RENK_DEGISTIRME.h"
#include "quicksale/logic/QuickSaleButtonEditing.h"
#include "sale/UnitUrunSatis.h"

#include <QDir>
#include <QPointer>

namespace karven {

namespace {

// Shared by the offer question and by the errors of putting products on and off buttons.
const QString OfferTitle = QStringLiteral("HIZLI SATIŞ BUTONA ÜRÜN EKLE");
const QString OfferText = QStringLiteral("Ürünü olan butona Ürün eklemek ister misiniz?");

} // namespace

// The handlers behind the menu items. A friend of the screen for its database and grid.
class QuickSaleButtonMenu
{
public:
    static void putProduct(TFormUrunSatis& screen, int number);
    static void takeProductOff(TFormUrunSatis& screen, int number);
    static void addPicture(TFormUrunSatis& screen, int number);
    static void removePicture(TFormUrunSatis& screen, int number);
    static void changeColour(TFormUrunSatis& screen, int number);

private:
    static QuickSaleButtonEditing editing(const TFormUrunSatis& screen);
    static void openList(TFormUrunSatis& screen, int number);
    // True when a product is on the button; otherwise offers to put one there and gives false.
    static bool productOrOffer(TFormUrunSatis& screen, int number);
};

// Built afresh for each action, with the process's current directory as its second argument.
QuickSaleButtonEditing QuickSaleButtonMenu::editing(const TFormUrunSatis& screen)
{
    return QuickSaleButtonEditing(screen.m_db, QDir::currentPath());
}

void QuickSaleButtonMenu::openList(TFormUrunSatis& screen, int number)
{
    // The list only reports a product later, after openList has returned.
    TFormURUN_LISTESI* list = TFormURUN_LISTESI::open(screen.m_db, TFormURUN_LISTESI::Mode::Button, &screen);
    list->setButtonNumber(number);
    QPointer<TFormUrunSatis> target(&screen);
    // If the screen is closed before a product is chosen, target is null and the choice is
    // dropped.
    connectGuarded(list, &TFormURUN_LISTESI::productChosen, &screen, [target, number](qint64 urunNo) {
        if (!target)
            return;
        const QuickSaleButtonEditing::Assignment done = editing(*target).assign(urunNo, number);
        if (!done.ok) {
            prompt().error(done.error, OfferTitle, target);
            return;
        }
        // If the product sat on another button, that button is cleared first. For example, a
        // product moved from button 7 to button 3 clears 7, then is shown on 3.
        if (done.formerButton != 0 && done.formerButton != number)
            target->m_grid->clearButton(done.formerButton);
        target->m_grid->setButton(done.shown);
    });
}

bool QuickSaleButtonMenu::productOrOffer(TFormUrunSatis& screen, int number)
{
    QString error;
    // No value means the read failed: the error is shown. False means the button is empty: the
    // offer is made, and the list opens on yes. Both give false, so the caller stops; a product
    // chosen in the list is handled by openList's callback.
    const std::optional<bool> found = editing(screen).hasProduct(number, &error);
    if (!found) {
        prompt().error(error, OfferTitle, &screen);
        return false;
    }
    if (*found)
        return true;
    if (prompt().question(OfferTitle, OfferText, &screen))
        openList(screen, number);
    return false;
}

void QuickSaleButtonMenu::putProduct(TFormUrunSatis& screen, int number)
{
    // The button's product comes off first, so the list puts the chosen one on a free button.
    QString error;
    // Only a non-empty error stops; the caption is blanked at once, while the list is still open.
    editing(screen).takeOff(number, &error);
    if (!error.isEmpty()) {
        prompt().error(error, OfferTitle, &screen);
        return;
    }
    openList(screen, number);
    screen.m_grid->blankCaption(number);
}

void QuickSaleButtonMenu::takeProductOff(TFormUrunSatis& screen, int number)
{
    QString error;
    // taken false with no error means nothing was on the button, so the offer is made. The grid
    // button is cleared on every path that reached here, even when the offer is declined.
    const bool taken = editing(screen).takeOff(number, &error);
    if (!error.isEmpty()) {
        prompt().error(error, OfferTitle, &screen);
        return;
    }
    if (!taken && prompt().question(OfferTitle, OfferText, &screen))
        openList(screen, number);
    screen.m_grid->clearButton(number);
}

void QuickSaleButtonMenu::addPicture(TFormUrunSatis& screen, int number)
{
    if (!productOrOffer(screen, number))
        return;
    const QString chosen = prompt().openFileName(QStringLiteral("RESİM SEÇ"), QString(),
                                                 QStringLiteral("All (*.png *.bmp *.jpg *.jpeg)"), &screen);
    // With no file chosen, the button is left unchanged.
    if (chosen.isEmpty())
        return;
    QString path;
    QString error;
    const int screenHeight = ScreenMetrics::primaryScreenSize().height();
    // Done shows the stored copy at path, not the chosen file. NoProduct stays silent, and Failed
    // is shown as information rather than as an error.
    switch (editing(screen).addPicture(number, chosen, screenHeight, &path, &error)) {
    case QuickSaleButtonEditing::Outcome::Done:
        screen.m_grid->showPicture(number, path);
        return;
    case QuickSaleButtonEditing::Outcome::NoProduct:
        return;
    case QuickSaleButtonEditing::Outcome::Failed:
        prompt().information(error, QStringLiteral("KARVEN"), &screen);
        return;
    }
}

void QuickSaleButtonMenu::removePicture(TFormUrunSatis& screen, int number)
{
    if (!productOrOffer(screen, number))
        return;
    QString error;
    // Only Failed stops; any other outcome clears the picture on the grid.
    if (editing(screen).removePicture(number, &error) == QuickSaleButtonEditing::Outcome::Failed) {
        prompt().error(error, QStringLiteral("KARVEN"), &screen);
        return;
    }
    screen.m_grid->clearPicture(number);
}

void QuickSaleButtonMenu::changeColour(TFormUrunSatis& screen, int number)
{
    if (!productOrOffer(screen, number))
        return;
    // A number with no button on the grid opens no editor.
    QuickSaleButton* button = screen.m_grid->button(number);
    if (!button)
        return;
    // The editor answers later; if the button is gone by then, the colour is dropped.
    const QPointer<QuickSaleButton> target(button);
    TFormRENK_DEGISTIRME::open(
        screen.m_db, TFormRENK_DEGISTIRME::Mode::Button, number, button->colour(),
        [target](const QColor& colour) {
            if (target)
                target->setColour(colour);
        },
        &screen);
}

void connectQuickSaleButtonMenu(TFormUrunSatis& screen)
{
    SaleScreenOpeners& openers = screen.openers();
    // The lambdas hold the bare screen pointer, so the openers may be called only while the screen
    // exists.
    TFormUrunSatis* s = &screen;
    using M = QuickSaleButtonMenu;
    openers.putProductOnButton = [s](int number) { M::putProduct(*s, number); };
    openers.takeProductOffButton = [s](int number) { M::takeProductOff(*s, number); };
    openers.addButtonPicture = [s](int number) { M::addPicture(*s, number); };
    openers.removeButtonPicture = [s](int number) { M::removePicture(*s, number); };
    openers.changeButtonColour = [s](int number) { M::changeColour(*s, number); };
}

} // namespace karven
