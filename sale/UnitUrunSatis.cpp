// Construction and layout of the sale screen, the scale and the showing and closing of the window.
#include "sale/UnitUrunSatis.h"

#include "data/CustomerStore.h"
#include "data/Database.h"
#include "data/ProductStore.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "quicksale/QuickSaleGrid.h"
#include "quicksale/logic/QuickSaleLayout.h"
#include "sale/SaleAnnounce.h"
#include "sale/SaleNoticeBar.h"
#include "sale/SaleScreenWiring.h"
#include "sale/UnitUrunSatisWidgets.h"
#include "sale/logic/CartModel.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/ParkedCarts.h"
#include "sale/logic/ProductNameList.h"
#include "sale/logic/SaleScreenLayout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTableView>

#include <utility>

namespace karven {

namespace {

// Design font sizes in pixels, scaled with the window.
constexpr int kBaseFontPixels = 16;
constexpr int kTotalFontPixels = 40;
constexpr int kGramajFontPixels = 23;
constexpr int kSmallButtonFontPixels = 12;

// A keyboard drawn as the picture of the three on-screen keyboard buttons.
QIcon keyboardIcon()
{
    QPixmap pixmap(64, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRoundedRect(QRectF(2, 2, 60, 36), 5, 5);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 7; ++column)
            painter.drawRect(QRectF(7 + column * 7.5, 8 + row * 8, 5, 5));
    painter.drawRect(QRectF(16, 26, 32, 5));
    return QIcon(pixmap);
}

QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qMax(1, pixels));
    font.setBold(bold);
    return font;
}

// Enter reaches an editable box's line through the box, or through the completer while its list is open, by calls no
// event filter sees; the line tells of it either way.
template <typename Handler> void onEnterIn(QComboBox* box, const QObject* context, Handler&& handler)
{
    connectGuarded(box->lineEdit(), &QLineEdit::returnPressed, context, std::forward<Handler>(handler));
}

} // namespace

TFormUrunSatis::TFormUrunSatis(const QSqlDatabase& db, const Session& session, QWidget* parent)
    : QWidget(parent), m_db(db), m_session(session), m_sale(std::make_unique<CashierSale>(db, session))
{
    setObjectName(QStringLiteral("FormUrunSatis"));
    setWindowTitle(QStringLiteral("Ürün Satışı - POS"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose, false); // closing only hides the one sale screen of the run
    FormCreate();
}

TFormUrunSatis::~TFormUrunSatis()
{
    m_scale.close();
}

void TFormUrunSatis::setCustomerDisplay(CustomerDisplayLink* display)
{
    m_sale->setCustomerDisplay(display);
}

void TFormUrunSatis::constructionStep(const std::function<void()>& step)
{
    // Each step stands on its own: whatever one of them throws is shown, and the next one still runs.
    guarded(step);
}

void TFormUrunSatis::reportOnce(const QString& error)
{
    if (error.isEmpty() || error == m_lastReported)
        return;
    m_lastReported = error;
    prompt().error(error, this);
}

void TFormUrunSatis::FormCreate()
{
    const QSize screen = ScreenMetrics::primaryScreenSize();
    buildControls();
    buildMenus();
    connectSale();

    const SaleScreenLayout layout = saleScreenLayout(screen);
    const QuickSaleLayout quickSale = quickSaleLayout(screen);
    constructionStep([&] { applyFonts(screen.width()); });
    constructionStep([&] { applyLayout(layout); });
    constructionStep([&] { setUpScale(); });
    constructionStep([&] { m_grid->applyLayout(quickSale); });
    constructionStep([&] { placeNotices(layout, quickSale); });
    constructionStep([&] { applyPageLook(); });
    // Amounts, quantities and the barcode show whole at every screen size, a barcode with letters too.
    keepTextsFitted(this);
    fitAsFigure(seriNumarasi);
    // The screen is shown as soon as it is built, and that showing reads the cart's lines, the name lists and
    // the buttons; reading them here as well would only read them twice per start, before anything is seen.
}

SaleButtonPanel* TFormUrunSatis::addButton(const QString& panel, const QString& button, const QString& caption,
                                           const QColor& colour, void (TFormUrunSatis::*handler)())
{
    auto* b = new SaleButtonPanel(panel, button, caption, colour, this);
    if (handler)
        connectGuarded(b, &SaleButtonPanel::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
}

void TFormUrunSatis::buildControls()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xD7, 0xE4, 0xF2)); // clGradientInactiveCaption
    setPalette(palette);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("sPanel469"));
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, saleBlue());
    strip->setPalette(stripPalette);
    auto* image1 = new QLabel(strip);
    image1->setObjectName(QStringLiteral("Image1"));

    Edit2 = new QLineEdit(QStringLiteral("1"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("ÇARPAN FARKLI DEĞER GİRİNİZ."));
    Edit2->setAlignment(Qt::AlignCenter);

    const QString multiplierPanels[8] = {"BitBtn3", "BitBtn10", "BitBtn9", "BitBtn8",
                                         "BitBtn7", "BitBtn6",  "BitBtn5", "BitBtn4"};
    const QString multiplierButtons[8] = {"sSpeedButton2", "sSpeedButton3", "sSpeedButton4",  "sSpeedButton7",
                                          "sSpeedButton8", "sSpeedButton9", "sSpeedButton10", "sSpeedButton11"};
    void (TFormUrunSatis::*const multiplierHandlers[8])() = {
        &TFormUrunSatis::BitBtn3Click, &TFormUrunSatis::BitBtn10Click, &TFormUrunSatis::BitBtn9Click,
        &TFormUrunSatis::BitBtn8Click, &TFormUrunSatis::BitBtn7Click,  &TFormUrunSatis::BitBtn6Click,
        &TFormUrunSatis::BitBtn5Click, &TFormUrunSatis::BitBtn4Click};
    for (int i = 0; i < 8; ++i)
        m_multiplierButtons[i] = addButton(multiplierPanels[i], multiplierButtons[i], QStringLiteral("%1x").arg(i + 2),
                                           saleBlue(), multiplierHandlers[i]);
    m_setSwitches[0] =
        addButton("BitBtn14", "sSpeedButton12", QStringLiteral("»"), saleBlue(), &TFormUrunSatis::BitBtn14Click);
    m_setSwitches[1] =
        addButton("BitBtn15", "sSpeedButton13", QStringLiteral("»"), saleBlue(), &TFormUrunSatis::BitBtn15Click);
    m_setSwitches[2] =
        addButton("BitBtn16", "sSpeedButton14", QStringLiteral("»"), saleBlue(), &TFormUrunSatis::BitBtn16Click);
    m_setSwitches[1]->hide();
    m_setSwitches[2]->hide();

    xImage2 = new QLabel(this);
    xImage2->setObjectName(QStringLiteral("xImage2"));
    xImage2->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                          "stop:0 #2b3a4a, stop:1 #10161d); border-radius: 6px;"));
    labelToplamTutar = new QLabel(QStringLiteral("0,00 "), this);
    labelToplamTutar->setObjectName(QStringLiteral("labelToplamTutar"));
    labelToplamTutar->setAlignment(Qt::AlignCenter);
    labelToplamTutar->setTextFormat(Qt::PlainText);
    labelToplamTutar->setStyleSheet(QStringLiteral("color: #7CFC00; background: transparent;"));
    gramaj = new QLabel(this);
    gramaj->setObjectName(QStringLiteral("gramaj"));
    gramaj->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gramaj->setTextFormat(Qt::PlainText);
    gramaj->setStyleSheet(QStringLiteral("background: red; color: white;"));
    gramaj->hide();

    seriNumarasi = new QLineEdit(this);
    seriNumarasi->setObjectName(QStringLiteral("seriNumarasi"));
    seriNumarasi->installEventFilter(this);

    const struct
    {
        const char* name;
        const char* text;
    } labels[] = {{"xLabel1", "BARKOD:"}, {"xLabel3", "STOK ADI:"}, {"xLabel2", "CARİ ADI:"}, {"xLabel4", "İndirim"}};
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l.text), this);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setTextFormat(Qt::PlainText);
    }

    urunAdi = new QComboBox(this);
    urunAdi->setObjectName(QStringLiteral("urunAdi"));
    comboMusteriAdi = new QComboBox(this);
    comboMusteriAdi->setObjectName(QStringLiteral("comboMusteriAdi"));
    for (QComboBox* box : {urunAdi, comboMusteriAdi}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(ProductNameList::Screenful);
        box->lineEdit()->installEventFilter(this);
        box->installEventFilter(this);
    }
    // The catalogue's names are read as they are shown, never all: the box's own list a page at a time as it
    // scrolls, and what the cashier types completed by the database's name search a screenful at a time, more when
    // the completions are scrolled to their end. The box's model comes before its completer: a combo box hands a
    // new model to the completer it has.
    m_productNames = new ProductNameList(m_db, urunAdi);
    urunAdi->setModel(m_productNames);
    m_nameCompletions = new ProductNameList(m_db, urunAdi);
    auto* completer = new QCompleter(m_nameCompletions, urunAdi);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    urunAdi->setCompleter(completer);
    connectGuarded(urunAdi->lineEdit(), &QLineEdit::textEdited, this, [this, completer](const QString& text) {
        forgetChosenName();
        m_nameCompletions->showContaining(text);
        reportOnce(m_nameCompletions->lastErrorText());
        if (!text.isEmpty() && m_nameCompletions->rowCount() > 0)
            completer->complete();
    });
    wireNameCompletions(completer);
    onEnterIn(urunAdi, this, [this] { urunAdiKeyDown(Qt::Key_Return); });
    // The customers are few: a plain list of their names, searched by the completer.
    auto* customerNames = new QStringListModel(comboMusteriAdi);
    comboMusteriAdi->setModel(customerNames);
    comboMusteriAdi->completer()->setModel(customerNames);
    comboMusteriAdi->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    comboMusteriAdi->completer()->setFilterMode(Qt::MatchContains);
    connectGuarded(comboMusteriAdi->lineEdit(), &QLineEdit::textEdited, this, [this] { comboMusteriAdiChange(); });
    connectGuarded(comboMusteriAdi, &QComboBox::activated, this, [this] { comboMusteriAdiChange(); });
    onEnterIn(comboMusteriAdi, this, [this] { digerKeyDown(); });

    addButton("BitBtn1", "sSpeedButton15", QStringLiteral("Stok\r\nListesi"), saleBlue(),
              &TFormUrunSatis::BitBtn1Click);
    addButton("BitBtn2", "sSpeedButton16", QStringLiteral("Cari\r\nListesi"), saleBlue(),
              &TFormUrunSatis::BitBtn2Click);

    indirim = new QLineEdit(QStringLiteral("0,00"), this);
    indirim->setObjectName(QStringLiteral("indirim"));
    indirim->setAlignment(Qt::AlignRight);
    indirim->installEventFilter(this);
    connectGuarded(indirim, &QLineEdit::textChanged, this, [this] { indirimChange(); });

    m_priceCheckButton = addButton("BitBtn11", "sSpeedButton18", QStringLiteral("Fiyat\r\nGör"), saleBlue(),
                                   &TFormUrunSatis::BitBtn11Click);
    m_priceModeButton = addButton("BitBtn12", "sSpeedButton17", QStringLiteral("Fiyat\r\nModu"), saleBlue(),
                                  &TFormUrunSatis::BitBtn12Click);
    const QIcon keyboard = keyboardIcon();
    addButton("Pklavye", "sSpeedButton19", QString(), saleBlue(), &TFormUrunSatis::sSpeedButton19Click)
        ->setIcon(keyboard);
    addButton("sPanel465", "sSpeedButton20", QString(), saleBlue(), &TFormUrunSatis::sSpeedButton20Click)
        ->setIcon(keyboard);
    addButton("sPanel466", "sSpeedButton21", QString(), saleBlue(), &TFormUrunSatis::sSpeedButton21Click)
        ->setIcon(keyboard);

    m_cart = new CartModel(*m_sale, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_cart);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setFocusPolicy(Qt::NoFocus); // touching a line selects it; the barcode box keeps the focus
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setItemDelegate(new FittingItemDelegate(DBGrid1));
    // The current line in orange, by the palette: a style sheet on the grid would draw its column titles in
    // the style sheet's font instead of the scaled one.
    QPalette gridPalette = DBGrid1->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        gridPalette.setColor(group, QPalette::Highlight, QColor(239, 155, 63));
        gridPalette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    DBGrid1->setPalette(gridPalette);

    addButton("sil", "sSpeedButton5", QStringLiteral("SATIR\r\nSİL"), saleBlue(), &TFormUrunSatis::silClick);
    addButton("sPanel468", "sSpeedButton23", QStringLiteral("SATIR\r\nMIKTAR"), saleBlue(),
              &TFormUrunSatis::sSpeedButton23Click);
    addButton("sPanel467", "sSpeedButton22", QStringLiteral("SATIR\r\nFIYAT"), saleBlue(),
              &TFormUrunSatis::sSpeedButton22Click);
    addButton("sPanel470", "sSpeedButton24", QStringLiteral("SERBEST\r\nSATIŞ"), saleBlue(),
              &TFormUrunSatis::sSpeedButton24Click);
    m_parkingButton = addButton("sPanel471", "sSpeedButton25", ParkedCarts::buttonCaption(), saleBlue(),
                                &TFormUrunSatis::sSpeedButton25Click);
    addButton("ButtonSil", "sSpeedButton6", QStringLiteral("SATIŞ\r\nİPTAL"), saleRed(),
              &TFormUrunSatis::ButtonSilButtonClick);
    addButton("Button3", "sSpeedButton1", QStringLiteral("KAPAT"), saleRed(), &TFormUrunSatis::Button3Click);
    addButton("BitBtn13", "VeresiyeSatis", QStringLiteral("VERESİYE\r\nARA TOPLAM"), saleGreen(),
              &TFormUrunSatis::VeresiyeSatisClick);
    addButton("BitBtn17", "KartliSatis", QStringLiteral("KART"), saleGreen(), &TFormUrunSatis::KartliSatisClick);
    addButton("BitBtn18", "NakitSatis", QStringLiteral("NAKİT"), saleGreen(), &TFormUrunSatis::NakitSatisClick);

    m_grid = new QuickSaleGrid(this);
    m_grid->setPictureFolder(QString()); // the working folder
    connectGuarded(m_grid, &QuickSaleGrid::buttonClicked, this, [this](int number) { Label419Click(number); });
    connectGuarded(m_grid, &QuickSaleGrid::buttonMenuRequested, this,
                   [this](int number, QPoint pos) { Label419MouseDown(number, pos); });
    connectGuarded(m_grid, &QuickSaleGrid::selectorMenuRequested, this,
                   [this](QPoint pos) { sSpeedButton55MouseDown(pos); });

    m_notices = new SaleNoticeBar(this);

    // The weight is shown as the scale sends it. A scale that fails while polling says so every time it is
    // lost: each loss is one signal, and polling only starts again with the next opening. The loss comes at any
    // moment, so it is news, not a box.
    connect(&m_scale, &ScaleReader::gramajChanged, gramaj, &QLabel::setText);
    connect(&m_scale, &ScaleReader::failed, this, [this](const QString& error) {
        gramaj->setVisible(m_scale.isPolling());
        tellNews(error);
    });

    setTabOrder(seriNumarasi, urunAdi);
    setTabOrder(urunAdi, comboMusteriAdi);
    setTabOrder(comboMusteriAdi, indirim);
    setTabOrder(indirim, Edit2);
}

void TFormUrunSatis::applyFonts(int screenWidth)
{
    const auto scaled = [screenWidth](int pixels) { return saleScaled(pixels, screenWidth); };
    setFont(arial(scaled(kBaseFontPixels)));
    labelToplamTutar->setFont(arial(scaled(kTotalFontPixels), true));
    gramaj->setFont(arial(scaled(kGramajFontPixels), true));
    // "İndirim" stands over the narrow discount box.
    if (auto* discountLabel = findChild<QLabel*>(QStringLiteral("xLabel4")))
        discountLabel->setFont(arial(scaled(kSmallButtonFontPixels)));
    for (SaleButtonPanel* panel : findChildren<SaleButtonPanel*>()) {
        // The small buttons beside the boxes carry two short lines; the others the screen's 16 pixels.
        const bool small =
            panel->objectName() == QLatin1String("BitBtn1") || panel->objectName() == QLatin1String("BitBtn2") ||
            panel->objectName() == QLatin1String("BitBtn11") || panel->objectName() == QLatin1String("BitBtn12");
        panel->setCaptionPixelSize(scaled(small ? kSmallButtonFontPixels : kBaseFontPixels));
    }
}

void TFormUrunSatis::applyLayout(const SaleScreenLayout& layout)
{
    for (const NamedRect& control : layout.controls()) {
        if (auto* widget = findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly))
            widget->setGeometry(control.rect);
    }
    if (auto* image1 = findChild<QLabel*>(QStringLiteral("Image1")))
        image1->setGeometry(image1->parentWidget()->rect());

    for (int column = 0; column < int(layout.cartColumns.size()); ++column)
        DBGrid1->setColumnWidth(column, layout.cartColumns[column].width);
    DBGrid1->horizontalHeader()->setFont(arial(fontPointsToPixels(layout.cartTitleFontPoints)));
    DBGrid1->setFont(arial(fontPointsToPixels(layout.cartCellFontPoints), true));
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontPointsToPixels(layout.cartCellFontPoints) + 10);
    fitHeaderTitles(DBGrid1->horizontalHeader());
    // The completions reach from the name box to the cart's right edge: a whole name is read, not a cut one.
    urunAdi->completer()->popup()->setMinimumWidth(DBGrid1->geometry().right() - urunAdi->geometry().left() + 1);
}

void TFormUrunSatis::tellNews(const QString& text)
{
    m_notices->add(text);
}

void TFormUrunSatis::placeNotices(const SaleScreenLayout& layout, const QuickSaleLayout& quickSale)
{
    m_notices->setGeometry(saleNoticeArea(layout, quickSale));
}

void TFormUrunSatis::wireNameCompletions(QCompleter* completer)
{
    QAbstractItemView* popup = completer->popup();
    // The completer makes its list anew whenever its model grows, and the row the cashier stood on is lost: it is
    // put back, the names before it being the same.
    auto standingRow = std::make_shared<int>(-1);
    connect(m_nameCompletions, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [popup, standingRow] { *standingRow = popup->isVisible() ? popup->currentIndex().row() : -1; });
    connectGuarded(m_nameCompletions, &QAbstractItemModel::rowsInserted, this, [this, completer, standingRow] {
        QAbstractItemView* list = completer->popup();
        const bool typing = urunAdi->hasFocus() || urunAdi->lineEdit()->hasFocus();
        if (*standingRow >= 0) {
            list->setCurrentIndex(completer->completionModel()->index(*standingRow, 0));
        } else if (!list->isVisible() && !urunAdi->currentText().isEmpty() && typing) {
            // Names the search found after the key was answered.
            completer->complete();
        }
    });
    connectGuarded(popup->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, popup](int value) {
        if (value == popup->verticalScrollBar()->maximum() && m_nameCompletions->hasMore())
            m_nameCompletions->showMore();
    });
    // A read that failed ends its search; it is told once.
    connectGuarded(m_nameCompletions, &ProductNameList::searchSettled, this,
                   [this] { reportOnce(m_nameCompletions->lastErrorText()); });

    // Products may share a name: the row chosen, in the completions or in the box's own list, names the product
    // sold. The line shows the row's name first (its own connections come before these), then the row is taken.
    connectGuarded(completer, qOverload<const QModelIndex&>(&QCompleter::highlighted), this,
                   [this](const QModelIndex& row) { chooseNameRow(row); });
    connectGuarded(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
                   [this](const QModelIndex& row) { chooseNameRow(row); });
    connectGuarded(urunAdi, &QComboBox::activated, this,
                   [this](int row) { chooseNameRow(m_productNames->index(row, 0)); });
    // Any other text in the box names no row.
    connectGuarded(urunAdi->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != m_chosenName)
            forgetChosenName();
    });
}

void TFormUrunSatis::chooseNameRow(const QModelIndex& row)
{
    m_chosenUrunNo = row.data(ProductNameList::ProductNumberRole).toLongLong();
    m_chosenName = m_chosenUrunNo == 0 ? QString() : row.data(Qt::EditRole).toString();
}

void TFormUrunSatis::forgetChosenName()
{
    m_chosenUrunNo = 0;
    m_chosenName.clear();
}

void TFormUrunSatis::refreshNameLists()
{
    // Both lists follow the catalogue and the customer cards as they stand now; the typed text stays.
    // Quietly, box and line alike: a customer chosen while the list was still being read stays chosen.
    const auto refill = [](QComboBox* box, const std::function<void()>& fill) {
        const QString text = box->currentText();
        const QSignalBlocker blocker(box);
        const QSignalBlocker lineBlocker(box->lineEdit());
        fill();
        box->setCurrentIndex(-1);
        box->setEditText(text);
    };
    refill(urunAdi, [this] { m_productNames->showAll(); });
    reportOnce(m_productNames->lastErrorText());
    QString error;
    QStringList customers = CustomerStore(m_db).allNames(&error);
    if (error.isEmpty()) {
        customers.prepend(QString()); // the empty item first
        refill(comboMusteriAdi,
               [&] { static_cast<QStringListModel*>(comboMusteriAdi->model())->setStringList(customers); });
    } else {
        reportOnce(error);
    }
}

void TFormUrunSatis::setUpScale()
{
    reportOnce(m_scale.setUp(ScaleConfig::read()));
    gramaj->setVisible(m_scale.isPolling());
}

void TFormUrunSatis::applyPageLook()
{
    QString error;
    m_grid->applyPageLook(loadQuickSalePageLook(m_db, &error));
    reportOnce(error);
}

void TFormUrunSatis::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFormUrunSatis::FormShow()
{
    QString error;
    if (!m_grid->reload(m_db, &error))
        reportOnce(error);
    // The name lists (the first page of the catalogue, every customer) are not on show until a box is used:
    // they are read once the screen is painted, or before, as soon as either box is touched.
    m_nameListsDue = true;
    runAfterNextPaint(this, [this] { guarded([this] { fillNameListsIfDue(); }); });
    cartChanged();
    focusBarcode();
}

void TFormUrunSatis::fillNameListsIfDue()
{
    if (!m_nameListsDue)
        return;
    m_nameListsDue = false;
    refreshNameLists();
}

bool TFormUrunSatis::isNameBox(const QObject* object) const
{
    return object == urunAdi || object == urunAdi->lineEdit() || object == comboMusteriAdi ||
           object == comboMusteriAdi->lineEdit();
}

void TFormUrunSatis::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A barcode reader types wherever the focus is. Disabling the window (the sign-in, a tool window) takes
    // the focus from its boxes, and Qt then gives it to the first box of the tab chain, the multiplier; a
    // box or window in between leaves it wherever it last was. So whenever the till comes back, enabled
    // again or the active window again, the barcode box has it.
    const bool back = (event->type() == QEvent::EnabledChange && isEnabled()) ||
                      (event->type() == QEvent::ActivationChange && isActiveWindow());
    if (back && isVisible())
        focusBarcode();
}

void TFormUrunSatis::closeEvent(QCloseEvent* event)
{
    // While a window holds the till disabled (the sign-in, a list, a keypad) KAPAT takes no touch, and its close
    // does nothing either: the window in front is where the user answers.
    if (!m_kapatAnswered && !isEnabled()) {
        event->ignore();
        return;
    }
    bool closing = m_kapatAnswered;
    if (!closing)
        guarded([&] { closing = askKapat(); });
    if (!closing) {
        event->ignore();
        return;
    }
    guarded([this] { FormClose(); });
    QWidget::closeEvent(event); // hidden, not destroyed
}

void TFormUrunSatis::FormClose()
{
    m_scale.close();
    ButtonSilClick(this);
}

void TFormUrunSatis::resetForOpening()
{
    // A new opening tells again what still fails; within one opening a failure is told once.
    m_lastReported.clear();
    // Closing emptied the cart. A cart that is still there (its clearing failed) is kept as it is, lines and
    // prices, and the showing recounts its total: nothing of a sale is dropped unseen.
    m_sale->clearCustomer();
    m_sale->setDiscountText(QString());
    m_sale->setMultiplierText(QStringLiteral("1"));
    while (m_sale->multiplierSet() != 1)
        m_sale->nextMultiplierSet();
    m_sale->setPriceCheckMode(false);
    // The first price again; lines kept in the cart keep the price they were sold at, and the mode with them.
    if (m_sale->priceMode() && m_sale->isEmpty())
        announce(m_sale->setPriceMode(false), this);
    m_grid->setPriceMode(m_sale->priceMode() ? QuickSalePriceMode::Second : QuickSalePriceMode::First);
    showSaleCleared();
    m_grid->showPage(1);

    const QSize screen = ScreenMetrics::primaryScreenSize();
    const QuickSaleLayout quickSale = quickSaleLayout(screen);
    constructionStep([this] { setUpScale(); });
    constructionStep([&] { m_grid->applyLayout(quickSale); });
    constructionStep([&] { placeNotices(saleScreenLayout(screen), quickSale); });
    constructionStep([this] { applyPageLook(); });
    focusBarcode();
}

std::unique_ptr<TFormUrunSatis> createSaleScreen(const Session& session)
{
    auto screen = std::make_unique<TFormUrunSatis>(Database::connection(), session);
    connectSaleScreenWindows(*screen);
    const QList<QRect> monitors = ScreenMetrics::monitors();
    if (!monitors.isEmpty())
        screen->setGeometry(monitors.first());
    screen->showMaximized();
    return screen;
}

} // namespace karven
