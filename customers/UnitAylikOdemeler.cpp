/*
 * Window listing customers with their debt and taking debt payments. Typing in the name box
 * filters the list to matching names and selects the first. A change of current row writes that
 * customer's name and debt into the displays, and m_typing keeps the name box from being
 * overwritten while the user types. The payment box shows the remaining debt as it changes and
 * accepts only keys that amountKeyAccepted() allows. The payment and delete buttons check,
 * confirm, write through the logic layer and reload the list, reselecting a customer by number.
 * The payments window opened from here is closed with this one.
 */
#include "customers/UnitAylikOdemeler.h"

#include "catalogue/CatalogueWidgets.h"
#include "customers/UnitYapilmisOdemeler.h"
#include "customers/logic/CustomerLists.h"
#include "customers/logic/DebtPayments.h"
#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"

#include <QCloseEvent>
#include <QDate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

namespace karven {

namespace {

// Shown by both the payment and the "Yapılmış Ödemeler" buttons when no row is current.
const QString NobodySelected = QStringLiteral("Lütfen Önce Listeden Bir Müşteri Seçin.");

} // namespace

TformAylikOdemeler::TformAylikOdemeler(const QSqlDatabase& db, QWidget* parent)
    : BackOfficeWindow(db, QStringLiteral("formAylikOdemeler"), QStringLiteral("Cari Liste ve Borç"), QSize(950, 675),
                       parent)
{
    const QFont text = pixelFont(QStringLiteral("Verdana"), 16);
    const QFont box = pixelFont(QStringLiteral("Verdana"), 18);
    const QFont buttons = pixelFont(QStringLiteral("Verdana"), 16, true);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Cari Adı :"), QRect(30, 22, 100, 24), text);
    musteriAdi = edit(QStringLiteral("musteriAdi"), QRect(130, 16, 330, 36), box);
    temizle = button(QStringLiteral("temizle"), QStringLiteral("Temizle"), QRect(470, 16, 120, 36), buttons);
    // An empty label used as a rounded dark panel. It is made before Label3, Label4 and lBorc, so
    // those later siblings are drawn over it.
    Image2 = label(QStringLiteral("Image2"), QString(), QRect(610, 8, 310, 112), text);
    Image2->setStyleSheet(QStringLiteral("background-color: #21506F; border-radius: 12px;"));
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Seçili Cari"), QRect(620, 14, 290, 22), text);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("TOPLAM BORÇ:"), QRect(620, 38, 290, 22), text);
    lBorc = label(QStringLiteral("lBorc"), moneyText(Currency()), QRect(620, 62, 290, 50),
                  pixelFont(QStringLiteral("Courier New"), 34, true));
    for (QLabel* l : {Label3, Label4, lBorc}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: white;"));
    }

    m_list =
        new CustomerRowsModel(db,
                              {QStringLiteral("Müşteri No"), QStringLiteral("Adı Soyadı"), QStringLiteral("Adresi"),
                               QStringLiteral("Telefon No"), QStringLiteral("ToplamBorc")},
                              CustomerRowsModel::Order::ByName, this);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), QRect(30, 130, 890, 356), m_list, {90, 250, 280, 130, 140});

    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Yapılan Ödeme :"), QRect(30, 510, 150, 26), text);
    yapilanOdeme =
        edit(QStringLiteral("yapilanOdeme"), QRect(180, 500, 230, 44), pixelFont(QStringLiteral("Verdana"), 26));
    lKalanBorc = label(QStringLiteral("lKalanBorc"), QString(), QRect(420, 500, 240, 44),
                       pixelFont(QStringLiteral("Courier New"), 26, true));
    // Hidden until the payment box gives a remaining amount.
    lKalanBorc->hide();
    satisiGerceklestir = button(QStringLiteral("satisiGerceklestir"), QStringLiteral("Ödemeyi\nGerçekleştir"),
                                QRect(30, 566, 170, 80), buttons);
    odemeler =
        button(QStringLiteral("odemeler"), QStringLiteral("Yapılmış\nÖdemeler"), QRect(210, 566, 150, 80), buttons);
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Müşteriyi\nSil"), QRect(370, 566, 150, 80), buttons);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Klavye"), QRect(530, 566, 130, 80), buttons);
    kapat = button(QStringLiteral("kapat"), QStringLiteral("Kapat"), QRect(670, 566, 130, 80), buttons);

    // Keys typed in the payment box go through eventFilter() first.
    yapilanOdeme->installEventFilter(this);
    // textEdited fires only on user edits, so the setText() calls in this window do not start a
    // new search.
    connectGuarded(musteriAdi, &QLineEdit::textEdited, this, [this] { musteriAdiChange(); });
    // textChanged also fires on clear() and setText(), so clearing the box updates the
    // remaining-debt label too.
    connectGuarded(yapilanOdeme, &QLineEdit::textChanged, this, [this] { yapilanOdemeChange(); });
    // The selection model exists only after grid() has set the model, so this connection must come
    // after the grid is made.
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { dSetMusterilerAfterScroll(); });
    connectGuarded(satisiGerceklestir, &QPushButton::clicked, this, [this] { satisiGerceklestirClick(); });
    connectGuarded(temizle, &QPushButton::clicked, this, [this] { temizleClick(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(odemeler, &QPushButton::clicked, this, [this] { odemelerClick(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(kapat, &QPushButton::clicked, this, [this] { kapatClick(); });

    // Runs after all connections, so selecting the first row already fills the name and debt
    // displays.
    FormCreate();
}

TformYapilmisOdemeler* TformAylikOdemeler::paymentsWindow() const
{
    return m_payments;
}

void TformAylikOdemeler::FormCreate()
{
    // The list opens as a search for nothing leaves it: every customer in name order.
    if (!m_list->showAll())
        prompt().error(m_list->lastErrorText(), this);
    selectFirst();
    shiftForWideScreen({DBGrid1, BitBtn1, kapat, Label1, Label2, Label3, Label4, lBorc, lKalanBorc, musteriAdi,
                        odemeler, satisiGerceklestir, temizle, yapilanOdeme, Image2, BitBtn2},
                       false);
    keepTextsFitted(this);
}

void TformAylikOdemeler::reloadList(qint64 musteriNo)
{
    // A failed reload with an empty error text is not treated as an error; selection continues.
    if (!m_list->reload() && !m_list->lastErrorText().isEmpty()) {
        prompt().error(m_list->lastErrorText(), this);
        return;
    }
    // Reselects the given customer by number, since its row index may change after a reload. Zero,
    // a negative number or a customer no longer listed falls back to the first row.
    const int row = musteriNo > 0 ? m_list->rowOf(musteriNo) : -1;
    if (row >= 0)
        selectRow(DBGrid1, row);
    else
        selectFirst();
}

void TformAylikOdemeler::selectFirst()
{
    // With no rows, selectRow(-1) clears the selection.
    selectRow(DBGrid1, m_list->rowCount() > 0 ? 0 : -1);
    // A list without rows leaves the displays as they were, as a move to no row selects nobody.
}

int TformAylikOdemeler::selectedRow() const
{
    return currentRow(DBGrid1);
}

void TformAylikOdemeler::dSetMusterilerAfterScroll()
{
    const int row = selectedRow();
    // With no current row, the name and both debt displays keep their texts.
    if (row < 0)
        return;
    if (!m_typing && !musteriAdi->hasFocus())
        musteriAdi->setText(m_list->name(row));
    const QString debt = moneyText(m_list->debt(row));
    lBorc->setText(debt);
    // The remaining-debt label resets to the full debt, even while hidden, until an amount is
    // typed.
    lKalanBorc->setText(debt);
}

void TformAylikOdemeler::musteriAdiChange()
{
    // The name of the customer found is not written over what is being typed.
    const QScopedValueRollback<bool> typing(m_typing, true);
    if (!m_list->showNamesStartingWith(musteriAdi->text())) {
        prompt().error(m_list->lastErrorText(), this);
        return;
    }
    selectFirst();
}

void TformAylikOdemeler::yapilanOdemeChange()
{
    const int row = selectedRow();
    const std::optional<Currency> left =
        row >= 0 ? remainingDebt(m_list->debt(row), yapilanOdeme->text()) : std::nullopt;
    lKalanBorc->setVisible(left.has_value());
    if (left)
        lKalanBorc->setText(moneyText(*left));
}

void TformAylikOdemeler::satisiGerceklestirClick()
{
    const int row = selectedRow();
    if (row < 0) {
        prompt().information(NobodySelected, this);
        musteriAdi->setFocus();
        return;
    }
    // The amount is checked against the current customer's debt before anything is asked or
    // written.
    const PaymentCheck check = checkPayment(yapilanOdeme->text(), m_list->debt(row));
    if (!check.ok) {
        prompt().information(check.message, this);
        yapilanOdeme->setFocus();
        return;
    }
    // The number is read before the write and reload, because the reload may change what the row
    // index points to.
    const qint64 musteriNo = m_list->musteriNo(row);
    if (!prompt().okCancel(QStringLiteral("Borç Ödeme"), paymentQuestion(m_list->name(row), yapilanOdeme->text()),
                           this)) {
        return;
    }
    const QString failure = takeDebtPayment(database(), musteriNo, check.amount, QDate::currentDate());
    // The list is reloaded even when the write fails, so the debt shown matches what is stored.
    reloadList(musteriNo);
    if (!failure.isEmpty()) {
        prompt().information(failure, this);
        yapilanOdeme->setFocus();
        return;
    }
    // After a successful payment both boxes are cleared and the customer's figures are shown
    // again.
    temizleClick();
}

void TformAylikOdemeler::temizleClick()
{
    // Clearing the payment box hides or resets the remaining-debt label through textChanged.
    musteriAdi->clear();
    yapilanOdeme->clear();
    musteriAdi->setFocus();
    const int row = selectedRow();
    // The name written back while the box has the focus: the selection step leaves a focused box alone.
    if (row >= 0) {
        // setText() is not a user edit, so it does not filter the list.
        musteriAdi->setText(m_list->name(row));
        dSetMusterilerAfterScroll();
    }
}

void TformAylikOdemeler::BitBtn1Click()
{
    const int row = selectedRow();
    if (row >= 0) {
        // Refused according to the debt, before any question is asked.
        const QString refusal = customerRemovalRefusal(m_list->debt(row));
        if (!refusal.isEmpty()) {
            prompt().information(refusal, this);
            return;
        }
        if (!prompt().question(QStringLiteral("Cari Listesi"),
                               QStringLiteral("Seçili Kaydı Silmek İstediğinizden Emin misiniz ?"), this)) {
            return;
        }
        const QString failure = removeCustomer(database(), m_list->musteriNo(row));
        if (!failure.isEmpty())
            prompt().information(failure, this);
        // After a removal the next row is reselected, or the previous one for the last row. A
        // failed removal reselects the same customer.
        const qint64 neighbour = m_list->musteriNo(row + 1 < m_list->rowCount() ? row + 1 : row - 1);
        reloadList(failure.isEmpty() ? neighbour : m_list->musteriNo(row));
    }
    // The name box gets the focus whether or not a row was current.
    musteriAdi->setFocus();
}

void TformAylikOdemeler::odemelerClick()
{
    const int row = selectedRow();
    if (row < 0) {
        prompt().information(NobodySelected, this);
        return;
    }
    // The payments window opens for the current customer. Its close request makes this window
    // close the MDI area's active child.
    m_payments = TformYapilmisOdemeler::open(database(), m_list->musteriNo(row), m_list->name(row), this);
    connect(m_payments, &TformYapilmisOdemeler::debtWindowCloseWanted, this, [this] { closeActiveChild(); });
}

void TformAylikOdemeler::BitBtn2Click()
{
    startKeyboard();
}

void TformAylikOdemeler::kapatClick()
{
    close();
}

bool TformAylikOdemeler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == yapilanOdeme && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only printable characters are checked, so Backspace, Delete and the arrow keys always
        // reach the box. Returning true drops a refused character.
        if (!key->text().isEmpty() && key->text().front().isPrint())
            return !amountKeyAccepted(yapilanOdeme->text(), key->text().front());
    }
    return BackOfficeWindow::eventFilter(watched, event);
}

void TformAylikOdemeler::closeEvent(QCloseEvent* event)
{
    // The payments window closes with this one.
    if (m_payments)
        m_payments->close();
    BackOfficeWindow::closeEvent(event);
}

} // namespace karven
