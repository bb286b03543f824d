/*
 * The product picker is a PickerWindow set up from a layout description, with a ProductListModel
 * as its list. The constructor wires the keyboard and close labels and fits the grid's columns.
 * open() then shows the window, applies the mode and clips the window's shape. The base class
 * calls showOpeningRows() for the first rows and handOver() for a chosen row; handOver() turns the
 * row into its UrunNo.
 */
#include "catalogue/UnitURUN_LISTESI.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/logic/CatalogueLayout.h"
#include "catalogue/logic/PickerModels.h"
#include "platform/ExternalProgram.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WindowShape.h"

#include <QLabel>

namespace karven {

// Each control gets an object name and a design rectangle here; the model built below becomes the
// picker model that model() casts back.
TFormURUN_LISTESI::TFormURUN_LISTESI(const QSqlDatabase& db, QWidget* opener)
    : PickerWindow(
          {
              .objectName = QStringLiteral("FormURUN_LISTESI"),
              .windowTitle = QStringLiteral("Ürün/Stok Listesi"),
              .size = QSize(823, 380),
              .heading = QStringLiteral("ÜRÜN/STOK LİSTESİ"),
              .headingRect = QRect(30, 26, 293, 41),
              .captionName = QStringLiteral("Label1"),
              .caption = QStringLiteral("Ürün Adı"),
              .captionRect = QRect(448, 14, 73, 22),
              .keyboardName = QStringLiteral("Label2"),
              .keyboardRect = QRect(336, 20, 57, 49),
              .searchName = QStringLiteral("urunAdi"),
              .searchRect = QRect(392, 33, 185, 32),
              .clearRect = QRect(576, 20, 57, 49),
              .closeName = QStringLiteral("Label8"),
              .closeRect = QRect(640, 18, 161, 52),
              .gridRect = QRect(32, 72, 769, 281),
              .noteRect = QRect(32, 352, 195, 18),
          },
          new ProductListModel(db), opener)
{
    // This list's caption overlaps the top edge of the search box and is drawn over it.
    m_caption->raise();
    connectGuarded(m_keyboardButton, &ClickLabel::clicked, this, [this] { Label2Click(); });
    connectGuarded(m_closeButton, &ClickLabel::clicked, this, [this] { BitBtn1Click(); });
    // Runs the picker's shared setup with this list's column shares; keepBarcodesWhole below then
    // adjusts those columns.
    FormCreate(productListShares);
    // Barcode, Stok Adı, Miktar, Grup Adı, Satış Fiyatı: the names give the room a long barcode takes.
    keepBarcodesWhole(DBGrid1, 0, {1, 3});
}

TFormURUN_LISTESI* TFormURUN_LISTESI::open(const QSqlDatabase& db, Mode mode, QWidget* opener)
{
    auto* list = new TFormURUN_LISTESI(db, opener);
    list->show();
    // The mode is applied after show(), so in Sale and CatalogueEdit mode the opener is locked
    // only once the list is on screen.
    list->setMode(mode);
    applyRoundedClip(list);
    return list;
}

void TFormURUN_LISTESI::setMode(Mode mode)
{
    m_mode = mode;
    // None and Button leave the opener as it is; in Button mode the sale screen stays usable.
    if (mode == Mode::Sale || mode == Mode::CatalogueEdit)
        lockOpener();
}

ProductListModel* TFormURUN_LISTESI::model() const
{
    // The cast holds because the constructor always passes a ProductListModel as the picker model.
    return static_cast<ProductListModel*>(pickerModel());
}

void TFormURUN_LISTESI::BitBtn1Click()
{
    close();
}

void TFormURUN_LISTESI::Label2Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

bool TFormURUN_LISTESI::showOpeningRows()
{
    // The list opens on every product; a failure from the model is passed on as false.
    return model()->showAll();
}

void TFormURUN_LISTESI::handOver(int row)
{
    // The row is turned into the product's UrunNo, so the opener never depends on the row order of
    // this list.
    emit productChosen(model()->urunNo(row));
}

} // namespace karven
