/*
 * Builds the customer picker on the shared picker window from a fixed set of rectangles and names,
 * with a customer list model read through db. The keyboard label starts the on-screen keyboard and
 * the close label closes the window. The two overrides are how the picker gets its content:
 * showOpeningRows fills the grid with every customer by name, and handOver turns a chosen row into
 * customerChosen, carrying that customer's number and name.
 */
#include "catalogue/UnitCARI_LISTESI.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/logic/CatalogueLayout.h"
#include "catalogue/logic/PickerModels.h"
#include "platform/ExternalProgram.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WindowShape.h"

namespace karven {

TFormCARI_LISTESI::TFormCARI_LISTESI(const QSqlDatabase& db, QWidget* opener)
    : PickerWindow(
          {
              .objectName = QStringLiteral("FormCARI_LISTESI"),
              .windowTitle = QStringLiteral("Cari Listesi"),
              .size = QSize(923, 381),
              .heading = QStringLiteral("CARİ LİSTESİ"),
              .headingRect = QRect(30, 18, 190, 41),
              .captionName = QStringLiteral("Label8"),
              .caption = QStringLiteral("Cari Adı"),
              .captionRect = QRect(408, 9, 68, 22),
              .keyboardName = QStringLiteral("Label9"),
              .keyboardRect = QRect(312, 28, 57, 33),
              .searchName = QStringLiteral("Edit1"),
              .searchRect = QRect(368, 30, 185, 32),
              .clearRect = QRect(552, 28, 57, 33),
              .closeName = QStringLiteral("Label1"),
              .closeRect = QRect(736, 14, 153, 49),
              .gridRect = QRect(32, 64, 857, 281),
              .noteRect = QRect(32, 344, 195, 18),
          },
          new CustomerListModel(db), opener)
{
    connectGuarded(m_keyboardButton, &ClickLabel::clicked, this, [this] { Label9Click(); });
    connectGuarded(m_closeButton, &ClickLabel::clicked, this, [this] { Label1Click(); });
    lockOpener();
    FormCreate(customerListShares);
}

TFormCARI_LISTESI* TFormCARI_LISTESI::open(const QSqlDatabase& db, QWidget* opener)
{
    auto* list = new TFormCARI_LISTESI(db, opener);
    list->show();
    applyRoundedClip(list);
    return list;
}

CustomerListModel* TFormCARI_LISTESI::model() const
{
    // The cast relies on the constructor having given the picker a CustomerListModel.
    return static_cast<CustomerListModel*>(pickerModel());
}

void TFormCARI_LISTESI::Label1Click()
{
    close();
}

void TFormCARI_LISTESI::Label9Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

bool TFormCARI_LISTESI::showOpeningRows()
{
    // The result of showAllByName goes back to the picker unchanged, so the picker sees whatever
    // that read reports.
    return model()->showAllByName();
}

void TFormCARI_LISTESI::handOver(int row)
{
    // Both values are read from the same model row before the signal goes out, so a receiver gets
    // a number and name that belong together.
    emit customerChosen(model()->musteriNo(row), model()->name(row));
}

} // namespace karven
