/*
 * A product entry window: fields are filled for a new product, or an existing product is loaded by
 * Enter on its barcode, by the name or barcode search box, or from the product list, and kaydet
 * then stores it through saveProduct as an insert or an update. loadProduct sets m_updating, the
 * kaydet caption and the hidden values (m_loadedUrunNo, KategoriNo, UrunAciklamasi, ureticiNo,
 * sonKullanmaTarihi), and form() sends them back with the visible inputs; TemizleClick resets all
 * of them together. barkodSorgulandi stops Enter from looking up the same barcode twice, and any
 * edit of the barcode text clears it. The group, size and colour boxes are read again when their
 * editor windows close, and closing emits a signal chosen by DUZENLEDENGELDI.
 */
#include "catalogue/UnitUrunKayit.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/LabelRun.h"
#include "catalogue/UnitBedenler.h"
#include "catalogue/UnitKategoriBilgileriD.h"
#include "catalogue/UnitRenkler.h"
#include "catalogue/UnitURUN_LISTESI.h"
#include "catalogue/logic/BarcodeCounter.h"
#include "catalogue/logic/CatalogueLayout.h"
#include "data/CatalogueListStore.h"
#include "data/CatalogueStore.h"
#include "platform/ColourText.h"
#include "platform/ExternalProgram.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/TurkishText.h"
#include "platform/ui/BoxColours.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "report/ReportTemplateFile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace karven {

namespace {

// kaydet shows SaveUpdate exactly while m_updating is true: loadProduct sets both, and
// TemizleClick resets both to the new-product state.
const QString SaveNew = QStringLiteral("KAYDET");
const QString SaveUpdate = QStringLiteral("GÜNCELLE");
constexpr quint32 PanelColour = 0xC56F21;
constexpr quint32 Red = 0x0000FF;

QFont arial(int pixelSize, bool bold = false)
{
    return pixelFont(QStringLiteral("Arial"), pixelSize, bold);
}

QFont sansSerif(int pixelSize)
{
    return pixelFont(QStringLiteral("MS Sans Serif"), pixelSize);
}

QLineEdit* edit(QWidget* parent, const QString& name, const QRect& rect, const QFont& font)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(font);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QRect& rect, const QFont& font,
                    const QString& hint = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(rect);
    b->setFont(font);
    b->setToolTip(hint);
    // With auto-default off, a button that takes the focus does not become the default button, so
    // Enter is left to the boxes and the event filter.
    b->setAutoDefault(false);
    QPalette palette = b->palette();
    palette.setColor(QPalette::ButtonText, toQColor(0xFF000000u | 29)); // menu highlight
    b->setPalette(palette);
    return b;
}

QComboBox* dropDown(QWidget* parent, const QString& name, const QRect& rect, const QFont& font)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(font);
    // Not editable, so only listed entries can be chosen; form() and chosen() take currentIndex()
    // >= 0 to mean the user or selectEntry picked one.
    box->setEditable(false);
    box->setMaxVisibleItems(20);
    return box;
}

// Selects the first entry equal to text, letter case not regarded; no such entry: none. Selecting from code
// runs no change handler (those follow the user's choice only).
void selectEntry(QComboBox* box, const QString& text)
{
    const QString wanted = turkishFold(text);
    for (int i = 0; i < box->count(); ++i) {
        if (turkishFold(box->itemText(i)) == wanted) {
            box->setCurrentIndex(i);
            return;
        }
    }
    // Index -1 clears the box, so chosen() then returns an empty string rather than the entry that
    // was selected before.
    box->setCurrentIndex(-1);
}

void refill(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
    // A non-editable QComboBox selects its first item when items are added to it while empty;
    // resetting to -1 means a refilled list has nothing chosen, so any earlier pick in that box is
    // dropped.
    box->setCurrentIndex(-1);
}

QString chosen(const QComboBox* box)
{
    // Empty string when nothing is selected, so form() can tell "no choice" apart by groupChosen.
    return box->currentIndex() >= 0 ? box->currentText() : QString();
}

} // namespace

TFormUrunKayit::TFormUrunKayit(const QSqlDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("FormUrunKayit"));
    setWindowTitle(QStringLiteral("Stok Ekle ve İade"));
    // The window frees itself when it closes; handlers are connected with this as context through
    // connectGuarded, so they are not called once it is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1135, 679);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(0xFF000000u | 28));
    setPalette(palette);
    setFont(arial(17));

    const QFont panelFont = arial(16, true);
    const QFont label = arial(17);
    // Search box read by the two search panels; Enter in it runs the barcode search (see
    // eventFilter).
    sEdit1 = edit(this, QStringLiteral("sEdit1"), QRect(192, 26, 289, 56), arial(44));
    Label426 = panelButton(this, QStringLiteral("sPanel0"), QStringLiteral("Label426"),
                           QStringLiteral("STOK ADI\r\nARA"), QRect(485, 23, 120, 61), PanelColour, panelFont);
    Label21 = panelButton(this, QStringLiteral("sPanel5"), QStringLiteral("Label21"), QStringLiteral("BARKOD\r\nARA"),
                          QRect(608, 23, 120, 61), PanelColour, panelFont);
    Label22 = panelButton(this, QStringLiteral("sPanel6"), QStringLiteral("Label22"), QStringLiteral("ÇIKIŞ"),
                          QRect(730, 23, 120, 61), Red, panelFont);
    // Gabriola is narrow; where it is missing a narrow face stands in, and the heading may take two lines.
    QFont headingFont = pixelFont(QStringLiteral("Gabriola"), 11);
    // The families are tried in this order, so the first one installed is used.
    headingFont.setFamilies({QStringLiteral("Gabriola"), QStringLiteral("Liberation Sans Narrow"),
                             QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    Label17 = catalogueLabel(this, QStringLiteral("Label17"), QStringLiteral("BARKOD OLUŞTUR"), QRect(578, 95, 70, 20),
                             headingFont);
    Label17->setAlignment(Qt::AlignCenter);
    Label17->setWordWrap(true);
    Label1 = catalogueLabel(this, QStringLiteral("Label1"), QStringLiteral("BARKOD*"), QRect(192, 119, 75, 19), label);
    seriNumarasi = edit(this, QStringLiteral("seriNumarasi"), QRect(288, 104, 289, 42), sansSerif(31));
    BitBtn2 = button(this, QStringLiteral("BitBtn2"), QStringLiteral("7"), QRect(576, 110, 37, 37), arial(16, true),
                     QStringLiteral("Terazili Barkod Oluşturucu"));
    BitBtn3 = button(this, QStringLiteral("BitBtn3"), QStringLiteral("8"), QRect(612, 110, 37, 37), arial(16, true),
                     QStringLiteral("Normal Barkod Oluşturucu"));
    Label18 =
        catalogueLabel(this, QStringLiteral("Label18"), QStringLiteral("NOT: Seçili olan ürünün barkodu basılır."),
                       QRect(656, 112, 187, 13), sansSerif(11));
    ComboBarkod = dropDown(this, QStringLiteral("ComboBarkod"), QRect(656, 128, 193, 23), label);
    BitBtn4 =
        button(this, QStringLiteral("BitBtn4"), QStringLiteral("BARKOD BAS"), QRect(656, 159, 193, 50), arial(20));
    Label3 =
        catalogueLabel(this, QStringLiteral("Label3"), QStringLiteral("Stok Adı* :"), QRect(200, 170, 78, 19), label);
    urunAdi = edit(this, QStringLiteral("urunAdi"), QRect(288, 160, 353, 42), sansSerif(31));
    Label5 = catalogueLabel(this, QStringLiteral("Label5"), QStringLiteral("Grup* :"), QRect(208, 226, 53, 19), label);
    ComboKategoriler = dropDown(this, QStringLiteral("ComboKategoriler"), QRect(288, 216, 273, 36), arial(25));
    BitBtn1 = button(this, QStringLiteral("BitBtn1"), QStringLiteral("GRUP EKLE\r\nLİSTELE"), QRect(560, 216, 81, 37),
                     arial(13, true), QStringLiteral("Grup Ekle"));
    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("KLAVYE"), QRect(656, 216, 193, 57), arial(20));
    Label8 = catalogueLabel(this, QStringLiteral("Label8"), QStringLiteral("Stoktaki Miktarı* :"),
                            QRect(152, 276, 128, 19), label);
    stoktakiBirimMiktari = edit(this, QStringLiteral("stoktakiBirimMiktari"), QRect(288, 262, 353, 42), sansSerif(31));
    BitBtn5 = button(this, QStringLiteral("BitBtn5"), QStringLiteral("LİSTEDEN\r\nÜRÜN ÇEK"), QRect(656, 280, 193, 65),
                     arial(20));
    Label9 = catalogueLabel(this, QStringLiteral("Label9"), QStringLiteral("Birim Alış Fiyatı* :"),
                            QRect(152, 334, 132, 19), label);
    birimAlisFiyati = edit(this, QStringLiteral("birimAlisFiyati"), QRect(288, 316, 353, 42), sansSerif(31));
    kaydet = button(this, QStringLiteral("kaydet"), SaveNew, QRect(656, 352, 193, 87), arial(23));
    Label10 = catalogueLabel(this, QStringLiteral("Label10"), QStringLiteral("Birim Satış Fiyatı* :"),
                             QRect(140, 382, 143, 19), label);
    birimSatisFiyati = edit(this, QStringLiteral("birimSatisFiyati"), QRect(288, 370, 353, 42), sansSerif(31));
    Label12 = catalogueLabel(this, QStringLiteral("Label12"), QStringLiteral("Birim Satış Fiyatı2* :"),
                             QRect(132, 430, 152, 19), label);
    Label13 = catalogueLabel(this, QStringLiteral("Label13"), QStringLiteral("(Fiyat Modu)"), QRect(188, 446, 66, 15),
                             arial(12));
    Edit1 = edit(this, QStringLiteral("Edit1"), QRect(288, 424, 353, 42), sansSerif(31));
    Temizle = button(this, QStringLiteral("Temizle"), QStringLiteral("TEMİZLE\r\n(YENİ)"), QRect(656, 448, 193, 73),
                     arial(19));
    Label14 = catalogueLabel(this, QStringLiteral("Label14"), QStringLiteral("Asgari Limit :"), QRect(192, 484, 96, 19),
                             label);
    Label15 = catalogueLabel(this, QStringLiteral("Label15"), QStringLiteral("(Uyarı için)"), QRect(220, 502, 58, 15),
                             arial(12));
    Edit2 = edit(this, QStringLiteral("Edit2"), QRect(288, 478, 353, 42), sansSerif(31));
    Label2 = catalogueLabel(this, QStringLiteral("Label2"), QStringLiteral("Beden :"), QRect(344, 526, 57, 19), label);
    Label16 = catalogueLabel(this, QStringLiteral("Label16"), QStringLiteral("Renk :"), QRect(522, 526, 47, 19), label);
    Label16->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboBox1 = dropDown(this, QStringLiteral("ComboBox1"), QRect(288, 544, 169, 36), arial(25));
    ComboBox2 = dropDown(this, QStringLiteral("ComboBox2"), QRect(464, 544, 177, 36), arial(25));
    BitBtn6 = button(this, QStringLiteral("BitBtn6"), QStringLiteral("BEDEN EKLE\r\nLİSTELE"), QRect(656, 528, 193, 57),
                     arial(16), QStringLiteral("Beden Ekle"));
    BitBtn7 = button(this, QStringLiteral("BitBtn7"), QStringLiteral("RENK EKLE\r\nLİSTELE"), QRect(656, 592, 193, 57),
                     arial(16), QStringLiteral("Renk Ekle"));
    Label20 = catalogueLabel(this, QStringLiteral("Label20"), QStringLiteral("Marka"), QRect(344, 590, 45, 19), label);
    Label19 = catalogueLabel(this, QStringLiteral("Label19"), QStringLiteral("Model"), QRect(522, 590, 43, 19), label);
    Label19->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit3 = edit(this, QStringLiteral("Edit3"), QRect(288, 606, 169, 42), sansSerif(31));
    Edit4 = edit(this, QStringLiteral("Edit4"), QRect(464, 606, 177, 42), sansSerif(31));

    const QList<QWidget*> tabOrder = {seriNumarasi,
                                      urunAdi,
                                      ComboKategoriler,
                                      stoktakiBirimMiktari,
                                      birimAlisFiyati,
                                      birimSatisFiyati,
                                      BitBtn3,
                                      BitBtn2,
                                      Edit1,
                                      BitBtn1,
                                      Edit2,
                                      BitBtn4,
                                      ComboBarkod,
                                      BitBtn5,
                                      sEdit1,
                                      ComboBox1,
                                      BitBtn6,
                                      ComboBox2,
                                      BitBtn7,
                                      Edit3,
                                      Edit4,
                                      Temizle,
                                      kaydet,
                                      Button1};
    // Links each widget to the one before it, starting at the second; the 24 widgets give 23
    // setTabOrder calls in list order.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // Any change of the barcode text, including setText from code, clears the flag, so the next
    // Enter looks the barcode up again.
    connectGuarded(seriNumarasi, &QLineEdit::textChanged, this, [this] { barkodSorgulandi = false; });
    // activated fires only on a user's choice, not on setCurrentIndex, so KategoriNo follows the
    // group box only through this handler or an explicit call such as in BitBtn2Click.
    connectGuarded(ComboKategoriler, &QComboBox::activated, this, [this] { ComboKategorilerChange(); });
    connectGuarded(kaydet, &QPushButton::clicked, this, [this] { kaydetClick(); });
    connectGuarded(Temizle, &QPushButton::clicked, this, [this] { TemizleClick(); });
    connectGuarded(Label426, &ClickLabel::clicked, this, [this] { Label426Click(); });
    connectGuarded(Label21, &ClickLabel::clicked, this, [this] { Label21Click(); });
    connectGuarded(Label22, &ClickLabel::clicked, this, [this] { Button3Click(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connectGuarded(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // Filtered boxes: seriNumarasi for its focus colour and Enter, sEdit1 for Enter, and the two
    // amount boxes for key checking.
    for (QWidget* w : {static_cast<QWidget*>(seriNumarasi), static_cast<QWidget*>(sEdit1),
                       static_cast<QWidget*>(stoktakiBirimMiktari), static_cast<QWidget*>(Edit2)}) {
        w->installEventFilter(this);
    }
    paintBarcodeBox(true);

    // Runs after every child exists, because it moves all direct children and fills the boxes.
    FormCreate();
}

void TFormUrunKayit::FormCreate()
{
    fillLists(true, true, true);
    barkodSorgulandi = false;

    const QPoint offset = stockEntryOffset(ScreenMetrics::primaryScreenSize().width());
    // A null offset leaves the layout as built.
    if (!offset.isNull()) {
        // Only direct children are moved; widgets inside them move with their parents.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() + offset);
    }

    // Label templates are found in the process's current directory; none is chosen until the user
    // picks one, and TemizleClick leaves the choice as it is.
    ComboBarkod->addItems(reportTemplateFiles(QDir::current()));
    ComboBarkod->setCurrentIndex(-1);
    keepTextsFitted(this);
    fitAsFigure(seriNumarasi);
}

void TFormUrunKayit::fillLists(bool groups, bool sizes, bool colours)
{
    // Only the lists asked for are read, in the order sizes, colours, groups; one error message is
    // shown after all of them, and each refilled box loses its current selection.
    CatalogueStore store(m_db);
    QString error;
    if (sizes)
        refill(ComboBox1, store.sizeNames(&error));
    if (colours)
        refill(ComboBox2, store.colourNames(&error));
    if (groups)
        refill(ComboKategoriler, store.groupNames(&error));
    if (!error.isEmpty())
        prompt().error(error, this);
}

void TFormUrunKayit::rebuildGroupList()
{
    fillLists(true, false, false);
}

void TFormUrunKayit::rebuildSizeList()
{
    fillLists(false, true, false);
}

void TFormUrunKayit::rebuildColourList()
{
    fillLists(false, false, true);
}

// Collects the visible inputs together with the values kept from the last loaded product (number,
// group number, description, maker, expiry), which have no box of their own; after TemizleClick
// those hidden values are empty.
ProductForm TFormUrunKayit::form() const
{
    ProductForm f;
    f.seriNumarasi = seriNumarasi->text();
    f.urunAdi = urunAdi->text();
    f.groupChosen = ComboKategoriler->currentIndex() >= 0;
    f.group = chosen(ComboKategoriler);
    f.stoktakiBirimMiktari = stoktakiBirimMiktari->text();
    f.birimAlisFiyati = birimAlisFiyati->text();
    f.birimSatisFiyati = birimSatisFiyati->text();
    f.secondPrice = Edit1->text();
    f.limit = Edit2->text();
    f.marka = Edit3->text();
    f.model = Edit4->text();
    f.beden = chosen(ComboBox1);
    f.renk = chosen(ComboBox2);
    f.urunNo = m_loadedUrunNo;
    f.KategoriNo = KategoriNo;
    f.UrunAciklamasi = UrunAciklamasi;
    f.ureticiNo = ureticiNo;
    f.sonKullanmaTarihi = sonKullanmaTarihi;
    return f;
}

void TFormUrunKayit::seriNumarasiKeyDown(int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter on an empty barcode only moves on to the name box.
    if (enter && seriNumarasi->text().isEmpty()) {
        urunAdi->setFocus();
        return;
    }
    // Once a barcode text has been looked up, further Enters do nothing until the text changes.
    if (!enter || barkodSorgulandi)
        return;
    QString error;
    const std::optional<Product> product = ProductStore(m_db).byBarcode(seriNumarasi->text(), &error);
    // On a failed read the flag stays false, so the next Enter tries again.
    if (!error.isEmpty()) {
        prompt().error(error, this);
        return;
    }
    // Set before the not-found case too: an unknown barcode is taken as a new product and focus
    // goes to the name.
    barkodSorgulandi = true;
    if (!product) {
        urunAdi->setFocus();
        return;
    }
    // The lists are read anew before loading, so that selectEntry in loadProduct matches against
    // the stored entries.
    if (DUZENLEDENGELDI)
        fillLists(true, true, true);
    loadProduct(*product);
}

// Fills every box except the barcode, which callers set themselves, and switches kaydet to update
// mode; a group, size or colour not in its box leaves that box cleared.
void TFormUrunKayit::loadProduct(const Product& product)
{
    const ProductForm f = formFromProduct(product);
    urunAdi->setText(f.urunAdi);
    UrunAciklamasi = f.UrunAciklamasi;
    KategoriNo = f.KategoriNo;
    selectEntry(ComboKategoriler, f.group);
    ureticiNo = f.ureticiNo;
    sonKullanmaTarihi = f.sonKullanmaTarihi;
    stoktakiBirimMiktari->setText(f.stoktakiBirimMiktari);
    birimAlisFiyati->setText(f.birimAlisFiyati);
    birimSatisFiyati->setText(f.birimSatisFiyati);
    Edit1->setText(f.secondPrice);
    m_loadedUrunNo = f.urunNo;
    Edit2->setText(f.limit);
    selectEntry(ComboBox1, f.beden);
    selectEntry(ComboBox2, f.renk);
    Edit3->setText(f.marka);
    Edit4->setText(f.model);
    m_updating = true;
    kaydet->setText(SaveUpdate);
}

void TFormUrunKayit::loadForEdit(qint64 urunNo)
{
    QString error;
    const std::optional<Product> product = ProductStore(m_db).existing(urunNo, &error);
    // The store's message is shown as information, and the window keeps what it had.
    if (!product) {
        prompt().information(error, this);
        return;
    }
    // Writing the barcode counts as a change of it: a later Enter looks it up anew.
    seriNumarasi->setText(product->SeriNumarasi);
    loadProduct(*product);
}

void TFormUrunKayit::ComboKategorilerChange()
{
    QString error;
    // Nothing chosen or an unknown name gives no number, and KategoriNo is then emptied even when
    // an error was also shown.
    const std::optional<int> number = CatalogueStore(m_db).groupNumberByName(chosen(ComboKategoriler), &error);
    if (!error.isEmpty())
        prompt().error(error, this);
    KategoriNo = number ? QString::number(*number) : QString();
}

// Puts the cursor on the field saveProduct named as wrong; the barcode's text is also selected so
// typing replaces it.
void TFormUrunKayit::focusField(ProductField field)
{
    switch (field) {
    case ProductField::Barcode:
        seriNumarasi->setFocus();
        seriNumarasi->selectAll();
        break;
    case ProductField::Name:
        urunAdi->setFocus();
        break;
    case ProductField::PurchasePrice:
        birimAlisFiyati->setFocus();
        break;
    case ProductField::SalePrice:
        birimSatisFiyati->setFocus();
        break;
    case ProductField::Group:
        ComboKategoriler->setFocus();
        break;
    case ProductField::Stock:
        stoktakiBirimMiktari->setFocus();
        break;
    case ProductField::SecondPrice:
        Edit1->setFocus();
        break;
    case ProductField::Limit:
        Edit2->setFocus();
        break;
    case ProductField::ExpiryDate: // hidden, takes no focus
    case ProductField::None:
        break;
    }
}

void TFormUrunKayit::kaydetClick()
{
    // m_updating picks insert or update; today's date is passed on to saveProduct.
    const SaveOutcome outcome = saveProduct(m_db, form(), m_updating, QDate::currentDate());
    // The outcome message is shown whether the save worked or not.
    prompt().information(outcome.message, this);
    if (!outcome.saved) {
        // On failure the inputs stay as typed and only the focus moves.
        focusField(outcome.field);
        return;
    }
    // After a save the window is cleared for the next product.
    TemizleClick();
}

// Returns the window to the new-product state; the barcode box gets the focus and is emptied, and
// the flag is cleared after the clear so the next Enter looks up.
void TFormUrunKayit::TemizleClick()
{
    m_updating = false;
    kaydet->setText(SaveNew);
    m_loadedUrunNo.clear();
    urunAdi->clear();
    Edit1->clear();
    UrunAciklamasi.clear();
    KategoriNo.clear();
    ComboKategoriler->setCurrentIndex(-1);
    ureticiNo.clear();
    sonKullanmaTarihi.clear();
    stoktakiBirimMiktari->clear();
    birimAlisFiyati->clear();
    birimSatisFiyati->clear();
    seriNumarasi->setFocus();
    seriNumarasi->clear();
    barkodSorgulandi = false;
    Edit2->clear();
    sEdit1->clear();
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    Edit3->clear();
    Edit4->clear();
}

void TFormUrunKayit::Label426Click()
{
    // Name search from the left panel.
    searchBy(true);
}

void TFormUrunKayit::Label21Click()
{
    // Barcode search; Enter in sEdit1 also ends here.
    searchBy(false);
}

// Tries an exact match first, then a search for the text contained in names or barcodes, capped at
// two hits: one hit is loaded, none or two gets a message. For example "ELMA" with no exact name
// but one name containing it loads that product.
void TFormUrunKayit::searchBy(bool byName)
{
    const QString text = sEdit1->text();
    if (text.isEmpty()) {
        prompt().information(QStringLiteral("LÜTFEN ARAMAK İÇİN ÖNCE BİR ŞEYLER YAZIN."), this);
        return;
    }
    const ProductStore products(m_db);
    QString error;
    // An exact name or barcode wins over the names or barcodes that merely contain the text.
    std::optional<Product> found = byName ? products.byName(text, &error) : products.byBarcode(text, &error);
    if (!found && error.isEmpty()) {
        const QList<qint64> matches = CatalogueStore(m_db).findProducts(
            byName ? CatalogueStore::ProductColumn::Name : CatalogueStore::ProductColumn::Barcode, text, 2, &error);
        if (matches.size() == 1)
            found = products.byId(matches.first(), &error);
        else if (error.isEmpty() && matches.isEmpty())
            prompt().information(QStringLiteral("Bu Şekilde Kaydedilmiş Ürün Bulunamadı."), this);
        else if (error.isEmpty())
            prompt().information(QStringLiteral("Bu Şekilde Kaydedilmiş birden falza Ürün bulundu.\r\n Lütfen daha "
                                                "belirleyici şekilde tekrar arayınız.."),
                                 this);
    }
    // Any error from the three reads is shown once here.
    if (!error.isEmpty())
        prompt().error(error, this);
    if (found) {
        seriNumarasi->setText(found->SeriNumarasi);
        // Set after setText, whose textChanged has just cleared it, so Enter on the loaded barcode
        // does not look it up again.
        barkodSorgulandi = true;
        if (DUZENLEDENGELDI)
            fillLists(true, true, true);
        loadProduct(*found);
    }
    // The search text is cleared in every case, found or not.
    sEdit1->clear();
}

void TFormUrunKayit::Button3Click()
{
    // Inside the MDI area the frame is closed, which closes this window with it; standing alone,
    // the window closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void TFormUrunKayit::BitBtn1Click()
{
    auto* editor = TformKategoriBilgileriD::open(m_db, TformKategoriBilgileriD::Opener::StockEntry, this);
    // When the group editor closes, only the group box is read again, and its current choice is
    // cleared.
    connectGuarded(editor, &CatalogueListWindow::closed, this, [this] { rebuildGroupList(); });
}

void TFormUrunKayit::BitBtn6Click()
{
    // Same as for groups, for the size box.
    connectGuarded(TFormBedenler::open(m_db, this), &CatalogueListWindow::closed, this, [this] { rebuildSizeList(); });
}

void TFormUrunKayit::BitBtn7Click()
{
    // Same as for groups, for the colour box.
    connectGuarded(TFormRenkler::open(m_db, this), &CatalogueListWindow::closed, this, [this] { rebuildColourList(); });
}

void TFormUrunKayit::BitBtn5Click()
{
    TFormURUN_LISTESI* list = TFormURUN_LISTESI::open(m_db, TFormURUN_LISTESI::Mode::CatalogueEdit, this);
    // A product picked in the list is loaded into this window through loadForEdit.
    connectGuarded(list, &TFormURUN_LISTESI::productChosen, this, [this](qint64 urunNo) { loadForEdit(urunNo); });
}

void TFormUrunKayit::Button1Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

void TFormUrunKayit::BitBtn3Click()
{
    // Only writes the new barcode into the box; the text change clears barkodSorgulandi, so Enter
    // would then look the barcode up.
    const GeneratedBarcode generated = generateBarcode(BarcodeCounter::Normal, m_db);
    if (!generated.error.isEmpty()) {
        prompt().error(generated.error, this);
        return;
    }
    seriNumarasi->setText(generated.barcode);
}

void TFormUrunKayit::BitBtn2Click()
{
    // A weighed-goods barcode needs the group of that name to exist; selecting it from code is
    // what decides whether it does.
    selectEntry(ComboKategoriler, WeighedGoodsGroup);
    if (ComboKategoriler->currentIndex() < 0) {
        prompt().information(QStringLiteral("Lütfen Önce \"%1\" Adında bir Grup Oluşturunuz.").arg(WeighedGoodsGroup),
                             this);
        return;
    }
    // Called by hand because selectEntry fires no activated signal, and KategoriNo would otherwise
    // keep the previous group's number.
    ComboKategorilerChange();
    const GeneratedBarcode generated = generateBarcode(BarcodeCounter::Weighed, m_db);
    if (!generated.error.isEmpty()) {
        prompt().error(generated.error, this);
        return;
    }
    seriNumarasi->setText(generated.barcode);
}

void TFormUrunKayit::BitBtn4Click()
{
    // Only a loaded product has a stored record to print from.
    if (!m_updating) {
        prompt().information(QStringLiteral("Lütfen Önce Bir Ürün verisini çekin."), this);
        return;
    }
    // The label shows the product as stored, not the window's unsaved inputs.
    QString error;
    // A non-numeric product number gives 0 from toLongLong.
    const std::optional<Product> product = ProductStore(m_db).existing(m_loadedUrunNo.toLongLong(), &error);
    if (!product) {
        prompt().information(error, this);
        return;
    }
    runLabelPrint({*product}, chosen(ComboBarkod), this);
}

void TFormUrunKayit::paintBarcodeBox(bool focused)
{
    // Yellow text on green while the box has the focus, on red otherwise.
    setBoxColours(seriNumarasi, QStringLiteral("QLineEdit { color: yellow; background-color: %1; }")
                                    .arg(focused ? QStringLiteral("green") : QStringLiteral("red")));
}

bool TFormUrunKayit::eventFilter(QObject* watched, QEvent* event)
{
    // Focus events are only watched here; they still fall through to the base filter below.
    if (watched == seriNumarasi) {
        if (event->type() == QEvent::FocusIn)
            paintBarcodeBox(true);
        else if (event->type() == QEvent::FocusOut)
            paintBarcodeBox(false);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == seriNumarasi && enter) {
        guarded([this, key] { seriNumarasiKeyDown(key->key()); });
        // Enter is consumed, so the line edit does not also act on it.
        return true;
    }
    if (watched == sEdit1 && enter) {
        guarded([this] { Label21Click(); });
        return true;
    }
    // Only printable characters are checked; Backspace, Delete and the arrows pass untouched.
    if ((watched == stoktakiBirimMiktari || watched == Edit2) && !key->text().isEmpty() &&
        key->text().front().isPrint()) {
        const auto* box = static_cast<QLineEdit*>(watched);
        // The check sees the text before the key is added; returning true drops the key.
        return !amountKeyAccepted(box->text(), key->text().front());
    }
    return QWidget::eventFilter(watched, event);
}

void TFormUrunKayit::keyPressEvent(QKeyEvent* event)
{
    // Any key but Esc keeps its normal handling.
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Esc closes the main window's active child, which is this window while it has the focus.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    // Without an MDI area or active child, the window closes itself.
    if (area && area->activeSubWindow())
        area->activeSubWindow()->close();
    else
        Button3Click();
}

void TFormUrunKayit::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base handler, and the close is never refused, so one of the two
    // signals is emitted each time this handler runs.
    guarded([this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TFormUrunKayit::FormClose()
{
    // Opened from the browser's edit path: ask for the product browser back; otherwise ask for the
    // home tiles.
    if (DUZENLEDENGELDI)
        emit productBrowserWanted();
    else
        emit homeTilesWanted();
}

} // namespace karven
