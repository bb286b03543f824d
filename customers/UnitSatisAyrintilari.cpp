/*
 * Builds a three-level browser: a customer grid, the current customer's sales, and the lines of
 * the current sale, with that customer's total spending and debt in labels. Selection drives the
 * chain: a change of the current customer row reloads the sales and selects the first sale, and
 * that sale's row change reloads the lines. Typing in the name box narrows the customers and
 * selects the first one, which starts the same chain. When no customer is current, showNobody
 * empties both lower grids and zeroes the amounts. m_typing keeps the customer's name from being
 * written back into the box while the user's typing is being answered.
 */
#include "customers/UnitSatisAyrintilari.h"

#include "catalogue/CatalogueWidgets.h"
#include "customers/logic/CustomerLists.h"
#include "customers/logic/PastReceipt.h"
#include "data/SaleStore.h"
#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "report/BuiltinReports.h"
#include "report/ui/ReportPreview.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

namespace karven {

namespace {

// Both amount labels are set through this, so they share one format.
QString amountText(Currency amount)
{
    return moneyText(amount) + QStringLiteral(" TL");
}

} // namespace

TformSatisAyrintilari::TformSatisAyrintilari(const QSqlDatabase& db, QWidget* parent)
    : BackOfficeWindow(db, QStringLiteral("formSatisAyrintilari"), QStringLiteral("Cari Satış Ayrıntıları"),
                       QSize(976, 639), parent)
{
    const QFont text = pixelFont(QStringLiteral("Verdana"), 16);
    const QFont buttons = pixelFont(QStringLiteral("Verdana"), 15, true);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Cari Adı :"), QRect(20, 18, 90, 24), text);
    musteriAdi = edit(QStringLiteral("musteriAdi"), QRect(110, 12, 300, 36), pixelFont(QStringLiteral("Verdana"), 18));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Klavye"), QRect(420, 12, 110, 36), buttons);
    Image2 = label(QStringLiteral("Image2"), QString(), QRect(560, 6, 396, 100), text);
    Image2->setStyleSheet(QStringLiteral("background-color: #21506F; border-radius: 12px;"));
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("Seçili Cari"), QRect(570, 10, 376, 20), text);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("TOPLAM HARCAMA"), QRect(570, 30, 376, 22), text);
    lBorc = label(QStringLiteral("lBorc"), QStringLiteral("0,00 TL"), QRect(570, 54, 376, 46),
                  pixelFont(QStringLiteral("Courier New"), 30, true));
    // The three labels sit on Image2's dark panel, so they are centred and drawn in white.
    for (QLabel* l : {Label5, Label4, lBorc}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: white;"));
    }
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("TOPLAM BORÇ :"), QRect(560, 116, 150, 30),
                   pixelFont(QStringLiteral("Verdana"), 16, true));
    borc2 = label(QStringLiteral("borc2"), QStringLiteral("0,00 TL"), QRect(710, 112, 246, 36),
                  pixelFont(QStringLiteral("Verdana"), 24, true));
    borc2->setAlignment(Qt::AlignCenter);

    m_customers = new CustomerRowsModel(db,
                                        {QStringLiteral("Cari No"), QStringLiteral("Cari Adı Soyadı"),
                                         QStringLiteral("Adresi"), QStringLiteral("Telefon No")},
                                        CustomerRowsModel::Order::ByNumber, this);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), QRect(20, 58, 520, 196), m_customers, {70, 190, 150, 100});
    // The debt column is hidden here; the current customer's debt is shown in borc2 instead.
    DBGrid1->setColumnHidden(CustomerRowsModel::debtColumn, true);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Satışlar :"), QRect(20, 262, 200, 22), text);
    m_sales = new ReceiptListModel(db, false, ReceiptListModel::Order::OldestFirst, this);
    DBGrid2 = grid(QStringLiteral("DBGrid2"), QRect(20, 286, 460, 276), m_sales, {80, 120, 130, 110});
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Satışa Ait Ürünler :"), QRect(500, 262, 260, 22), text);
    m_lines = new SaleLineListModel(db, this);
    DBGrid3 = grid(QStringLiteral("DBGrid3"), QRect(500, 286, 456, 276), m_lines, {70, 200, 70, 100});
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Geriye Dönük\nSeçili Fişi\nYazdır"),
                     QRect(500, 570, 200, 64), buttons);
    Kapat = button(QStringLiteral("Kapat"), QStringLiteral("Kapat"), QRect(846, 570, 110, 64), buttons);

    connectGuarded(musteriAdi, &QLineEdit::textEdited, this, [this] { musteriAdiChange(); });
    // currentRowChanged fires for keyboard moves and for selectRow calls made by code as well as
    // for clicks, so each of these reloads the dependent grids.
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { dSetMusterilerAfterScroll(); });
    connectGuarded(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { tableSatislarAfterScroll(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(Kapat, &QPushButton::clicked, this, [this] { KapatClick(); });

    FormCreate();
}

void TformSatisAyrintilari::FormCreate()
{
    // A failed load is reported, and the row count below still decides what is shown.
    if (!m_customers->showAll())
        reportFailure(m_customers->lastErrorText());
    // Selecting row 0 fires currentRowChanged, which fills the sales, lines and figures; with no
    // customers nothing would fire, so showNobody clears them directly.
    if (m_customers->rowCount() > 0)
        selectRow(DBGrid1, 0);
    else
        showNobody();
    shiftForWideScreen({DBGrid1, DBGrid2, DBGrid3, borc2, Kapat, Label1, Label2, Label3, Label4, Label5, Label6, lBorc,
                        musteriAdi, Image2, BitBtn2, BitBtn1},
                       true);
    keepTextsFitted(this);
}

// An empty text counts as success, so callers can pass the error text of each step without
// checking it first.
void TformSatisAyrintilari::reportFailure(const QString& error)
{
    if (!error.isEmpty())
        prompt().error(error, this);
}

void TformSatisAyrintilari::showNobody()
{
    // Nobody chosen: no sales at all, not those of walk-in customers.
    m_sales->showNone();
    m_lines->showNone();
    lBorc->setText(amountText(Currency()));
    borc2->setText(amountText(Currency()));
}

// Reloads the sales for the current customer's number, then the name box, spending and debt; with
// no current row it shows nobody.
void TformSatisAyrintilari::dSetMusterilerAfterScroll()
{
    const int row = currentRow(DBGrid1);
    if (row < 0) {
        showNobody();
        return;
    }
    const qint64 musteriNo = m_customers->musteriNo(row);
    if (!m_sales->showCustomer(musteriNo))
        reportFailure(m_sales->lastErrorText());
    // Selecting the first sale runs tableSatislarAfterScroll for its lines; with no sales no row
    // change would fire, so the lines are cleared here.
    if (m_sales->rowCount() > 0)
        selectRow(DBGrid2, 0); // the lines follow
    else
        m_lines->showNone();
    // The name is written only when the user is neither typing nor in the box, so choosing in the
    // grid fills the box while a search being typed is left alone.
    if (!m_typing && !musteriAdi->hasFocus())
        musteriAdi->setText(m_customers->name(row));
    QString error;
    // Spending is read from SaleStore for the customer number, not summed from the loaded sales
    // rows, while the debt comes from the customer row.
    const Currency spending = SaleStore(database()).spendingOf(musteriNo, &error);
    reportFailure(error);
    lBorc->setText(amountText(spending));
    borc2->setText(amountText(m_customers->debt(row)));
}

void TformSatisAyrintilari::musteriAdiChange()
{
    // The name of the customer found is not written over what is being typed.
    const QScopedValueRollback<bool> typing(m_typing, true);
    // m_typing stays true until this function returns, covering the selectRow below and the
    // row-changed handler it triggers at once; the rollback restores false even if a step throws.
    if (!m_customers->showNamesStartingWith(musteriAdi->text()))
        reportFailure(m_customers->lastErrorText());
    if (m_customers->rowCount() > 0) {
        selectRow(DBGrid1, 0); // the sales, lines and figures follow
    } else {
        showNobody();
    }
}

void TformSatisAyrintilari::tableSatislarAfterScroll()
{
    const int row = currentRow(DBGrid2);
    // A row of -1 clears the lines; a failure of either branch is reported with the lines model's
    // error text.
    const bool ok = row >= 0 ? m_lines->showSale(m_sales->satisNo(row)) : m_lines->showNone();
    if (!ok)
        reportFailure(m_lines->lastErrorText());
}

void TformSatisAyrintilari::BitBtn2Click()
{
    const int row = currentRow(DBGrid2);
    if (row < 0) {
        prompt().information(QStringLiteral("Lütfen Önce Yazdırılacak Satışı Seçin."), this);
        return;
    }
    // The || stops at the first failing step, so error holds the text of the step that failed,
    // either reading the receipt of the current sale or previewing it.
    ReportData data;
    QString error;
    // Printing from the preview goes to the default printer without a dialog.
    if (!pastReceiptData(database(), m_sales->satisNo(row), &data, &error) ||
        !ReportPreview::preview(pastReceiptReport(), data, QString(), this, &error)) {
        prompt().error(error, this);
    }
}

void TformSatisAyrintilari::BitBtn1Click()
{
    startKeyboard();
}

void TformSatisAyrintilari::KapatClick()
{
    close();
}

} // namespace karven
