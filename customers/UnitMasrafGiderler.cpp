/*
 * Enters, lists and totals expenses in a window laid out at fixed positions. FormCreate sets the
 * period pickers to the last thirty days, shows the totals and the full list, and records where
 * the list and "Kapat" stand after shiftForWideScreen; resizeEvent works from those places. A save
 * or a delete refreshes the totals and reloads the list, while clicks on the totals filter the
 * list. The period query remembers its dates in m_periodFirst and m_periodLast so every later
 * refresh recomputes that total too. Keys are handled by an event filter on the name box and the
 * grid, not by the window.
 */
#include "customers/UnitMasrafGiderler.h"

#include "catalogue/CatalogueWidgets.h"
#include "customers/logic/CustomerLists.h"
#include "customers/logic/DateRangeCheck.h"
#include "customers/logic/Expenses.h"
#include "data/ExpenseStore.h"
#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/ui/ClickLabel.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace karven {

namespace {

// Every total and filter here takes the day from this one call, which reads the clock anew each
// time.
QDate today()
{
    return QDate::currentDate();
}

// A clickable total that shows "0, 00" until refreshTotals writes it.
ClickLabel* total(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* l = new ClickLabel(parent, name, QStringLiteral("0, 00"));
    l->setGeometry(rect);
    l->setFont(pixelFont(QStringLiteral("Verdana"), 26, true));
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// Picker with a calendar popup, showing dates as day.month.year.
QDateEdit* datePicker(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setGeometry(rect);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setFont(pixelFont(QStringLiteral("Verdana"), 16));
    return picker;
}

} // namespace

TFormMasraflarGiderler::TFormMasraflarGiderler(const QSqlDatabase& db, QWidget* parent)
    : BackOfficeWindow(db, QStringLiteral("FormMasraflarGiderler"), QStringLiteral("Masraflar & Giderler"),
                       QSize(1030, 725), parent)
{
    const QFont text = pixelFont(QStringLiteral("Verdana"), 16);
    const QFont boxes = pixelFont(QStringLiteral("Verdana"), 18);
    const QFont bold = pixelFont(QStringLiteral("Verdana"), 16, true);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Masraflar ve Giderler"), QRect(300, 6, 430, 44),
                   pixelFont(QStringLiteral("Verdana"), 30, true));
    Label1->setAlignment(Qt::AlignCenter);

    // "&&" shows one "&" on group boxes and buttons.
    GroupBox1 = new QGroupBox(QStringLiteral("Masraf && Gider Ekle"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(20, 56, 480, 290);
    GroupBox1->setFont(bold);
    Label2 =
        catalogueLabel(GroupBox1, QStringLiteral("Label2"), QStringLiteral("Gider *"), QRect(16, 40, 90, 24), text);
    EdtGiderAdi = new QLineEdit(GroupBox1);
    EdtGiderAdi->setObjectName(QStringLiteral("EdtGiderAdi"));
    EdtGiderAdi->setGeometry(110, 34, 350, 36);
    Label3 = catalogueLabel(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Not "), QRect(16, 88, 90, 24), text);
    EdtGiderAciklamasi = new QLineEdit(GroupBox1);
    EdtGiderAciklamasi->setObjectName(QStringLiteral("EdtGiderAciklamasi"));
    EdtGiderAciklamasi->setGeometry(110, 82, 350, 36);
    Label4 =
        catalogueLabel(GroupBox1, QStringLiteral("Label4"), QStringLiteral("Miktar *"), QRect(16, 136, 90, 24), text);
    EdtGiderMiktari = new QLineEdit(GroupBox1);
    EdtGiderMiktari->setObjectName(QStringLiteral("EdtGiderMiktari"));
    EdtGiderMiktari->setGeometry(110, 130, 230, 36);
    // All three boxes share the font and a 255-character limit.
    for (QLineEdit* box : {EdtGiderAdi, EdtGiderAciklamasi, EdtGiderMiktari}) {
        box->setFont(boxes);
        box->setMaxLength(255);
    }
    BitBtn1 = new QPushButton(QStringLiteral("Masraf && Gideri Kaydet"), GroupBox1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(110, 188, 250, 60);
    BitBtn2 = new QPushButton(QStringLiteral("Klavye"), GroupBox1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(370, 188, 90, 60);
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setFont(bold);
        b->setAutoDefault(false);
    }

    GroupBox2 = new QGroupBox(QStringLiteral("Analiz && Detay"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(520, 56, 490, 170);
    GroupBox2->setFont(bold);
    GroupBox3 = new QGroupBox(QStringLiteral("Günlük Gider"), GroupBox2);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(14, 34, 224, 120);
    LabelGunluk = total(GroupBox3, QStringLiteral("LabelGunluk"), QRect(8, 34, 208, 70));
    GroupBox4 = new QGroupBox(QStringLiteral("Aylık Gider"), GroupBox2);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(252, 34, 224, 120);
    LabelAylik = total(GroupBox4, QStringLiteral("LabelAylik"), QRect(8, 34, 208, 70));
    Label5 = label(QStringLiteral("Label5"),
                   QStringLiteral("*Giderleri Filtrelemek  için Gider Kutucuklarda ki Sayılara Tıklayın."),
                   QRect(520, 232, 490, 22), pixelFont(QStringLiteral("Verdana"), 13));

    Label9 = label(QStringLiteral("Label9"), QStringLiteral("Başlangıç"), QRect(520, 268, 90, 24), text);
    tarih1 = datePicker(this, QStringLiteral("tarih1"), QRect(610, 262, 150, 36));
    Label10 = label(QStringLiteral("Label10"), QStringLiteral("Bitiş"), QRect(776, 268, 50, 24), text);
    tarih2 = datePicker(this, QStringLiteral("tarih2"), QRect(830, 262, 150, 36));
    BtnZamanagore =
        button(QStringLiteral("BtnZamanagore"), QStringLiteral("Zamana Göre Bak"), QRect(520, 306, 200, 44), bold);
    Label7 = label(QStringLiteral("Label7"), QStringLiteral("Zaman Aralığındaki"), QRect(730, 304, 150, 22), text);
    Label8 = label(QStringLiteral("Label8"), QStringLiteral("Toplam Gideriniz"), QRect(730, 326, 150, 22), text);
    Label6 = total(this, QStringLiteral("Label6"), QRect(884, 302, 126, 48));
    // The period total and its two captions stay hidden until a period is first queried.
    for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label8), static_cast<QWidget*>(Label6)})
        w->hide();

    m_list = new ExpenseListModel(db, this);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), QRect(20, 362, 990, 298), m_list, {70, 330, 330, 130, 110});
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Kapat"), QRect(880, 668, 130, 46), bold);

    // Esc and Ctrl+Delete are caught on these two widgets by eventFilter.
    EdtGiderAdi->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(LabelGunluk, &ClickLabel::clicked, this, [this] { LabelGunlukClick(); });
    connectGuarded(LabelAylik, &ClickLabel::clicked, this, [this] { LabelAylikClick(); });
    // A click on the period total runs the same handler as the 30-day total, listing the expenses
    // since thirty days before today.
    connectGuarded(Label6, &ClickLabel::clicked, this, [this] { LabelAylikClick(); });
    connectGuarded(BtnZamanagore, &QPushButton::clicked, this, [this] { BtnZamanagoreClick(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    FormCreate();
}

void TFormMasraflarGiderler::FormCreate()
{
    // Only the pickers are preset; m_periodFirst stays invalid, so no period total is computed
    // yet.
    tarih1->setDate(thirtyDaysBefore(today()));
    tarih2->setDate(today());
    refreshTotals();
    if (!m_list->showAll())
        reportFailure(m_list->lastErrorText());
    shiftForWideScreen({DBGrid1, GroupBox1, GroupBox2, BtnZamanagore, Button2, Label1, Label10, Label9, Label5, Label7,
                        Label8, Label6, tarih1, tarih2},
                       false);
    // The places are stored after the shift, so resizeEvent shrinks from the shifted layout; until
    // then m_closePlace is null and resizeEvent moves nothing.
    m_listPlace = DBGrid1->geometry();
    m_closePlace = Button2->geometry();
    keepTextsFitted(this);
    EdtGiderAdi->setFocus();
}

void TFormMasraflarGiderler::reportFailure(const QString& error)
{
    // Empty texts are ignored, so callers may pass an error string that stayed empty because
    // nothing failed.
    if (!error.isEmpty())
        prompt().error(error, this);
}

void TFormMasraflarGiderler::refreshTotals()
{
    QString error;
    const std::optional<ExpenseTotals> totals = expenseTotals(database(), today(), &error);
    if (!totals) {
        reportFailure(error);
        return;
    }
    LabelGunluk->setText(moneyText(totals->today));
    LabelAylik->setText(moneyText(totals->last30Days));
    // The period total is recomputed only once a period query has set m_periodFirst; its label
    // changes only on success, and a failure keeps the old number.
    if (m_periodFirst.isValid()) {
        const std::optional<Currency> period = ExpenseStore(database()).total(m_periodFirst, m_periodLast, &error);
        if (period)
            Label6->setText(moneyText(*period));
        reportFailure(error);
    }
}

void TFormMasraflarGiderler::reloadList()
{
    if (!m_list->reload())
        reportFailure(m_list->lastErrorText());
}

void TFormMasraflarGiderler::BitBtn1Click()
{
    // saveExpense gets the three raw texts and today's date; it checks them and decides the
    // message and which box should take the focus.
    const ExpenseSave save =
        saveExpense(database(), {EdtGiderAdi->text(), EdtGiderAciklamasi->text(), EdtGiderMiktari->text()}, today());
    // The message is shown whether or not the expense was saved.
    prompt().information(save.message, this);
    switch (save.field) {
    case ExpenseSave::Field::Amount:
        EdtGiderMiktari->setFocus();
        EdtGiderMiktari->selectAll();
        break;
    case ExpenseSave::Field::Name:
        EdtGiderAdi->setFocus();
        break;
    case ExpenseSave::Field::Note:
        EdtGiderAciklamasi->setFocus();
        break;
    case ExpenseSave::Field::None:
        break;
    }
    // After a refused save the typed texts stay, so only the named box needs correcting.
    if (!save.saved)
        return;
    // The boxes are emptied for the next entry before the totals and the list catch up with the
    // new row.
    Button1Click();
    refreshTotals();
    reloadList();
}

void TFormMasraflarGiderler::Button1Click()
{
    EdtGiderMiktari->clear();
    EdtGiderAdi->clear();
    EdtGiderAciklamasi->clear();
}

void TFormMasraflarGiderler::LabelGunlukClick()
{
    if (!m_list->showDay(today()))
        reportFailure(m_list->lastErrorText());
}

void TFormMasraflarGiderler::LabelAylikClick()
{
    if (!m_list->showSince(thirtyDaysBefore(today())))
        reportFailure(m_list->lastErrorText());
}

void TFormMasraflarGiderler::BtnZamanagoreClick()
{
    const DateRangeProblem problem = checkDateRange(tarih1->date(), tarih2->date(), today());
    if (!problem.ok()) {
        prompt().information(problem.message, this);
        (problem.focus == DateRangeProblem::Picker::Start ? tarih1 : tarih2)->setFocus();
        return;
    }
    // The dates are kept even if the list query fails, so refreshTotals still computes this
    // period's total.
    m_periodFirst = tarih1->date();
    m_periodLast = tarih2->date();
    if (!m_list->showPeriod(m_periodFirst, m_periodLast))
        reportFailure(m_list->lastErrorText());
    // The period total and its captions become visible from the first accepted query on.
    for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label8), static_cast<QWidget*>(Label6)})
        w->show();
    refreshTotals();
}

void TFormMasraflarGiderler::deleteSelectedExpense()
{
    // With no current row nothing is deleted and nothing is asked.
    const int row = currentRow(DBGrid1);
    if (row < 0)
        return;
    if (!prompt().okCancel(Prompt::defaultTitle(), QStringLiteral("Kayıt silinsin mi?"), this))
        return;
    QString error;
    // Even after a failed removal the totals and list are reloaded.
    if (!ExpenseStore(database()).remove(m_list->kimlik(row), &error))
        reportFailure(error);
    refreshTotals();
    reloadList();
    // The same index stays selected, or the new last row: deleting row 4 of five leaves four rows
    // and selects row 3. An emptied list gives -1.
    selectRow(DBGrid1, std::min(row, m_list->rowCount() - 1));
}

void TFormMasraflarGiderler::Button2Click()
{
    close();
}

void TFormMasraflarGiderler::resizeEvent(QResizeEvent* event)
{
    BackOfficeWindow::resizeEvent(event);
    // Before FormCreate stores the places there is nothing to move.
    if (m_closePlace.isNull())
        return;
    // Lower than its design (the low-stock banner takes the top of the screen): "Kapat" keeps its margin
    // at the bottom and the list gives up the height.
    constexpr int bottomMargin = 11;
    QRect close = m_closePlace;
    if (close.bottom() > height() - 1 - bottomMargin)
        close.moveBottom(height() - 1 - bottomMargin);
    Button2->setGeometry(close);
    QRect list = m_listPlace;
    // Example: window height 700, "Kapat" designed at 668..713 moves to bottom 688, top 643; the
    // list at 362..659 ends at min(659, 643 - 9) = 634. It never gets shorter than 60 pixels from
    // its top.
    list.setBottom(std::max(list.top() + 60, std::min(list.bottom(), close.top() - 9)));
    DBGrid1->setGeometry(list);
}

void TFormMasraflarGiderler::BitBtn2Click()
{
    startKeyboard();
}

bool TFormMasraflarGiderler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc closes the window only from the name box.
        if (watched == EdtGiderAdi && key->key() == Qt::Key_Escape) {
            guarded([this] { closeActiveChild(); });
            // Returning true keeps the key from reaching the name box or the window.
            return true;
        }
        // Any modifier combination that includes Ctrl matches, as the test uses a bitwise and.
        if (watched == DBGrid1 && key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier) {
            guarded([this] { deleteSelectedExpense(); });
            return true;
        }
    }
    return BackOfficeWindow::eventFilter(watched, event);
}

void TFormMasraflarGiderler::keyPressEvent(QKeyEvent* event)
{
    // No window-wide Esc here: only the name box closes the window.
    QWidget::keyPressEvent(event);
}

} // namespace karven
