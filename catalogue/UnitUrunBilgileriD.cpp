/*
 * The stock browser "Stok Ekle ve Listele" builds its controls by hand at their design places,
 * then scales and shifts them to the screen width. A ProductListing holds the base list (all, name
 * start or attributes) and an optional narrowing (barcode or group). Every search copies that
 * listing, changes one part and shows it again through ProductBrowserModel. Focus events on the
 * barcode box, caught in eventFilter, start a fresh listing or restore the current barcode. Record
 * actions write through ProductStore and then reload at the same product. Labels, the Excel export
 * and import, and the inventory report all work on the current listing or selection.
 */
#include "catalogue/UnitUrunBilgileriD.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/LabelRun.h"
#include "catalogue/ProductExportRun.h"
#include "catalogue/UnitExcelAktar.h"
#include "catalogue/logic/CatalogueLayout.h"
#include "catalogue/logic/ProductBrowserModel.h"
#include "catalogue/logic/ProductBrowsing.h"
#include "data/CatalogueStore.h"
#include "data/ShopStore.h"
#include "platform/ColourText.h"
#include "platform/ExternalProgram.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/TurkishText.h"
#include "platform/ui/BoxColours.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "report/ui/ReportPreview.h"
#include "report/ui/ReportWork.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace karven {

namespace {

// One colour serves both the window background and the grid's title row.
constexpr quint32 GradientInactiveCaption = 0xFF000000u | 28;

// Whether the selection holds each of the first `rows` rows.
bool selectsFirstRows(const QItemSelection& selection, int rows)
{
    // Collects each range's first and last row and sorts them by first row, so overlapping or
    // touching ranges can be merged in one pass.
    QList<std::pair<int, int>> spans;
    for (const QItemSelectionRange& range : selection)
        spans.append({range.top(), range.bottom()});
    std::sort(spans.begin(), spans.end());
    // next is the first row not yet covered by ranges that run without a gap from row 0.
    int next = 0;
    for (const auto& [top, bottom] : spans) {
        // A gap before this range ends the covered run. Example: the ranges 0–4, 3–9 and 12–15
        // give next 5, then 10, then stop at 12.
        if (top > next)
            break;
        next = std::max(next, bottom + 1);
    }
    // With next 10, a check for 10 rows is true and a check for 11 is false; zero rows is always
    // false.
    return rows > 0 && next >= rows;
}

QFont arial(int pixelSize, bool bold = false)
{
    // Sizes are in pixels, not points, so the design sizes stay as they are.
    return pixelFont(QStringLiteral("Arial"), pixelSize, bold);
}

// A label at its design place, as wide as its text.
QLabel* label(QWidget* parent, const QString& name, const QString& text, QPoint at, const QFont& font)
{
    // An empty size is given first; adjustSize then fits the label to its text and font.
    QLabel* l = catalogueLabel(parent, name, text, QRect(at, QSize()), font);
    l->adjustSize();
    return l;
}

QLineEdit* edit(QWidget* parent, const QString& name, const QRect& rect, const QFont& font)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(font);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QRect& rect,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(rect);
    // No button turns into the default button when it takes the focus, so Return reaches the edit
    // boxes.
    b->setAutoDefault(false);
    // SP_CustomBase marks "no picture".
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(b->style()->standardIcon(icon));
    return b;
}

// A button with its picture above the caption.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& text, const QRect& rect,
                           QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setGeometry(rect);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(b->style()->standardIcon(icon));
    // The picture is drawn at 32×32 above the caption.
    b->setIconSize(QSize(32, 32));
    return b;
}

QComboBox* dropDown(QWidget* parent, const QString& name, const QRect& rect, const QFont& font)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(font);
    // Only the listed names can be chosen; nothing else can be typed.
    box->setEditable(false);
    return box;
}

// An empty first entry, then the names in Turkish order.
void fillSorted(QComboBox* box, QStringList names)
{
    // Names are sorted with the Turkish comparison, so Ç, Ğ, İ, Ö, Ş and Ü fall in their alphabet
    // places.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return turkishCompare(a, b) < 0; });
    box->clear();
    // Index 0 is the blank entry that the clearing code selects and that the group search reads as
    // every group.
    box->addItem(QString());
    box->addItems(names);
}

} // namespace

TformUrunBilgileriD::TformUrunBilgileriD(const QSqlDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("formUrunBilgileriD"));
    setWindowTitle(QStringLiteral("Stok Ekle ve Listele"));
    // The browser is deleted when it closes, whether it is closed directly or through its MDI
    // frame.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1087, 610);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(GradientInactiveCaption));
    setPalette(palette);
    setFont(arial(15));

    // The controls must exist before the model is attached to DBGrid1 and before any signal is
    // connected.
    build();
    m_model = new ProductBrowserModel(db, this);
    // setModel replaces the grid's selection model, so the selection connections below must come
    // after it.
    DBGrid1->setModel(m_model);
    // These columns stay in the model for the code but are hidden from the grid.
    for (int column : {int(ProductBrowserModel::UrunAciklamasi), int(ProductBrowserModel::KategoriNo),
                       int(ProductBrowserModel::UreticiNo)}) {
        DBGrid1->setColumnHidden(column, true);
    }

    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { dSetUrunlerAfterScroll(); });
    // textEdited fires only for the user's typing, so the setText calls in dSetUrunlerAfterScroll
    // start no search.
    connectGuarded(seriNumarasi, &QLineEdit::textEdited, this, [this](const QString& t) { seriNumarasiChange(t); });
    connectGuarded(urunAdi, &QLineEdit::textEdited, this, [this](const QString& t) { urunAdiChange(t); });
    // activated fires only for a user's choice, so resetting the box to index 0 in code does not
    // re-list.
    connectGuarded(ComboKategoriler, &QComboBox::activated, this, [this] { ComboKategorilerChange(); });
    connectGuarded(temizle, &QPushButton::clicked, this, [this] { temizleClick(); });
    connectGuarded(ekle, &QPushButton::clicked, this, [this] { ekleClick(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connectGuarded(BitBtn5, &QToolButton::clicked, this, [this] { BitBtn5Click(); });
    connectGuarded(BitBtn6, &QToolButton::clicked, this, [this] { BitBtn6Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { BitBtnExcelClick(); });
    connectGuarded(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connectGuarded(kapat, &QPushButton::clicked, this, [this] { kapatClick(); });
    // Focus, Return and mouse release on these two boxes are handled in eventFilter.
    seriNumarasi->installEventFilter(this);
    birimMiktari->installEventFilter(this);
    // Esc anywhere in the browser closes it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works while any control inside the browser has the focus.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connectGuarded(escape, &QShortcut::activated, this, [this] { closeBrowser(); });

    // FormCreate runs last, once the model, the grid and all connections exist.
    FormCreate();
}

void TformUrunBilgileriD::build()
{
    const QFont bold = arial(15, true);
    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("BARKOD"), {20, 35}, bold);
    seriNumarasi = edit(this, QStringLiteral("seriNumarasi"), {108, 24, 269, 38}, arial(28));
    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Stok Adı :"), {20, 80}, bold);
    urunAdi = edit(this, QStringLiteral("urunAdi"), {108, 74, 269, 32}, arial(23));
    Label5 = label(this, QStringLiteral("Label5"), QStringLiteral("Grup :"), {26, 124}, bold);
    ComboKategoriler = dropDown(this, QStringLiteral("ComboKategoriler"), {108, 120, 269, 29}, arial(16));
    ComboKategoriler->setMaxVisibleItems(20);
    temizle = button(this, QStringLiteral("temizle"), QStringLiteral("Temizle"), {384, 24, 73, 127});
    Label12 = label(this, QStringLiteral("Label12"), QStringLiteral("Beden :"), {474, 28}, font());
    ComboBox1 = dropDown(this, QStringLiteral("ComboBox1"), {560, 24, 201, 29}, font());
    Label13 = label(this, QStringLiteral("Label13"), QStringLiteral("Renk :"), {474, 60}, font());
    ComboBox2 = dropDown(this, QStringLiteral("ComboBox2"), {560, 56, 201, 29}, font());
    Label14 = label(this, QStringLiteral("Label14"), QStringLiteral("Marka"), {476, 94}, font());
    Edit1 = edit(this, QStringLiteral("Edit1"), {560, 90, 201, 29}, font());
    Label15 = label(this, QStringLiteral("Label15"), QStringLiteral("Model"), {476, 126}, font());
    Edit2 = edit(this, QStringLiteral("Edit2"), {560, 122, 201, 29}, font());
    BitBtn5 = pictureButton(this, QStringLiteral("BitBtn5"), QStringLiteral("\r\nFiltrele"), {765, 24, 113, 127},
                            QStyle::SP_FileDialogContentsView);
    BitBtn6 = pictureButton(this, QStringLiteral("BitBtn6"), QStringLiteral("Envanter\r\nDetay\r\nRAPORLA"),
                            {885, 24, 132, 127}, QStyle::SP_FileDialogDetailedView);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(9, 154, 1008, 279);
    DBGrid1->setShowGrid(true);

    GroupBox1 = new QGroupBox(QStringLiteral("Stok Adedi Ekle && İade al"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 440, 321, 100);
    Label7 = label(GroupBox1, QStringLiteral("Label7"), QStringLiteral("Bu Üründen "), {10, 46}, font());
    birimMiktari = edit(GroupBox1, QStringLiteral("birimMiktari"), {96, 38, 104, 36},
                        pixelFont(QStringLiteral("MS Sans Serif"), 23));
    Label8 = label(GroupBox1, QStringLiteral("Label8"), QStringLiteral("adet"), {206, 46}, font());
    ekle = button(GroupBox1, QStringLiteral("ekle"), QStringLiteral("Ekle"), {246, 32, 66, 48});
    BitBtn4 = button(this, QStringLiteral("BitBtn4"), QStringLiteral("Düzenle"), {336, 444, 81, 97});
    Label10 = label(this, QStringLiteral("Label10"), QStringLiteral("NOT: Seçili olan ürünün barkodu basılır."),
                    {424, 439}, arial(11));
    Label11 = label(this, QStringLiteral("Label11"), QStringLiteral("Birden fazla ürün seçebilirsiniz."), {448, 451},
                    arial(11));
    ComboBarkod = dropDown(this, QStringLiteral("ComboBarkod"), {424, 464, 193, 23}, font());
    BitBtn2 = button(this, QStringLiteral("BitBtn2"), QStringLiteral("BARKOD Bas"), {424, 495, 193, 47});
    BitBtnExcel = button(this, QStringLiteral("BitBtnExcel"), QStringLiteral("  Ürünler Excel    \r\n  Dışa Aktar   "),
                         {626, 444, 140, 47}, QStyle::SP_DialogSaveButton);
    BitBtn8 = button(this, QStringLiteral("BitBtn8"), QStringLiteral("Ürünler Excel \r\nİçe Ekle/Güncelle "),
                     {626, 496, 140, 47}, QStyle::SP_DialogOpenButton);
    BitBtn1 =
        button(this, QStringLiteral("BitBtn1"), QStringLiteral("Ürünü Sil"), {773, 444, 113, 47}, QStyle::SP_TrashIcon);
    BitBtn3 = button(this, QStringLiteral("BitBtn3"), QStringLiteral("Klavye"), {773, 496, 113, 47});
    kapat = button(this, QStringLiteral("kapat"), QStringLiteral("Kapat"), {896, 444, 116, 97});
    kapat->setFont(arial(16));

    const QList<QWidget*> order{BitBtn1, BitBtn2, ComboKategoriler, DBGrid1,   ekle,        birimMiktari,
                                urunAdi, temizle, seriNumarasi,     kapat,     ComboBarkod, BitBtnExcel,
                                BitBtn8, BitBtn3, BitBtn4,          ComboBox1, ComboBox2,   Edit1,
                                Edit2,   BitBtn5, BitBtn6};
    // Chains each control to the next, giving the keyboard order from BitBtn1 to BitBtn6.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // The first in the keyboard order takes the focus when the window opens.
    setFocusProxy(BitBtn1);
}

void TformUrunBilgileriD::FormCreate()
{
    const int screenWidth = ScreenMetrics::primaryScreenSize().width();
    // Scales the whole control tree from the design width to the primary screen's width.
    scaleWidgetTree(this, screenWidth, productBrowserScaleWidth);
    fillChoosers();
    // The browser opens on every product with no narrowing.
    showListing(ProductListing{});

    // On wide screens every top-level control moves right by the same amount; controls inside the
    // group box move with it.
    if (const int shift = productBrowserShift(screenWidth); shift > 0) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->x() + shift, child->y());
    }
    ListGridLook look;
    look.titlePoints = productBrowserTitlePoints(screenWidth);
    look.cellPoints = productBrowserCellPoints(screenWidth);
    look.titleColour = toQColor(GradientInactiveCaption);
    look.severalRows = true;
    // Column widths are worked out from the grid's width after scaling, with several rows
    // selectable.
    setUpListGrid(DBGrid1, pickerColumnWidths(DBGrid1->width(), productBrowserShares), look);
    // The name and the group give the room a long barcode takes: the prices stay in view.
    keepBarcodesWhole(DBGrid1, ProductBrowserModel::SeriNumarasi,
                      {ProductBrowserModel::UrunAdi, ProductBrowserModel::GrupAdi});
    // The list fetches its rows as the grid scrolls: rows fetched after every row before them was selected (select
    // all, Ctrl+A) join the selection, so the whole list stays selected.
    connectGuarded(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // Example: rows 0–49 are fetched and all selected, then rows 50–99 arrive. first is 50,
        // rows 0–49 are covered, so 50–99 are selected too.
        QItemSelectionModel* selection = DBGrid1->selectionModel();
        if (selectsFirstRows(selection->selection(), first))
            selection->select(QItemSelection(m_model->index(first, 0), m_model->index(last, 0)),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });

    // Label templates are the template files in the current directory.
    ComboBarkod->addItems(reportTemplateFiles(QDir::current()));
    // No template is chosen at first, so BitBtn2Click passes an empty template name.
    ComboBarkod->setCurrentIndex(-1);
    // The barcode box starts green, as if it had the focus.
    paintBarcodeBox(true);
    // Fills the barcode and name boxes from the first product.
    dSetUrunlerAfterScroll();
    keepTextsFitted(this);
    fitAsFigure(seriNumarasi);
}

void TformUrunBilgileriD::fillChoosers()
{
    // All three lists are filled even when one read fails; any error is shown once, after them.
    const CatalogueStore store(m_db);
    QString error;
    fillSorted(ComboBox1, store.sizeNames(&error));
    fillSorted(ComboBox2, store.colourNames(&error));
    fillSorted(ComboKategoriler, store.groupNames(&error));
    if (!error.isEmpty())
        prompt().error(error, this);
}

void TformUrunBilgileriD::showListing(const ProductListing& listing)
{
    // Even after a failed listing, the first row is made current if there is one.
    if (!m_model->show(listing))
        prompt().error(m_model->lastError(), this);
    makeCurrent(0);
}

void TformUrunBilgileriD::makeCurrent(int row)
{
    // Out-of-range rows are ignored; on an empty list, -1 does nothing.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The row drawn as current is also selected, whatever the grid's selection mode was then: what the user
    // sees as chosen is what "BARKOD Bas" prints.
    DBGrid1->selectionModel()->setCurrentIndex(m_model->index(row, ProductBrowserModel::UrunAdi),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TformUrunBilgileriD::reloadAt(qint64 urunNo, int row)
{
    // The scan below only covers rows fetched so far; the product is made current if it is among
    // them.
    if (!m_model->reload())
        prompt().error(m_model->lastError(), this);
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->product(r).UrunNo == urunNo) {
            makeCurrent(r);
            return;
        }
    }
    // When the product is gone, for example after a delete, the same position is fetched and used,
    // or the last row if the list became shorter. Example: after deleting row 7 of 20, row 7 now
    // shows the next product.
    while (row >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    makeCurrent(std::min(row, m_model->rowCount() - 1));
}

bool TformUrunBilgileriD::hasProducts() const
{
    return m_model->rowCount() > 0;
}

int TformUrunBilgileriD::currentRow() const
{
    return DBGrid1->currentIndex().row();
}

// ---- the boxes follow the current product

void TformUrunBilgileriD::dSetUrunlerAfterScroll()
{
    // With no products or no current row the boxes keep their text.
    if (!hasProducts() || currentRow() < 0)
        return;
    const Product current = m_model->product(currentRow());
    // The start of a long name shows.
    if (focusWidget() != seriNumarasi) {
        seriNumarasi->setText(current.SeriNumarasi);
        seriNumarasi->setCursorPosition(0);
    }
    if (focusWidget() != urunAdi) {
        urunAdi->setText(current.UrunAdi);
        urunAdi->setCursorPosition(0);
    }
}

// ---- searches

void TformUrunBilgileriD::seriNumarasiEnter()
{
    // A fresh search: every product, no group chosen, both boxes empty.
    seriNumarasi->clear();
    // Index 0 is the blank entry, meaning no group.
    ComboKategoriler->setCurrentIndex(0);
    urunAdi->clear();
    showListing(ProductListing{});
    // Green marks the barcode box as active.
    paintBarcodeBox(true);
}

void TformUrunBilgileriD::seriNumarasiExit()
{
    // On leaving, the box goes back to the current product's barcode, or empty if there is none,
    // and turns red.
    seriNumarasi->setText(hasProducts() && currentRow() >= 0 ? m_model->product(currentRow()).SeriNumarasi : QString());
    paintBarcodeBox(false);
}

void TformUrunBilgileriD::seriNumarasiChange(const QString& text)
{
    // Only emptying the box while some narrowing is active re-lists. Any narrowing is dropped
    // then, including a group narrowing.
    if (!text.isEmpty() || m_model->listing().narrowing == ProductListing::Narrowing::None)
        return;
    ProductListing listing = m_model->listing();
    listing.narrowing = ProductListing::Narrowing::None;
    showListing(listing);
}

void TformUrunBilgileriD::seriNumarasiKeyDown(int key)
{
    // Return on an empty box does nothing.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || seriNumarasi->text().isEmpty())
        return;
    ProductListing listing = m_model->listing();
    listing.narrowing = ProductListing::Narrowing::Barcode;
    listing.narrowedTo = seriNumarasi->text();
    showListing(listing);
    // A barcode that matches shows its products; otherwise the user is told, and the list goes
    // back to the same base without narrowing.
    if (hasProducts())
        return;
    prompt().information(BarcodeNotFound, this);
    listing.narrowing = ProductListing::Narrowing::None;
    showListing(listing);
}

void TformUrunBilgileriD::urunAdiChange(const QString& typed)
{
    // Each keystroke re-lists by name start; a barcode or group narrowing stays in force.
    ProductListing listing = m_model->listing();
    listing.base = ProductListing::Base::NameStartsWith;
    listing.nameStart = typed;
    showListing(listing);
}

void TformUrunBilgileriD::ComboKategorilerChange()
{
    // The empty entry stands for every group.
    const QString group = ComboKategoriler->currentText();
    ProductListing listing = m_model->listing();
    // Choosing the blank entry removes the narrowing; any other name narrows to that group.
    listing.narrowing = group.isEmpty() ? ProductListing::Narrowing::None : ProductListing::Narrowing::Group;
    listing.narrowedTo = group;
    showListing(listing);
}

void TformUrunBilgileriD::temizleClick()
{
    ComboKategoriler->setCurrentIndex(0);
    birimMiktari->clear();
    urunAdi->clear();
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    Edit1->clear();
    Edit2->clear();
    // Entering the barcode box lists every product; a box that has the focus already is not entered again.
    if (focusWidget() == seriNumarasi)
        seriNumarasiEnter();
    else
        seriNumarasi->setFocus(Qt::OtherFocusReason);
}

// ---- record actions

void TformUrunBilgileriD::birimMiktariClick()
{
    // Called on mouse release, so a click selects the whole quantity and the next typing replaces
    // it.
    birimMiktari->selectAll();
}

void TformUrunBilgileriD::ekleClick()
{
    const QString typed = birimMiktari->text();
    const StockAddition addition = readStockAddition(typed);
    // A refused entry is explained. An entry that yields no quantity, or a browser with no current
    // product, does nothing.
    if (!addition.refusal.isEmpty()) {
        prompt().error(addition.refusal, this);
        return;
    }
    if (!addition.quantity || !hasProducts() || currentRow() < 0)
        return;
    // The user confirms the change before anything is written.
    if (!prompt().question(ProductChangeTitle, stockAdditionQuestion(typed), this))
        return;
    const int row = currentRow();
    const qint64 urunNo = m_model->product(row).UrunNo;
    QString error;
    if (!ProductStore(m_db).addStock(urunNo, *addition.quantity, &error))
        prompt().error(error, this);
    // Reloads even after a failed write and keeps the same product current.
    reloadAt(urunNo, row);
}

void TformUrunBilgileriD::BitBtn1Click()
{
    // With nothing to delete, the focus goes to the name box.
    if (!hasProducts() || currentRow() < 0) {
        urunAdi->setFocus();
        return;
    }
    if (!prompt().question(ProductChangeTitle, QStringLiteral("Seçili Kaydı Silmek İstediğinizden Emin misiniz ?"),
                           this)) {
        return;
    }
    const int row = currentRow();
    QString error;
    if (!ProductStore(m_db).remove(m_model->product(row).UrunNo, &error))
        prompt().error(error, this);
    // The deleted product cannot be found, so the row at the same position becomes current.
    reloadAt(0, row);
    urunAdi->setFocus();
}

void TformUrunBilgileriD::BitBtn4Click()
{
    // DUZENLEDEN is set before the signal, so a receiver can read it.
    DUZENLEDEN = true;
    // With no current product the signal carries 0.
    const qint64 urunNo = hasProducts() && currentRow() >= 0 ? m_model->product(currentRow()).UrunNo : 0;
    emit editWanted(urunNo);
    // The signal is emitted before the browser closes.
    closeBrowser();
}

// ---- filter and inventory report

bool TformUrunBilgileriD::BitBtn5Click()
{
    // The group box's choice is one of the filter attributes, along with size, colour, brand and
    // model.
    ProductListing::Attributes attributes{ComboKategoriler->currentText(), ComboBox1->currentText(),
                                          ComboBox2->currentText(), Edit1->text(), Edit2->text()};
    // A filter with every attribute empty is refused.
    if (attributes.isEmpty()) {
        prompt().information(FilterNeedsAValue, this);
        return false;
    }
    ProductListing listing = m_model->listing();
    // The attributes replace the base list; any barcode or group narrowing stays.
    listing.base = ProductListing::Base::Attributes;
    listing.attributes = attributes;
    showListing(listing);
    return true;
}

void TformUrunBilgileriD::BitBtn6Click()
{
    // The filter's result is ignored: when it refuses, the report uses the listing already shown.
    BitBtn5Click();
    const ProductListing listing = m_model->listing();
    const auto read = [&](ReportWork& work, QString* error) {
        // The report reads its rows for this listing, copied at the click, and lets the report
        // work's progress stop or pause the reading.
        return inventoryReportData(m_db, listing, error, work.rowKeepGoing(), work.letGoBetween());
    };
    QString error;
    if (!ReportPreview::preview(inventoryReport(), read, QString(), this, &error))
        prompt().error(error, this);
}

// ---- labels, Excel, keyboard, close

void TformUrunBilgileriD::BitBtn2Click()
{
    const ProductStore store(m_db);
    const QString templateFile = ComboBarkod->currentIndex() >= 0 ? ComboBarkod->currentText() : QString();
    // The shop sees how many labels a selection makes before the printer starts on them.
    const auto confirmed = [this](qint64 labels) {
        // A single label prints without a question. Otherwise the count is shown in Turkish
        // grouping, for example 1234 as "1.234".
        return labels == 1 || prompt().question(QStringLiteral("%1 ürünün etiketi basılacak. Devam edilsin mi?")
                                                    .arg(QLocale(QLocale::Turkish).toString(labels)),
                                                this);
    };
    QString error;
    // A selection covering every fetched row is taken to mean the whole listing, so labels are
    // printed for the listing rather than for the fetched rows.
    if (selectsFirstRows(DBGrid1->selectionModel()->selection(), m_model->rowCount())) {
        // Every row fetched so far is selected: the whole list is, also the rows the grid has not fetched yet. They
        // are counted for the question and read under the labels' progress.
        const std::optional<qint64> count = store.listingCount(m_model->listing(), &error);
        if (!count) {
            prompt().error(error, this);
            return;
        }
        // An empty listing prints nothing and asks nothing.
        if (*count > 0 && confirmed(*count))
            runLabelPrintEach(m_db, m_model->listing(), templateFile, this);
        return;
    }
    QList<int> rows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    // Rows are sorted so the labels follow the order of the grid, not the order of the selection.
    std::sort(rows.begin(), rows.end());
    // Each label shows the product as stored now, found by its number.
    QList<Product> products;
    for (const int row : rows) {
        if (const std::optional<Product> p = store.byId(m_model->product(row).UrunNo, &error))
            products << *p;
    }
    // If reading any product failed, no label is printed at all.
    if (!error.isEmpty()) {
        prompt().error(error, this);
        return;
    }
    if (!products.isEmpty() && confirmed(products.size()))
        runLabelPrintEach(products, templateFile, this);
}

void TformUrunBilgileriD::BitBtnExcelClick()
{
    // The export covers the current listing, not the selection.
    runProductExport(m_db, m_model->listing(), this);
}

void TformUrunBilgileriD::BitBtn8Click()
{
    // The import window belongs to the browser; when it closes, the list is reloaded so imported
    // changes show.
    auto* window = new TFormExcelAktar(m_db, this);
    connectGuarded(window, &TFormExcelAktar::closed, this, [this] {
        // With no current row, row 0 is used; on an empty list the reload keeps nothing current.
        const int row = std::max(0, currentRow());
        reloadAt(hasProducts() ? m_model->product(row).UrunNo : 0, row);
    });
    window->show();
}

void TformUrunBilgileriD::BitBtn3Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

void TformUrunBilgileriD::kapatClick()
{
    closeBrowser();
}

void TformUrunBilgileriD::closeBrowser()
{
    // Inside an MDI area the frame is closed, so the frame and the browser both go; on its own,
    // the browser closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void TformUrunBilgileriD::paintBarcodeBox(bool focused)
{
    // Yellow text on green marks the active barcode box, and on red the inactive one.
    setBoxColours(seriNumarasi, QStringLiteral("QLineEdit { color: yellow; background-color: %1; }")
                                    .arg(focused ? QStringLiteral("green") : QStringLiteral("red")));
}

bool TformUrunBilgileriD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == seriNumarasi) {
        // Moving between the window's controls, not the window losing or winning the activation.
        const auto moved = [event] {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus changes from switching windows or opening popups are ignored, so coming back
            // to the window does not reset the search.
            return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        };
        if (event->type() == QEvent::FocusIn && moved())
            guarded([this] { seriNumarasiEnter(); });
        else if (event->type() == QEvent::FocusOut && moved())
            guarded([this] { seriNumarasiExit(); });
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                guarded([this, key] { seriNumarasiKeyDown(key); });
                // Return is consumed here, so the line edit does not handle it as well.
                return true;
            }
        }
    }
    if (watched == birimMiktari && event->type() == QEvent::MouseButtonRelease)
        guarded([this] { birimMiktariClick(); });
    // Every other event goes on to the default handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace karven
