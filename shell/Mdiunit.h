#pragma once

#include "shell/logic/DatabaseCheck.h"
#include "shell/logic/LowStock.h"
#include "shell/logic/MainWindowLayout.h"
#include "users/logic/AccountStore.h"
#include "users/logic/Session.h"
#include "users/logic/ShopCashierFlags.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QTimer;

namespace karven {

class CustomerDisplay;
class HomeTileButton;
class PictureLoader;
class TBaglantiEditoru;
class TFormUrunKayit;
class TFormUrunSatis;

// The main window: a frameless, maximised frame with the sixteen home tiles over a background picture. The
// back-office windows open inside it as maximised children; the dialog-like ones stay above it and keep it
// disabled while they are open.
class TMdiForm : public QWidget
{
    Q_OBJECT
public:
    // session is the program's record of who signed in: the start-up sign-in fills it in, and the sale
    // screen reads the same one. It outlives the window.
    explicit TMdiForm(Session& session, QWidget* parent = nullptr);
    ~TMdiForm() override;

    // A back-office window: hides the tiles and shows the window maximised inside the main window; the tiles
    // come back when the last such window closes. The window frees itself when closed.
    QMdiSubWindow* openBackOffice(QWidget* window);
    void showTiles();
    void hideTiles();
    // The picture behind the tiles; a null picture shows none.
    void setBackgroundPicture(const QImage& picture);
    QPixmap backgroundPicture() const;

    // Rebuilds the low-stock list and shows the blinking banner when it holds products, else hides it; run
    // when the sale screen closes. True when the banner shows.
    bool refreshLowStockBanner();
    const LowStockList& lowStockList() const { return m_lowStock; }

    // Opens the attached sale screen: a hidden screen is reset for a new sale and shown, a shown one only
    // raised.
    void openSaleScreen();
    // Plugs the main window's part of the sale screen into it: the low-stock banner after its close, Esc
    // closing the active back-office window, and a cashier's end of the program. The sale tile and the
    // start-up sign-in work on this screen from then on.
    void attachSaleScreen(TFormUrunSatis& screen);
    void closeActiveChildWindow();

    // The start's check of the database file at path, once the till is on the glass; a file of backgroundFromBytes
    // and more is checked beside the window.
    void checkDatabase(const QString& path, qint64 backgroundFromBytes = DatabaseCheck::kBackgroundFromBytes);

    const MainWindowLayout& layout() const { return m_layout; }
    // The background picture is still being read.
    bool backgroundLoading() const { return m_backgroundLoader != nullptr; }
    // ikinciEkran: the customer display is open.
    bool ikinciEkran() const;
    // The program's one customer display.
    CustomerDisplay& customerDisplay() { return *m_customerDisplay; }
    // The number of the tile last pressed, "0" to "15"; empty before the first press.
    QString butonAdiRENK() const { return m_butonAdiRENK; }

    // Tile handlers, by tile number 0 to 15 (see tileHandler()).
    void MenuYeniUrunClick();
    void MenuYeniMusteriClick();
    void MenuUrunSatisClick();
    void MenuUrunSatisIptaliClick();
    void menuUrunBilgileriDClick();
    void MenuTumSatislarClick();
    void sSpeedButton6Click();
    void Masraflar1Click();
    void menuUreticiBilgileriDClick();
    void MenuAylikOdemelerClick();
    void sSpeedButton10Click();
    void menuAcilisSifresiClick();
    void MenuBugununSatislariClick();
    void MenuSatisAyrintilariClick();
    void sSpeedButton14Click();
    void MenuCikisClick();

    void R3Click();
    void Panel1Click();
    void Image3Click();
    void Timer2Timer();
    void Image2DblClick();
    void Button1Click();
    void Timer1Timer();

    using TileHandler = void (TMdiForm::*)();
    static TileHandler tileHandler(int tile);

signals:
    // The program is to end: "ÇIKIŞ" answered "Evet", or the start-up sign-in was closed without an account.
    void programEndRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window manager's close (Alt+F4, a panel's, also once a box over a back-office window inside has gone) is
    // "ÇIKIŞ".
    void closeEvent(QCloseEvent* event) override;
    // The access rule, whatever enabled the window (a window lock's end, the sign-in): a cashier works in the sale
    // screen alone, and the main window stays disabled for the cashier's whole run.
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    TFormUrunKayit* openStockEntry();
    void buildTiles();
    void loadBackgroundPicture(const QString& path);
    // What arrives later than anything the user did (the database check's finding, the background picture read
    // beside the window). While the sale screen shows, a scanner may be typing into it: the news goes to its notice,
    // which takes no key. Otherwise the main window is in front, and a box over it tells the news.
    enum class NewsBox { Information, Warning };
    void tellLateNews(const QString& text, NewsBox box);
    void applyTileColours();
    void openCustomerDisplay();
    void tilePressed(HomeTileButton* button);
    void sSpeedButton0MouseDown(HomeTileButton* button, QPoint globalPos);
    void runTile(int tile);
    void setBannerVisible(bool visible);
    void setBannerColours(QColor background, QColor text);
    void backOfficeClosed(QObject* gone);
    void placeChildren();
    void databaseSwitched();
    // The user said "Evet" to the end (or closed the start's sign-in): asked once, from now on a close lets it
    // through.
    void requestProgramEnd();
    // Where a question of the main window shows: on the till while the till shows, which covers the main window (a
    // question under it would be out of sight, and the till's next scan would answer it); else on the main window.
    QWidget* questionOwner();
    // Disables the window while the session does not allow it.
    void keepAccessRule();

    Session& m_session;
    QPointer<TFormUrunSatis> m_saleScreen;
    CustomerDisplay* m_customerDisplay = nullptr;
    MainWindowLayout m_layout;
    AccountStore m_accounts;
    ShopCashierFlags m_cashierFlags;
    LowStockList m_lowStock;
    QString m_butonAdiRENK;
    QColor m_bannerBackground;
    QColor m_bannerText;
    bool m_endRequested = false;

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    std::array<QWidget*, kHomeTileCount> sPanel{};
    std::array<HomeTileButton*, kHomeTileCount> sSpeedButton{};
    QMdiArea* m_mdiArea = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* Image3 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* R3 = nullptr;
    TBaglantiEditoru* m_baglanti = nullptr;
    PictureLoader* m_backgroundLoader = nullptr;
    DatabaseCheck m_databaseCheck;
};

} // namespace karven
