/*
 * Builds the customer card window at fixed positions, wires its buttons, search box and grid to
 * handlers, and fills the customer list on creation. The entry fields and m_correcting work as one
 * state: zero means the next save adds a new customer, while a positive customer number, set by a
 * double-click on the grid, means the save corrects that customer. TemizleClick returns both to
 * the new state, and the save button's caption follows the state. After a successful save the list
 * model is reloaded and the fields cleared. Failures of the list model are shown through
 * showListError with the model's last error text.
 */
#include "customers/UnitMusteriKayit.h"

#include "catalogue/CatalogueWidgets.h"
#include "customers/logic/CustomerCard.h"
#include "customers/logic/CustomerLists.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>

namespace karven {

namespace {

// Caption of the save button while m_correcting is zero; SaveCorrection replaces it while a
// customer loaded from the grid is being corrected, and TemizleClick sets it back.
const QString SaveNew = QStringLiteral("Kaydet");
const QString SaveCorrection = QStringLiteral("Güncelle");

} // namespace

TformMusteriKayit::TformMusteriKayit(const QSqlDatabase& db, QWidget* parent)
    : BackOfficeWindow(db, QStringLiteral("formMusteriKayit"), QStringLiteral("Müşteri / Cari Ekle - Listele"),
                       QSize(1020, 694), parent)
{
    const QFont text = pixelFont(QStringLiteral("Verdana"), 16);
    const QFont box = pixelFont(QStringLiteral("Verdana"), 18);
    const QFont buttons = pixelFont(QStringLiteral("Verdana"), 16, true);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Yeni Müşteri Ekle"), QRect(40, 10, 520, 48),
                   pixelFont(QStringLiteral("Verdana"), 32));
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Cari Adı :"), QRect(40, 74, 115, 24), text);
    adiSoyadi = edit(QStringLiteral("adiSoyadi"), QRect(160, 68, 420, 34), box);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("Adres :"), QRect(40, 116, 115, 24), text);
    faturaAdresi = edit(QStringLiteral("faturaAdresi"), QRect(160, 110, 420, 34), box);
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("Telefon No :"), QRect(40, 158, 115, 24), text);
    telefonNo = edit(QStringLiteral("telefonNo"), QRect(160, 152, 260, 34), box);
    kaydet = button(QStringLiteral("kaydet"), SaveNew, QRect(600, 68, 150, 52), buttons);
    Temizle = button(QStringLiteral("Temizle"), QStringLiteral("Temizle"), QRect(600, 132, 150, 52), buttons);
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Klavye"), QRect(770, 68, 130, 52), buttons);
    Kapat = button(QStringLiteral("Kapat"), QStringLiteral("Kapat"), QRect(770, 132, 130, 52), buttons);
    Label8 = label(QStringLiteral("Label8"), QStringLiteral("Cari Adı :"), QRect(40, 212, 115, 24), text);
    musteriAdi = edit(QStringLiteral("musteriAdi"), QRect(160, 206, 300, 34), box);
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Yenile"), QRect(470, 206, 110, 34), buttons);

    // The five headers match the five column widths given to the grid below; the same model object
    // is what listModel returns.
    m_list = new CustomerRowsModel(db,
                                   {QStringLiteral("Cari No"), QStringLiteral("Adı Soyadı"), QStringLiteral("Adresi"),
                                    QStringLiteral("Telefon Numarasi"), QStringLiteral("Toplam Borc")},
                                   CustomerRowsModel::Order::ByName, this);
    // The widths 70+250+330+140+150 add up to 940, the width given to the grid.
    DBGrid1 = grid(QStringLiteral("DBGrid1"), QRect(40, 250, 940, 394), m_list, {70, 250, 330, 140, 150});
    Label9 = label(QStringLiteral("Label9"), QStringLiteral("NOT: Düzenlemek için Müşteriye çift tılayın"),
                   QRect(40, 652, 520, 22), text);

    // The telephone takes digits only, typed or pasted.
    telefonNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), telefonNo));
    // These limits bound what can be typed or set, so saveCustomerCard gets at most 50, 255 and 30
    // characters.
    adiSoyadi->setMaxLength(50);
    faturaAdresi->setMaxLength(255);
    telefonNo->setMaxLength(30);
    // The window watches the search box's events so that eventFilter can select its text on focus.
    musteriAdi->installEventFilter(this);

    connectGuarded(kaydet, &QPushButton::clicked, this, [this] { kaydetClick(); });
    connectGuarded(Temizle, &QPushButton::clicked, this, [this] { TemizleClick(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Kapat, &QPushButton::clicked, this, [this] { KapatClick(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Only the user's typing searches; the program's own changes of the box do not.
    connectGuarded(musteriAdi, &QLineEdit::textEdited, this, [this] { musteriAdiChange(); });
    // The lambda ignores the index the signal passes, so a double-click acts on the grid's current
    // row.
    connectGuarded(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    // Runs last because it uses the widgets and the model built above.
    FormCreate();
}

void TformMusteriKayit::FormCreate()
{
    // A failed first load is reported, but the window still opens.
    if (!m_list->showAll())
        showListError();
    shiftForWideScreen({adiSoyadi, faturaAdresi, Kapat, kaydet, Label1, Label2, Label5, Label6, telefonNo, Temizle,
                        DBGrid1, musteriAdi, Label8, Button1, Label9, Button2},
                       false);
    keepTextsFitted(this);
    adiSoyadi->setFocus();
}

void TformMusteriKayit::showListError()
{
    prompt().error(m_list->lastErrorText(), this);
}

// Passes the three field texts and m_correcting to saveCustomerCard, which decides between adding
// (zero) and correcting; its message is shown whether or not the save worked.
void TformMusteriKayit::kaydetClick()
{
    const CustomerCardSave save =
        saveCustomerCard(database(), {adiSoyadi->text(), faturaAdresi->text(), telefonNo->text()}, m_correcting);
    prompt().information(save.message, this);
    // On failure, focus moves to the field the result names; Field::None leaves focus where it is,
    // and the fields keep their text and the correction state.
    if (!save.saved) {
        switch (save.field) {
        case CustomerCardSave::Field::Name:
            adiSoyadi->setFocus();
            break;
        case CustomerCardSave::Field::Address:
            faturaAdresi->setFocus();
            break;
        case CustomerCardSave::Field::Phone:
            telefonNo->setFocus();
            break;
        case CustomerCardSave::Field::None:
            break;
        }
        return;
    }
    // Reloading before clearing lets the grid show the new or corrected customer; a failed reload
    // is reported, but the form is still cleared.
    if (!m_list->reload())
        showListError();
    // Clearing also ends any correction, so the next save adds a new customer.
    TemizleClick();
}

void TformMusteriKayit::TemizleClick()
{
    // Zero marks that no customer is being corrected.
    m_correcting = 0;
    kaydet->setText(SaveNew);
    adiSoyadi->clear();
    faturaAdresi->clear();
    telefonNo->clear();
    adiSoyadi->setFocus();
}

void TformMusteriKayit::DBGrid1DblClick()
{
    const int row = currentRow(DBGrid1);
    // An empty list has nobody to correct.
    if (row < 0 || m_list->musteriNo(row) <= 0)
        return;
    // The name comes from the model's name accessor; the address and phone come from the named
    // columns of the same row.
    adiSoyadi->setText(m_list->name(row));
    faturaAdresi->setText(m_list->valueAt(row, QStringLiteral("FaturaAdresi")).toString());
    telefonNo->setText(m_list->valueAt(row, QStringLiteral("TelefonNumarasi")).toString());
    // Set after the fields are filled. A double-click on another row switches to that customer and
    // drops any unsaved edits.
    m_correcting = m_list->musteriNo(row);
    kaydet->setText(SaveCorrection);
}

// Runs on each edit by the user and narrows the list to names starting with the box's text.
void TformMusteriKayit::musteriAdiChange()
{
    if (!m_list->showNamesStartingWith(musteriAdi->text()))
        showListError();
}

void TformMusteriKayit::Button1Click()
{
    // clear() does not emit textEdited, so musteriAdiChange does not run before the full list is
    // loaded.
    musteriAdi->clear();
    if (!m_list->showAll())
        showListError();
}

void TformMusteriKayit::KapatClick()
{
    close();
}

void TformMusteriKayit::Button2Click()
{
    startKeyboard();
}

bool TformMusteriKayit::eventFilter(QObject* watched, QEvent* event)
{
    // The whole search text is selected when the box gets the focus, after the click has placed the cursor.
    if (watched == musteriAdi && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, musteriAdi, [box = musteriAdi] { box->selectAll(); });
    // Each event, FocusIn included, is passed on to the base class, so nothing is swallowed here;
    // the deferred selectAll belongs to the box, so it is dropped if the box is destroyed first.
    return BackOfficeWindow::eventFilter(watched, event);
}

} // namespace karven
