#pragma once

#include "data/SaleStore.h"
#include "sale/UnitUrunSatisOpeners.h"
#include "sale/logic/ScaleReader.h"
#include "users/logic/Session.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace karven {

class CashierSale;
class CartModel;
class CustomerDisplayLink;
class ProductNameList;
struct AddResult;
class QuickSaleGrid;
class SaleButtonPanel;
class SaleNoticeBar;
class SaleScreenWiring;
struct SaleScreenLayout;
struct QuickSaleLayout;

// The till window "Ürün Satışı - POS": entry boxes, multipliers, the cart and the payment buttons on the
// left, the quick-sale grid on the right. One instance lives for the whole run; closing hides it. The
// window only reads its widgets, calls the cashier's sale and shows what came back: the sale itself
// (cart, total, discount, price mode, customer, posting) lives in CashierSale.
class TFormUrunSatis : public QWidget
{
    Q_OBJECT
    // Connects the windows opened from this screen to its boxes and handlers (SaleScreenWiring.cpp).
    friend class SaleScreenWiring;
    // The quick-sale button menu's handlers (QuickSaleButtonMenu.cpp).
    friend class QuickSaleButtonMenu;

public:
    // Builds the whole screen on db for the primary screen's size (the construction, FormCreate). Nothing
    // of the construction stops the rest: a failing step is reported once and the others still run.
    // session is who signs in at start (filled in later by the sign-in); it outlives the screen.
    TFormUrunSatis(const QSqlDatabase& db, const Session& session, QWidget* parent = nullptr);
    ~TFormUrunSatis() override;

    // Opening from the main window's sale tile, before the hidden screen is shown again: a new sale (the
    // cart as it stands, normally emptied by the close), first page and first selector set, price mode and
    // price check off, multiplier set 1, the scale, page titles, colours and caption fonts set up again, the
    // focus in seriNumarasi. The showing that follows loads the buttons and recounts the total.
    void resetForOpening();

    SaleScreenOpeners& openers() { return m_openers; }
    QuickSaleGrid* quickSaleGrid() const { return m_grid; }
    // Number of the quick-sale button last pressed, for the button menu's items (Label450).
    QString Label450() const { return m_label450; }
    ScaleReader& scale() { return m_scale; }
    CashierSale& sale() { return *m_sale; }
    // The customer display to mirror the total and the cart on; nullptr while the second screen is off.
    void setCustomerDisplay(CustomerDisplayLink* display);

    // Handlers other windows call, as named by the screen.
    void ButtonSilClick(QObject* sender = nullptr); // clears the sale; sender this: no focusing
    void comboMusteriAdiChange();
    void listedengelenUrunClick(qint64 urunNo);
    void NakitSatisClick();
    void KartliSatisClick();
    void veresiyeSatisGizliClick();
    void indirimChange();
    void seriNumarasiKeyDown(int key);
    void urunAdiKeyDown(int key);
    // Writes the total (less the discount typed) on the screen and on the customer display.
    void showTotal();
    // The cart changed outside the screen's own handlers (keypad, parking, free price): show it again.
    void cartChanged();
    // News that reaches the till later than the cashier's own action: on the notice along the bottom, which takes no
    // key, until the cashier touches it; it waits there while the screen is closed.
    void tellNews(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    // The till coming back, enabled or activated again, gives the keyboard to the barcode box.
    void changeEvent(QEvent* event) override;
    // Only KAPAT's "Evet" closes the till. Any other close (the window manager's: Alt+F4, a panel's; one held back
    // while a box showed) takes KAPAT's road, its question included: no close empties a cart unasked.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (UnitUrunSatis.cpp).
    void FormCreate();
    void buildControls();
    void applyLayout(const SaleScreenLayout& layout);
    void placeNotices(const SaleScreenLayout& layout, const QuickSaleLayout& quickSale);
    void applyFonts(int screenWidth);
    void wireNameCompletions(QCompleter* completer);
    // A row of the name box's lists chosen (keys or mouse): its product is the one Enter adds while the box shows
    // its name.
    void chooseNameRow(const QModelIndex& row);
    void forgetChosenName();
    void refreshNameLists();
    // Fills the two name lists when a showing left them to fill; called after the first paint and before
    // either box takes a key, a click or the focus.
    void fillNameListsIfDue();
    bool isNameBox(const QObject* object) const;
    void setUpScale();
    void applyPageLook();
    void FormShow();
    void FormClose();
    void constructionStep(const std::function<void()>& step);
    void reportOnce(const QString& error);
    SaleButtonPanel* addButton(const QString& panel, const QString& button, const QString& caption,
                               const QColor& colour, void (TFormUrunSatis::*handler)());

    // The cart (UnitUrunSatisCart.cpp).
    void connectSale();
    void silClick();
    void ButtonSilButtonClick();
    // The entry boxes and the total as the sale now stands, after the sale was cleared.
    void showSaleCleared();
    void BitBtn3Click();
    void BitBtn10Click();
    void BitBtn9Click();
    void BitBtn8Click();
    void BitBtn7Click();
    void BitBtn6Click();
    void BitBtn5Click();
    void BitBtn4Click();
    void multiplierClick(int index);
    void BitBtn14Click();
    void BitBtn15Click();
    void BitBtn16Click();
    void showMultiplierSet(int set);
    // Key filters: true when the typed character is to be discarded.
    bool indirimKeyPress(const QKeyEvent* event);
    bool seriNumarasiKeyPress(const QKeyEvent* event) const;
    void BitBtn11Click();
    void BitBtn12Click();
    void setPriceMode(bool secondPrice);
    void VeresiyeSatisClick();
    void pay(PaymentType type);
    void sSpeedButton22Click();
    void sSpeedButton23Click();
    void sSpeedButton24Click();
    void sSpeedButton25Click();
    void Label419Click(int number);
    void showAddResult(const AddResult& result);
    void afterCartChange();
    ScaleReading scaleReading() const;
    qint64 currentLineNumber() const;
    void focusBarcode();

    // The shell (UnitUrunSatisShell.cpp).
    void Button3Click();
    // KAPAT's question for the signed-in account and what its "Evet" does, but the close itself: true when the till
    // is to close (the administrator's "Evet").
    bool askKapat();
    void Label419MouseDown(int number, QPoint globalPos);
    void sSpeedButton55MouseDown(QPoint globalPos);
    void R3Click();
    void N1Click();
    void N2Click();
    void R1Click();
    void R2Click();
    void B1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void sSpeedButton19Click();
    void sSpeedButton20Click();
    void sSpeedButton21Click();
    void digerKeyDown();
    void urunAdiExit();
    void FormKeyUp(int key);
    void buildMenus();
    // Runs an opener, or tells the cashier it is not there yet.
    void open(const std::function<void()>& opener);

    QSqlDatabase m_db;
    const Session& m_session;
    std::unique_ptr<CashierSale> m_sale;
    SaleScreenOpeners m_openers;
    ScaleReader m_scale;
    QString m_label450;
    QString m_lastReported;
    bool m_nameListsDue = false;
    bool m_kapatAnswered = false; // KAPAT's "Evet" is closing the till
    qint64 m_chosenUrunNo = 0;    // the product of the name row chosen, 0 when none is
    QString m_chosenName;

    QLineEdit* Edit2 = nullptr;
    QLineEdit* seriNumarasi = nullptr;
    QLineEdit* indirim = nullptr;
    QComboBox* urunAdi = nullptr;
    ProductNameList* m_productNames = nullptr; // urunAdi's list
    ProductNameList* m_nameCompletions = nullptr;
    QComboBox* comboMusteriAdi = nullptr;
    QLabel* labelToplamTutar = nullptr;
    QLabel* xImage2 = nullptr;
    QLabel* gramaj = nullptr;
    QTableView* DBGrid1 = nullptr;
    CartModel* m_cart = nullptr;
    QuickSaleGrid* m_grid = nullptr;
    SaleNoticeBar* m_notices = nullptr; // what the till hears later
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    SaleButtonPanel* m_multiplierButtons[8] = {};
    SaleButtonPanel* m_setSwitches[3] = {};
    SaleButtonPanel* m_priceModeButton = nullptr;  // sSpeedButton17
    SaleButtonPanel* m_priceCheckButton = nullptr; // sSpeedButton18
    SaleButtonPanel* m_parkingButton = nullptr;    // sSpeedButton25
};

// Creates the one sale screen of the run on the program's database, connects the windows it opens and shows
// it full screen over the primary monitor. The main window then plugs its own part in (attachSaleScreen).
std::unique_ptr<TFormUrunSatis> createSaleScreen(const Session& session);

} // namespace karven
