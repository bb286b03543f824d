/*
 * The main window. It shows the home tiles over a background picture, a side picture that opens
 * the connection editor, a blinking low-stock banner and an MDI area for the back-office windows,
 * and it starts the other windows, the sale screen and the program's end. The constructor creates
 * the widgets, FormCreate sizes them for the primary screen and applies the stored settings, and a
 * 10 ms timer then starts the sign-in. A tile press runs the handler at the tile's index in
 * tileHandler. Back-office windows hide the tiles until the last one is destroyed. Several members
 * carry state between methods: m_butonAdiRENK from a tile press or hold to R3Click, m_endRequested
 * from requestProgramEnd to closeEvent, and m_lowStock among the banner methods and
 * databaseSwitched.
 */
#include "shell/Mdiunit.h"

#include "catalogue/UnitKategoriBilgileriD.h"
#include "catalogue/UnitUrunBilgileriD.h"
#include "catalogue/UnitUrunKayit.h"
#include "customers/UnitAylikOdemeler.h"
#include "customers/UnitBugununSatislari.h"
#include "customers/UnitGrupEkstresi.h"
#include "customers/UnitMasrafGiderler.h"
#include "customers/UnitMusteriKayit.h"
#include "customers/UnitRAPORLAR.h"
#include "customers/UnitSatisAyrintilari.h"
#include "customers/UnitTumSatislar.h"
#include "customers/UnitUrunSatisIptali.h"
#include "customers/UnitUrunlereGoreS.h"
#include "customers/logic/SalesStatistics.h"
#include "data/Database.h"
#include "data/SettingsRowStore.h"
#include "data/ShopStore.h"
#include "platform/ColourText.h"
#include "platform/PictureFile.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/Settings.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HomeTileButton.h"
#include "platform/ui/PressAndHold.h"
#include "platform/ui/ProgramIcon.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/ToolWindow.h"
#include "platform/ui/WindowShape.h"
#include "platform/ui/WorkProgress.h"
#include "quicksale/UnitURUN_RENK_DEGISTIRME.h"
#include "report/BuiltinReports.h"
#include "report/ui/ReportPreview.h"
#include "sale/UnitUrunSatis.h"
#include "settings/CustomerDisplay.h"
#include "settings/UnitAyarlar.h"
#include "settings/UnitHakkinda.h"
#include "settings/UnitREKLAM.h"
#include "settings/UnitUreticiBilgileriD.h"
#include "settings/logic/CustomerDisplayLogic.h"
#include "shell/MainWindowPictures.h"
#include "shell/UnitBaglanti.h"
#include "shell/logic/DatabaseConnection.h"
#include "shell/logic/TileColours.h"
#include "users/UnitSifreDegisimi.h"
#include "users/UnitSifreGiris.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace karven {

namespace {

const QString Title = QStringLiteral("KARVEN");

// Reads a colour given by name; a name readColourText cannot resolve falls back to ColourDefault.
QColor systemColour(const char* name)
{
    return toQColor(readColourText(QString::fromLatin1(name)).value_or(ColourDefault));
}

} // namespace

// The array follows tile order, so tile k runs handler k; for example tile 2 opens the sale
// screen. at() throws for an index outside 0 to kHomeTileCount − 1.
TMdiForm::TileHandler TMdiForm::tileHandler(int tile)
{
    static const std::array<TileHandler, kHomeTileCount> handlers{
        &TMdiForm::MenuYeniUrunClick,          &TMdiForm::MenuYeniMusteriClick,
        &TMdiForm::MenuUrunSatisClick,         &TMdiForm::MenuUrunSatisIptaliClick,
        &TMdiForm::menuUrunBilgileriDClick,    &TMdiForm::MenuTumSatislarClick,
        &TMdiForm::sSpeedButton6Click,         &TMdiForm::Masraflar1Click,
        &TMdiForm::menuUreticiBilgileriDClick, &TMdiForm::MenuAylikOdemelerClick,
        &TMdiForm::sSpeedButton10Click,        &TMdiForm::menuAcilisSifresiClick,
        &TMdiForm::MenuBugununSatislariClick,  &TMdiForm::MenuSatisAyrintilariClick,
        &TMdiForm::sSpeedButton14Click,        &TMdiForm::MenuCikisClick,
    };
    return handlers.at(tile);
}

// The order matters. FormCreate lays out the tiles, Image2, Panel1, Image3 and m_baglanti and
// writes into its Edit1, so all of these must exist before it runs. Timer1 is started last.
TMdiForm::TMdiForm(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_session(session)
{
    setObjectName(QStringLiteral("MdiForm"));
    setWindowTitle(Title);
    setWindowIcon(programIcon());

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, systemColour("clGradientInactiveCaption"));
    setPalette(palette);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setAlignment(Qt::AlignCenter);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->installEventFilter(this);

    buildTiles();

    m_baglanti = new TBaglantiEditoru(this);
    connect(m_baglanti, &TBaglantiEditoru::connected, this, [this] { databaseSwitched(); });
    // Damage found by the background database check comes as late news, shown in the sale screen
    // if it is up.
    connectGuarded(&m_databaseCheck, &DatabaseCheck::damaged, this,
                   [this](const QString& message) { tellLateNews(message, NewsBox::Warning); });

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // Stays hidden until a back-office window opens, so the tiles beneath can be reached.
    m_mdiArea->hide();

    Panel1 = new QLabel(QStringLiteral("DİKKAT!  Tükenmekte olan ürünleriniz bulunmakta."), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setCursor(Qt::PointingHandCursor);
    Panel1->setToolTip(QStringLiteral("Göz atmak için tıklayın!"));
    Panel1->setAutoFillBackground(true);
    Panel1->installEventFilter(this);
    Panel1->hide();
    Image3 = new QLabel(Panel1);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setAlignment(Qt::AlignCenter);
    Image3->setPixmap(bannerClosePicture(QSize(22, 22)));
    Image3->installEventFilter(this);
    // Timer2 swaps these two colours every second while the banner shows, which makes it blink.
    setBannerColours(systemColour("clGradientInactiveCaption"), QColor(81, 168, 255));

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connectGuarded(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    R3 = PopupMenu1->addAction(QIcon(colourMenuPicture()), QStringLiteral("BUTON RENGİ DEĞİŞTİR"));
    R3->setObjectName(QStringLiteral("R3"));
    // 64 px matches colourMenuPicture's default side, so the picture shows unscaled.
    PopupMenu1->setStyleSheet(QStringLiteral("QMenu { icon-size: 64px; }"));
    connectGuarded(R3, &QAction::triggered, this, [this] { R3Click(); });

    m_customerDisplay = new CustomerDisplay(Database::connection(), QDir::currentPath(), this);

    FormCreate();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Single-shot with 10 ms, so the sign-in starts from the event loop after the constructor has
    // returned.
    Timer1->start();
    keepTextsFitted(this);
}

TMdiForm::~TMdiForm()
{
    // The children go with the window; none of them may call back into it any more.
    m_mdiArea->disconnect(this);
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
        sub->disconnect(this);
}

void TMdiForm::buildTiles()
{
    for (int k = 0; k < kHomeTileCount; ++k) {
        auto* panel = new QWidget(this);
        // The number in the object name is the tile's index. tilePressed and
        // sSpeedButton0MouseDown strip it back out into m_butonAdiRENK.
        panel->setObjectName(QStringLiteral("sPanel%1").arg(k));
        panel->setAutoFillBackground(true);
        panel->setCursor(Qt::PointingHandCursor);
        sPanel.at(k) = panel;

        auto* button = new HomeTileButton(panel);
        button->setObjectName(QStringLiteral("sSpeedButton%1").arg(k));
        sSpeedButton.at(k) = button;
        // A short press runs the tile, and a hold opens the colour menu at the pressed point.
        new PressAndHold(
            button, [this, button] { tilePressed(button); },
            [this, button](QPoint at) { guarded([&] { sSpeedButton0MouseDown(button, at); }); });
        // Keyboard and programmatic clicks.
        connect(button, &QAbstractButton::clicked, this, [this, button] { tilePressed(button); });
    }
}

void TMdiForm::FormCreate()
{
    // Steps 1 to 5: sizes, the tiles and their rounded clip.
    const QSize screen = ScreenMetrics::primaryScreenSize();
    m_layout = mainWindowLayout(screen);
    resize(screen);
    QFont tileFont(QStringLiteral("Liberation Sans"));
    tileFont.setBold(true);
    // max(1, …) keeps the pixel size positive even when the layout computes 0 for a small screen.
    tileFont.setPixelSize(std::max(1, m_layout.tileFontPixels));
    for (int k = 0; k < kHomeTileCount; ++k) {
        const HomeTile& tile = m_layout.tile(k);
        QWidget* panel = sPanel.at(k);
        panel->setGeometry(tile.rect);
        HomeTileButton* button = sSpeedButton.at(k);
        button->setText(tile.caption);
        button->setFont(tileFont);
        button->setGeometry(QRect(QPoint(0, 0), tile.rect.size()));
        button->setPicture(homeTilePicture(tile.pictureIndex, m_layout.tilePictureSize.width()));
        applyRoundedClip(panel);
    }
    Image2->setGeometry(m_layout.Image2);
    const int sideWidth = m_layout.Image2.width();
    // The side picture keeps a 225:513 proportion using integer division; a width of 225 gives a
    // height of 513.
    Image2->setPixmap(sidePicture(QSize(sideWidth, sideWidth * 513 / 225)));
    Panel1->setFixedHeight(m_layout.Panel1.height());
    QFont bannerFont(QStringLiteral("Liberation Sans"));
    bannerFont.setBold(true);
    bannerFont.setPixelSize(std::max(1, m_layout.bannerFontPixels));
    Panel1->setFont(bannerFont);
    // Scales the connection editor by the ratio of the screen width to the design width.
    scaleWidgetTree(m_baglanti, screen.width(), kMainWindowDesignWidth);
    placeChildren();

    // Steps 7 and 8: the background picture.
    const QString picture = settings::ResimYolu.value();
    if (!picture.isEmpty())
        loadBackgroundPicture(picture);

    // Step 9: the stored database path; a path that fails leaves the working folder's database in use.
    const QString warning = connectStoredDatabase();
    if (!warning.isEmpty())
        prompt().warning(warning, this);
    const QString storedPath = settings::VeritabaniYOLU.value();
    // The editor shows the stored path, or the database file in use when none is stored.
    m_baglanti->Edit1->setText(storedPath.isEmpty() ? Database::filePath() : storedPath);

    // Step 10: the customer display, only with a second monitor and the exact text "Aktif".
    if (settings::IkinciEkran.value() == kCustomerDisplayOn)
        openCustomerDisplay();

    // Step 12.
    applyTileColours();
}

void TMdiForm::loadBackgroundPicture(const QString& path)
{
    QString file = path;
    // Backslashes become slashes, so a stored "C:\resim\a.jpg" becomes "C:/resim/a.jpg".
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Read in the background: a path to a stalled share (or a FIFO) must not hold up the start.
    m_backgroundLoader = new PictureLoader(this);
    connectGuarded(m_backgroundLoader, &PictureLoader::loaded, this, [this](const QString&, const QImage& image) {
        // The loader reports once; it is freed here and its pointer cleared.
        m_backgroundLoader->deleteLater();
        m_backgroundLoader = nullptr;
        // A null image stands for a file that could not be read; the background stays as it was.
        if (image.isNull()) {
            tellLateNews(QStringLiteral("Arka Plan Resmi Silinmiş Veya Konumu Değiştirilmiş !"), NewsBox::Information);
            return;
        }
        setBackgroundPicture(image);
    });
    m_backgroundLoader->load(file, pictureFormatOfExtension(file));
}

void TMdiForm::tellLateNews(const QString& text, NewsBox box)
{
    // While the sale screen shows, news goes into it rather than into a box that would open behind
    // it.
    if (m_saleScreen && m_saleScreen->isVisible())
        m_saleScreen->tellNews(text);
    else if (box == NewsBox::Warning)
        prompt().warning(text, this);
    else
        prompt().information(text, this);
}

void TMdiForm::setBackgroundPicture(const QImage& picture)
{
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(picture));
}

QPixmap TMdiForm::backgroundPicture() const
{
    return Image1->pixmap();
}

void TMdiForm::applyTileColours()
{
    QString error;
    const std::optional<HomeTileColours> stored = SettingsRowStore(Database::connection()).homeTileColours(&error);
    // With no row, or a failed read, the tiles keep their current colours and only the error is
    // shown.
    if (!stored) {
        prompt().error(
            error.isEmpty() ? QStringLiteral("ANASAYFABUTONLAR tablosunda 1 numaralı satır bulunamadı.") : error, this);
        return;
    }
    QStringList errors;
    // A colour comes back for every tile even when some stored texts were faulty. All the tiles
    // are painted first, and the problems are then shown in one box.
    const auto colours = homeTileColours(*stored, &errors);
    for (int k = 0; k < kHomeTileCount; ++k) {
        QPalette palette = sPanel.at(k)->palette();
        palette.setColor(QPalette::Window, colours.at(k));
        sPanel.at(k)->setPalette(palette);
    }
    if (!errors.isEmpty())
        prompt().error(errors.join(QLatin1Char('\n')), this);
}

void TMdiForm::openCustomerDisplay()
{
    m_customerDisplay->open();
}

bool TMdiForm::ikinciEkran() const
{
    return m_customerDisplay->isOpen();
}

void TMdiForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void TMdiForm::placeChildren()
{
    // The background covers the whole window and is lowered behind every other child.
    Image1->setGeometry(rect());
    Image1->lower();
    Panel1->setGeometry(0, 0, width(), Panel1->height());
    // A 29 × 22 close picture sits at the banner's right end, centred vertically; a banner 40 px
    // high puts it at y = 9.
    Image3->setGeometry(Panel1->width() - 29, (Panel1->height() - 22) / 2, 29, 22);
    // The banner runs along the top edge above the back-office windows.
    const int top = Panel1->isVisible() ? Panel1->height() : 0;
    m_mdiArea->setGeometry(0, top, width(), height() - top);
    // Keeps the banner above the MDI area and the tiles.
    Panel1->raise();
}

bool TMdiForm::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse reaches these filters on a disabled window too; a window kept disabled (a cashier's, one under a
    // dialog-like window) takes no touch.
    if (!isEnabled())
        return QWidget::eventFilter(watched, event);
    // Returning true below consumes the event. A release on the close picture, which is a child of
    // the banner, therefore does not also count as a banner click.
    const bool leftRelease =
        event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == Image2 && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { Image2DblClick(); });
        return true;
    }
    if (watched == Image3 && leftRelease) {
        guarded([this] { Image3Click(); });
        return true;
    }
    if (watched == Panel1 && leftRelease) {
        guarded([this] { Panel1Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- tiles

void TMdiForm::tilePressed(HomeTileButton* button)
{
    // A button that is not in sSpeedButton does nothing beyond the name being recorded.
    guarded([&] {
        // For example "sSpeedButton7" leaves "7".
        m_butonAdiRENK = QString(button->objectName()).remove(QStringLiteral("sSpeedButton"), Qt::CaseInsensitive);
        const auto found = std::find(sSpeedButton.begin(), sSpeedButton.end(), button);
        if (found != sSpeedButton.end())
            runTile(int(found - sSpeedButton.begin()));
    });
}

void TMdiForm::runTile(int tile)
{
    (this->*tileHandler(tile))();
}

void TMdiForm::sSpeedButton0MouseDown(HomeTileButton* button, QPoint globalPos)
{
    // Records which tile's menu is open so that R3Click can find that tile.
    m_butonAdiRENK = QString(button->objectName()).remove(QStringLiteral("sSpeedButton"), Qt::CaseInsensitive);
    PopupMenu1->popup(globalPos);
}

void TMdiForm::showTiles()
{
    for (QWidget* panel : sPanel)
        panel->show();
}

void TMdiForm::hideTiles()
{
    for (QWidget* panel : sPanel)
        panel->hide();
}

QMdiSubWindow* TMdiForm::openBackOffice(QWidget* window)
{
    hideTiles();
    // Both the window and its frame delete themselves on close. Whichever of the two goes first,
    // the frame is then destroyed and backOfficeClosed runs.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(programIcon());
    // The window frees itself when it closes; its frame goes with it.
    connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
    connect(sub, &QObject::destroyed, this, [this](QObject* gone) { backOfficeClosed(gone); });
    m_mdiArea->show();
    placeChildren();
    // Each back-office window fills the area.
    sub->showMaximized();
    window->setFocus();
    return sub;
}

void TMdiForm::backOfficeClosed(QObject* gone)
{
    // The frame being destroyed may still be in the list, so it is skipped. The tiles come back
    // only when no other frame is left.
    const QList<QMdiSubWindow*> open = m_mdiArea->subWindowList();
    if (std::any_of(open.begin(), open.end(), [gone](QMdiSubWindow* sub) { return sub != gone; }))
        return;
    m_mdiArea->hide();
    showTiles();
}

void TMdiForm::MenuYeniUrunClick()
{
    openStockEntry();
}

TFormUrunKayit* TMdiForm::openStockEntry()
{
    auto* window = new TFormUrunKayit(Database::connection());
    // The stock window can bring the tiles back without closing itself.
    connect(window, &TFormUrunKayit::homeTilesWanted, this, [this] { showTiles(); });
    // Closed after editing a product the product browser handed over: the browser opens again.
    connectGuarded(window, &TFormUrunKayit::productBrowserWanted, this, [this] { menuUrunBilgileriDClick(); });
    openBackOffice(window);
    return window;
}

void TMdiForm::MenuYeniMusteriClick()
{
    openBackOffice(new TformMusteriKayit(Database::connection()));
}

void TMdiForm::MenuUrunSatisClick()
{
    openSaleScreen();
}

void TMdiForm::MenuUrunSatisIptaliClick()
{
    openBackOffice(new TformUrunSatisIptali(Database::connection()));
}

void TMdiForm::menuUrunBilgileriDClick()
{
    auto* browser = new TformUrunBilgileriD(Database::connection());
    // "Düzenle": the stock entry window opens first, so the tiles stay hidden when the browser closes.
    connectGuarded(browser, &TformUrunBilgileriD::editWanted, this, [this](qint64 urunNo) {
        // The stock entry window is opened before the browser goes, so the tiles do not come back
        // in between. Product number 0 opens the form without loading a product.
        TFormUrunKayit* form = openStockEntry();
        form->DUZENLEDENGELDI = true;
        if (urunNo != 0)
            form->loadForEdit(urunNo);
    });
    openBackOffice(browser);
}

void TMdiForm::MenuTumSatislarClick()
{
    auto* window = new TformTumSatislar(Database::connection(), m_session);
    // The analyses stay above the main window and keep it, the history with it, disabled while open.
    connectGuarded(window, &TformTumSatislar::productAnalysisWanted, this,
                   [this] { ToolWindow::open<TformUrunlereGoreS>(Database::connection(), this); });
    connectGuarded(window, &TformTumSatislar::groupAnalysisWanted, this,
                   [this] { ToolWindow::open<TformGrupEkstresi>(Database::connection(), this); });
    openBackOffice(window);
}

void TMdiForm::sSpeedButton6Click()
{
    ToolWindow::open<TFormRAPORLAR>(Database::connection(), this);
}

void TMdiForm::Masraflar1Click()
{
    openBackOffice(new TFormMasraflarGiderler(Database::connection()));
}

void TMdiForm::menuUreticiBilgileriDClick()
{
    SettingsWindowLinks links;
    links.showBackgroundPicture = [this](const QImage& picture) { setBackgroundPicture(picture); };
    // The second-screen settings keep the settings window disabled while they are open.
    links.secondScreen = [this](QWidget* settingsWindow) { TFormREKLAM::open(*m_customerDisplay, settingsWindow); };
    TformUreticiBilgileriD::open(Database::connection(), this, std::move(links));
}

void TMdiForm::MenuAylikOdemelerClick()
{
    openBackOffice(new TformAylikOdemeler(Database::connection()));
}

void TMdiForm::sSpeedButton10Click()
{
    TFormHakkinda::open(this);
}

void TMdiForm::menuAcilisSifresiClick()
{
    TformSifreDegisimi::open(m_accounts, this);
}

void TMdiForm::MenuBugununSatislariClick()
{
    // An error goes into an error box, and a refusal without an error goes into an information
    // box. Either way, nothing opens unless opens is true.
    const DaySummaryOpening opening = daySummaryOpening(Database::connection(), QDate::currentDate());
    if (!opening.error.isEmpty())
        prompt().error(opening.error, this);
    else if (!opening.opens)
        prompt().information(opening.notice, this);
    if (!opening.opens)
        return;
    // The day summary is handed today's date: it shows that day's sales.
    openBackOffice(new TformBugununSatislari(Database::connection(), m_session, QDate::currentDate()));
}

void TMdiForm::MenuSatisAyrintilariClick()
{
    openBackOffice(new TformSatisAyrintilari(Database::connection()));
}

void TMdiForm::sSpeedButton14Click()
{
    TformKategoriBilgileriD::open(Database::connection(), TformKategoriBilgileriD::Opener::MainWindow, this);
}

QWidget* TMdiForm::questionOwner()
{
    // The question belongs to the sale screen when it is shown and not minimised, so the box
    // appears over what the user sees.
    if (m_saleScreen && m_saleScreen->isVisible() && !m_saleScreen->isMinimized())
        return m_saleScreen;
    return this;
}

void TMdiForm::MenuCikisClick()
{
    const bool yes = prompt().question(QStringLiteral("ÇIKIŞ"),
                                       QStringLiteral("Çıkış Yapmak İstediğinizden Emin misiniz ?"), questionOwner());
    // The window manager's closes given while the question showed (its × pressed again) are answered with it.
    WorkProgress::closeAnswered(this);
    if (yes)
        requestProgramEnd();
}

void TMdiForm::requestProgramEnd()
{
    // The flag is set before the signal, so a close event that comes while the handler runs is
    // accepted without asking again.
    m_endRequested = true;
    emit programEndRequested();
}

void TMdiForm::closeEvent(QCloseEvent* event)
{
    // The program ends through programEndRequested alone, once the user has said so; a close that comes after
    // that (held while a box showed) lets the end through without asking again.
    if (m_endRequested) {
        event->accept();
        return;
    }
    // A plain close is refused and turned into the exit question. A "yes" ends the program through
    // requestProgramEnd, not through this event.
    event->ignore();
    guarded([this] { MenuCikisClick(); });
}

void TMdiForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        keepAccessRule();
}

void TMdiForm::keepAccessRule()
{
    // Disabling sends another EnabledChange, which stops here because the window is then disabled.
    if (isEnabled() && !m_session.mayUseMainWindow())
        setEnabled(false);
}

void TMdiForm::R3Click()
{
    // butonAdiRENK names the tile whose menu was opened; the editor shows each pick on that tile.
    bool numeric = false;
    const int tile = m_butonAdiRENK.toInt(&numeric);
    // A name that is not a number, or is outside the tile range, opens no editor.
    if (!numeric || tile < 0 || tile >= kHomeTileCount)
        return;
    QWidget* panel = sPanel.at(tile);
    // The editor's callback can outlive the panel, so it checks this QPointer and does nothing
    // once the panel is gone.
    const QPointer<QWidget> target(panel);
    QWidget* editor = TFormRENK_DEGISTIRME::open(
        Database::connection(), TFormRENK_DEGISTIRME::Mode::Tile, tile, panel->palette().color(QPalette::Window),
        [target](const QColor& colour) {
            if (!target)
                return;
            QPalette palette = target->palette();
            palette.setColor(QPalette::Window, colour);
            target->setPalette(palette);
        },
        this);
    // The editor keeps its own y but moves to the column given by the layout.
    placeOnScreen(editor, QPoint(m_layout.colourEditorLeft, editor->y()));
}

void TMdiForm::openSaleScreen()
{
    // The program hands every main window its sale screen; a main window built without one (tests) has none to open.
    TFormUrunSatis* screen = m_saleScreen;
    // No sale screen is attached, so there is nothing to open.
    if (!screen)
        return;
    // The one sale screen of the run: hidden since its close, it starts a new sale; shown, it only comes
    // to the front.
    if (!screen->isVisible()) {
        screen->resetForOpening();
        screen->showMaximized(); // the showing loads the buttons
    }
    screen->raise();
    screen->activateWindow();
}

void TMdiForm::attachSaleScreen(TFormUrunSatis& screen)
{
    m_saleScreen = &screen;
    m_customerDisplay->setSaleScreen(&screen);
    // The sale screen may outlive this window. Each opener checks self and does nothing once the
    // window is gone.
    const QPointer<TMdiForm> self(this);
    SaleScreenOpeners& openers = screen.openers();
    openers.rebuildLowStock = [self] {
        if (self)
            self->refreshLowStockBanner();
    };
    openers.closeActiveChildWindow = [self] {
        if (self)
            self->closeActiveChildWindow();
    };
    // Captures the screen by reference, so the settings open over the screen attached here.
    openers.pageSettings = [&screen] { TFormAyarlar::open(Database::connection(), screen); };
    // The same way out as "ÇIKIŞ": the program ends once the handler has returned.
    openers.endProgram = [self] {
        if (self)
            self->requestProgramEnd();
    };
}

void TMdiForm::closeActiveChildWindow()
{
    // The sale screen has the activation when Esc comes, so the MDI area's current window is the one meant.
    if (QMdiSubWindow* sub = m_mdiArea->currentSubWindow())
        sub->close();
}

// ---- low-stock banner

bool TMdiForm::refreshLowStockBanner()
{
    // Whether the banner shows is known at once; the list of this moment is read beside the window.
    QString error;
    // A failed refresh shows its error, but the banner's visibility is still set from whatever
    // m_lowStock holds.
    if (!m_lowStock.stage(Database::filePath(), &error))
        prompt().error(error, this);
    setBannerVisible(!m_lowStock.isEmpty());
    return !m_lowStock.isEmpty();
}

void TMdiForm::setBannerVisible(bool visible)
{
    if (visible) {
        // The close picture comes back with the banner.
        Image3->show();
        Panel1->show();
        // The blinking timer runs only while the banner shows.
        Timer2->start();
    } else {
        Panel1->hide();
        Timer2->stop();
    }
    placeChildren();
}

void TMdiForm::setBannerColours(QColor background, QColor text)
{
    // Both colours are kept so that each tick of Timer2 can swap them.
    m_bannerBackground = background;
    m_bannerText = text;
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    Panel1->setPalette(palette);
}

void TMdiForm::Panel1Click()
{
    QString error;
    // An empty list, after a preview or a database switch, is read again from the database before
    // the preview. If that read fails, nothing is shown.
    if (m_lowStock.isEmpty() && !m_lowStock.rebuild(Database::connection(), &error)) {
        prompt().error(error, this);
        return;
    }
    const std::optional<ShopInfo> shop = ShopStore(Database::connection()).shop();
    // The report header gets an empty shop name when there is no shop row.
    const ReportData data = m_lowStock.reportData(shop ? shop->UreticiAdi : QString());
    if (!ReportPreview::preview(lowStockReport(), data, QString(), this, &error))
        prompt().error(error, this);
    // Cleared after each preview, so the next click reads the stock afresh.
    m_lowStock.clear();
}

void TMdiForm::Image3Click()
{
    // Hides the close picture together with the banner; setBannerVisible(true) shows both again.
    Image3->hide();
    Panel1->hide();
    placeChildren();
}

void TMdiForm::Timer2Timer()
{
    // Swapping the pair at each tick makes the text and background trade colours every second.
    setBannerColours(m_bannerText, m_bannerBackground);
}

// ---- connection editor

void TMdiForm::Image2DblClick()
{
    // A cashier's double click does not open the connection editor.
    if (m_session.isCashier())
        return;
    m_baglanti->show();
    m_baglanti->raise();
}

void TMdiForm::Button1Click()
{
    m_baglanti->Button1Click();
}

void TMdiForm::databaseSwitched()
{
    // Nothing read from the earlier file stays on show.
    m_lowStock.clear();
    // The new database's tile colours replace the old ones.
    applyTileColours();
}

// ---- start-up

void TMdiForm::checkDatabase(const QString& path, qint64 backgroundFromBytes)
{
    m_databaseCheck.start(path, backgroundFromBytes);
}

void TMdiForm::Timer1Timer()
{
    // Stopped explicitly, so a restart elsewhere is needed to run the sign-in again.
    Timer1->stop();
    StartupSignIn::begin(m_accounts, m_cashierFlags, this, m_saleScreen, [this](const StartupOutcome& outcome) {
        switch (outcome.kind) {
        case StartupOutcome::Kind::EndProgram:
            requestProgramEnd();
            return;
        case StartupOutcome::Kind::SignedIn:
            // The new session takes effect at once. keepAccessRule disables the window if that
            // session may not use it.
            m_session = outcome.session;
            keepAccessRule();
            if (outcome.openCustomerDisplay)
                openCustomerDisplay();
            return;
        case StartupOutcome::Kind::NobodyNeeded:
            // With no sign-in needed, the session is reset to a default Session.
            m_session = Session();
            return;
        }
    });
}

} // namespace karven
