/*
 * Builds the sale-return window and keeps its two grids in step. Picking or typing a customer
 * reloads the receipt list, moving the receipt selection reloads that receipt's lines, and the
 * first line is then selected. Both return buttons first ask the store what the return would do,
 * put that in a yes/no question, then carry it out and reload the receipts. After the reload the
 * same receipt is reselected, or the one now at its row if it has gone. m_customer decides which
 * receipts are listed, and an empty optional lists none; errors from the models or the store are
 * shown and the window carries on.
 */
#include "customers/UnitUrunSatisIptali.h"

#include "catalogue/CatalogueWidgets.h"
#include "customers/logic/CustomerLists.h"
#include "customers/logic/SaleReturns.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace karven {

namespace {

const QString Question = QStringLiteral("Satış İptali");

} // namespace

TformUrunSatisIptali::TformUrunSatisIptali(const QSqlDatabase& db, QWidget* parent)
    : BackOfficeWindow(db, QStringLiteral("formUrunSatisIptali"), QStringLiteral("Stok Satış İptali"), QSize(1034, 580),
                       parent)
{
    const QFont text = pixelFont(QStringLiteral("Verdana"), 16, true);
    const QFont buttons = pixelFont(QStringLiteral("Verdana"), 17, true);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Cari Adı :"), QRect(20, 20, 100, 24), text);
    comboMusteriAdi = new QComboBox(this);
    comboMusteriAdi->setObjectName(QStringLiteral("comboMusteriAdi"));
    comboMusteriAdi->setGeometry(120, 14, 390, 36);
    comboMusteriAdi->setFont(pixelFont(QStringLiteral("Verdana"), 18));
    comboMusteriAdi->setEditable(true);
    comboMusteriAdi->setInsertPolicy(QComboBox::NoInsert);
    comboMusteriAdi->setMaxVisibleItems(20);

    Label2 = label(QStringLiteral("Label2"), QStringLiteral("KAYITLI FİŞLER"), QRect(20, 62, 300, 24), text);
    m_receipts = new ReceiptListModel(db, true, ReceiptListModel::Order::NewestFirst, this);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), QRect(20, 88, 490, 396), m_receipts, {80, 70, 110, 120, 100});
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("FİŞ DETAY"), QRect(530, 62, 300, 24), text);
    m_lines = new SaleLineListModel(db, this);
    DBGrid2 = grid(QStringLiteral("DBGrid2"), QRect(530, 88, 484, 396), m_lines, {70, 220, 70, 110});
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Stok İade Al"), QRect(530, 500, 170, 62), buttons);
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Fişi İade Al"), QRect(710, 500, 170, 62), buttons);
    Kapat = button(QStringLiteral("Kapat"), QStringLiteral("Kapat"), QRect(890, 500, 124, 62), buttons);

    // A chosen entry carries its customer; typing names the first entry of that text.
    connectGuarded(comboMusteriAdi, &QComboBox::activated, this,
                   [this](int index) { showCustomer(comboMusteriAdi->itemData(index).toLongLong()); });
    connectGuarded(comboMusteriAdi->lineEdit(), &QLineEdit::textEdited, this, [this] { comboMusteriAdiChange(); });
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { tableSatislarAfterScroll(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Kapat, &QPushButton::clicked, this, [this] { KapatClick(); });

    // Runs after the connections are made, so selecting the first receipt during the first load
    // also loads its lines.
    FormCreate();
}

void TformUrunSatisIptali::FormCreate()
{
    // The box is filled before comboMusteriAdiChange, which reads the text this leaves showing.
    fillCustomers();
    comboMusteriAdiChange();
    shiftForWideScreen({comboMusteriAdi, DBGrid1, DBGrid2, Button1, Button2, Kapat, Label1, Label2, Label3}, true);
    keepTextsFitted(this);
}

void TformUrunSatisIptali::fillCustomers()
{
    QString error;
    const QList<ReturnCustomerEntry> entries = returnCustomerEntries(database(), &error);
    reportFailure(error);
    // Blocks the box's signals while it is rebuilt; the receipts are loaded afterwards by the
    // explicit comboMusteriAdiChange call in FormCreate.
    QSignalBlocker blocker(comboMusteriAdi);
    comboMusteriAdi->clear();
    for (const ReturnCustomerEntry& entry : entries)
        comboMusteriAdi->addItem(entry.text, entry.MusteriNo);
    // With no entries the box has no current item, its text is empty, and comboMusteriAdiChange
    // then shows customer 0.
    comboMusteriAdi->setCurrentIndex(0);
}

void TformUrunSatisIptali::reportFailure(const QString& error)
{
    if (!error.isEmpty())
        prompt().error(error, this);
}

void TformUrunSatisIptali::comboMusteriAdiChange()
{
    const QString text = comboMusteriAdi->currentText();
    // Three cases. Empty text gives customer 0, the sales without a customer. Text equal to an
    // entry gives that entry's MusteriNo. A partial text such as half a name gives nullopt, which
    // lists nothing.
    const int index = comboMusteriAdi->findText(text, Qt::MatchExactly);
    if (text.isEmpty())
        showCustomer(0);
    else if (index >= 0)
        showCustomer(comboMusteriAdi->itemData(index).toLongLong());
    else
        showCustomer(std::nullopt); // a text that names nobody shows no receipts
}

void TformUrunSatisIptali::showCustomer(std::optional<qint64> musteriNo)
{
    m_customer = musteriNo;
    // satisNo 0 never matches a receipt, so the receipt at row 0 is selected.
    reloadReceipts(0, 0);
}

void TformUrunSatisIptali::reloadReceipts(qint64 satisNo, int row)
{
    const bool ok = m_customer ? m_receipts->showCustomer(*m_customer) : m_receipts->showNone();
    if (!ok)
        reportFailure(m_receipts->lastErrorText());
    // Example: the receipt at row 3 of 4 is cancelled. rowOf finds nothing, three rows remain, and
    // min(3, 2) selects row 2. On an empty list min gives -1.
    int found = satisNo > 0 ? m_receipts->rowOf(satisNo) : -1;
    if (found < 0)
        found = std::min(row, m_receipts->rowCount() - 1);
    // With no row to select, no row-change signal comes, so the lines are cleared by calling
    // tableSatislarAfterScroll directly.
    if (found >= 0)
        selectRow(DBGrid1, found); // the lines follow
    else
        tableSatislarAfterScroll();
}

void TformUrunSatisIptali::tableSatislarAfterScroll()
{
    const int row = currentRow(DBGrid1);
    // No current receipt: the line grid is emptied rather than left showing the previous receipt.
    const bool ok = row >= 0 ? m_lines->showSale(m_receipts->satisNo(row)) : m_lines->showNone();
    if (!ok)
        reportFailure(m_lines->lastErrorText());
    // Selects the first line so Button1 has a line to act on.
    if (m_lines->rowCount() > 0)
        selectRow(DBGrid2, 0);
}

// Returns the selected line. Both a line and its receipt must be selected; the receipt's satisNo
// and row are kept so the reload can come back to it.
void TformUrunSatisIptali::Button1Click()
{
    const int line = currentRow(DBGrid2);
    const int receipt = currentRow(DBGrid1);
    if (line < 0 || receipt < 0)
        return;
    const qint64 urunSatisNo = m_lines->urunSatisNo(line);
    SaleStore store(database());
    QString error;
    // The effect is read before the question so the user sees what the return changes. If it
    // cannot be read, the grids are reloaded from the database.
    const std::optional<ReturnEffect> effect = store.lineReturnEffect(urunSatisNo, &error);
    if (!effect) {
        reportFailure(error);
        reloadReceipts(m_receipts->satisNo(receipt), receipt);
        return;
    }
    // Declining changes nothing and skips the reload.
    if (!prompt().question(Question, lineReturnQuestion(*effect), this))
        return;
    // The receipts are reloaded whether or not the return succeeded.
    if (!store.returnLine(urunSatisNo, nullptr, &error))
        reportFailure(error);
    reloadReceipts(m_receipts->satisNo(receipt), receipt);
}

void TformUrunSatisIptali::Button2Click()
{
    const int receipt = currentRow(DBGrid1);
    if (receipt < 0)
        return;
    const qint64 satisNo = m_receipts->satisNo(receipt);
    SaleStore store(database());
    QString error;
    // Same flow as Button1Click, for the whole receipt.
    const std::optional<ReturnEffect> effect = store.receiptCancelEffect(satisNo, &error);
    if (!effect) {
        reportFailure(error);
        // satisNo 0 matches nothing, so the reload keeps the selection at the same row.
        reloadReceipts(0, receipt);
        return;
    }
    if (!prompt().question(Question, receiptCancelQuestion(*effect), this))
        return;
    if (!store.cancelReceipt(satisNo, nullptr, &error))
        reportFailure(error);
    // A cancelled receipt gives way to its neighbour.
    reloadReceipts(satisNo, receipt);
}

// Bound to the Kapat button.
void TformUrunSatisIptali::KapatClick()
{
    close();
}

} // namespace karven
