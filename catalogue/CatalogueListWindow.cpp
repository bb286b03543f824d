/*
 * A tool window that lists one catalogue list from the database, filters it by the typed name, and
 * adds, updates or deletes one entry. The constructor lays out fixed-geometry controls through
 * build, attaches a CatalogueListModel to the grid, wires each control through connectGuarded and
 * runs a first search. The grid's current row drives the search box text and the entry that a
 * double click loads into the group box. Whether a save inserts or updates is kept only in the
 * save button's caption together with GrupNoGizli, so both must change together. Saves and deletes
 * reload the model and reset the selection; closing releases the opener lock, if one was taken,
 * and emits closed.
 */
#include "catalogue/CatalogueListWindow.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/logic/CatalogueListEditing.h"
#include "catalogue/logic/CatalogueListModel.h"
#include "platform/ColourText.h"
#include "platform/ExternalProgram.h"
#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

namespace karven {

namespace {

// These captions double as state: kaydetClick compares the button's text with Update to choose
// between updating and inserting.
const QString Insert = QStringLiteral("Kaydet");
const QString Update = QStringLiteral("Güncelle");
constexpr int Margin = 16;
constexpr int ButtonHeight = 34;

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(rect);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* box(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(rect);
    return edit;
}

} // namespace

// After build and the model, the first search runs; a failure is shown to the user but the window
// still opens.
CatalogueListWindow::CatalogueListWindow(const QSqlDatabase& db, CatalogueList list, QSize size, QWidget* opener)
    // Not a child of the opener: a disabled parent would disable the editor with it.
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint), m_db(db),
      m_list(list), m_opener(opener)
{
    const CatalogueListTexts& texts = catalogueListTexts(list);
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The window has no parent, so without this it would outlive its opener.
    if (opener)
        connect(opener, &QObject::destroyed, this, &QObject::deleteLater);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(0xFF000000u | 15)); // clBtnFace
    setPalette(palette);
    setFont(pixelFont(QStringLiteral("Arial"), 13));
    build(size);

    m_model = new CatalogueListModel(db, list, this);
    DBGrid1->setModel(m_model);
    // The Groups list has three columns, the other list two; widths go to columns 0, 1, 2 in
    // order.
    const QList<int> widths = list == CatalogueList::Groups ? QList<int>{70, 320, 90} : QList<int>{70, 266};
    for (int column = 0; column < widths.size(); ++column)
        DBGrid1->setColumnWidth(column, widths.at(column));
    fitHeaderTitles(DBGrid1->horizontalHeader());

    connectGuarded(musteriAdi, &QLineEdit::textEdited, this, [this](const QString& text) { musteriAdiChange(text); });
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { dSetMusterilerAfterScroll(); });
    connectGuarded(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connectGuarded(temizle, &QPushButton::clicked, this, [this] { temizleClick(); });
    connectGuarded(kaydet, &QPushButton::clicked, this, [this] { kaydetClick(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(sil, &QPushButton::clicked, this, [this] { silClick(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(kapat, &QPushButton::clicked, this, [this] { kapatClick(); });
    // Esc anywhere in the window closes it, whichever control has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connectGuarded(escape, &QShortcut::activated, this, [this] { kapatClick(); });
    // The filter selects the search text on focus-in (see eventFilter).
    musteriAdi->installEventFilter(this);

    if (!m_model->search(QString()))
        showLoadError();
    selectFirstRow();
    const QSize screen = ScreenMetrics::primaryScreenSize();
    // An empty size means no primary screen was reported, and the window keeps its default place.
    // With a 1920×1080 screen and a 600×500 window it moves to (660, 290).
    if (!screen.isEmpty())
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    // First in the tab order: it takes the focus with the first name selected.
    musteriAdi->setFocus();
    musteriAdi->selectAll();
    keepTextsFitted(this);
}

// Laid out from the bottom up: buttons 12 px above the bottom edge, the group box 10 px above
// them, the hint 24 px above the box, and the grid filling from y 52 to 4 px above the hint. With
// h 500 for Groups: buttonsTop 454, boxTop 348, hintTop 324, grid height 268.
void CatalogueListWindow::build(QSize size)
{
    const CatalogueListTexts& texts = catalogueListTexts(m_list);
    const bool groups = m_list == CatalogueList::Groups;
    setFixedSize(size);
    const int w = size.width();
    const int h = size.height();
    const int clearWidth = 110;

    Label1 = catalogueLabel(this, QStringLiteral("Label1"), texts.nameLabel, QRect(Margin, 18, 84, 20), font());
    const int searchLeft = Margin + 88;
    // The width leaves room for the clear button and an 8 px gap: with w 600 it is 600 − 16 − 110
    // − 8 − 104 = 362.
    musteriAdi =
        box(this, QStringLiteral("musteriAdi"), QRect(searchLeft, 14, w - Margin - clearWidth - 8 - searchLeft, 28));
    temizle = button(this, QStringLiteral("temizle"), QStringLiteral("Temizle"),
                     QRect(w - Margin - clearWidth, 13, clearWidth, 30));

    const int buttonsTop = h - 12 - ButtonHeight;
    const int boxHeight = groups ? 96 : 80;
    const int boxTop = buttonsTop - 10 - boxHeight;
    const int hintTop = boxTop - 24;
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(Margin, 52, w - 2 * Margin, hintTop - 4 - 52);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setItemDelegate(new FittingItemDelegate(DBGrid1));
    QFont titles = font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    Label5 =
        catalogueLabel(this, QStringLiteral("Label5"), texts.hint, QRect(Margin, hintTop, w - 2 * Margin, 18), font());

    GroupBox1 = new QGroupBox(texts.groupBox, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(Margin, boxTop, w - 2 * Margin, boxHeight);
    const int boxWidth = GroupBox1->width();
    const int labelWidth = groups ? 124 : 84;
    const int fieldLeft = 12 + labelWidth + 4;
    const int buttonLeft = boxWidth - 12 - 100;
    Label2 =
        catalogueLabel(GroupBox1, QStringLiteral("Label2"), texts.nameLabel, QRect(12, 30, labelWidth, 20), font());
    kategoriAdi = box(GroupBox1, QStringLiteral("kategoriAdi"), QRect(fieldLeft, 26, buttonLeft - 12 - fieldLeft, 28));
    // The VAT field and its labels exist only for Groups; the other methods test kategoriKDVorani
    // for null to know whether the list has one.
    if (groups) {
        Label3 = catalogueLabel(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Grup KDV Oranı :"),
                                QRect(12, 64, labelWidth, 20), font());
        kategoriKDVorani = box(GroupBox1, QStringLiteral("kategoriKDVorani"), QRect(fieldLeft, 60, 80, 28));
        Label4 = catalogueLabel(GroupBox1, QStringLiteral("Label4"), QStringLiteral("%"),
                                QRect(fieldLeft + 86, 64, 16, 20), font());
    }
    const int buttonHeight = groups ? 30 : 26;
    kaydet =
        button(GroupBox1, QStringLiteral("kaydet"), Insert, QRect(buttonLeft, groups ? 20 : 18, 100, buttonHeight));
    Button1 = button(GroupBox1, QStringLiteral("Button1"), QStringLiteral("Temizle"),
                     QRect(buttonLeft, groups ? 56 : 48, 100, buttonHeight));

    sil = button(this, QStringLiteral("sil"), QStringLiteral("Sil"), QRect(Margin, buttonsTop, 120, ButtonHeight));
    sil->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Button2 = button(this, QStringLiteral("Button2"), QStringLiteral("Klavye"),
                     QRect(Margin + 130, buttonsTop, 120, ButtonHeight));
    kapat = button(this, QStringLiteral("kapat"), QStringLiteral("Kapat"),
                   QRect(w - Margin - 120, buttonsTop, 120, ButtonHeight));

    // Each control is chained after the one before it; the VAT field joins the chain only when it
    // was built.
    QList<QWidget*> order{musteriAdi, temizle, DBGrid1, kategoriAdi};
    if (kategoriKDVorani)
        order << kategoriKDVorani;
    order << kaydet << Button1 << sil << Button2 << kapat;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void CatalogueListWindow::lockOpener()
{
    // A lock is taken once; later calls do nothing while m_lock is set.
    if (m_opener && !m_lock)
        m_lock = OpenerLock::lock(m_opener, this);
}

void CatalogueListWindow::showLoadError()
{
    prompt().error(m_model->lastError(), this);
}

const CatalogueEntry* CatalogueListWindow::currentEntry() const
{
    // Callers test the result for null before using it.
    return m_model->entry(DBGrid1->currentIndex().row());
}

void CatalogueListWindow::selectFirstRow()
{
    // Column 1 of the first row becomes current; the search box is then synced even when no row
    // was selected.
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 1));
    dSetMusterilerAfterScroll();
}

void CatalogueListWindow::musteriAdiChange(const QString& typed)
{
    // Each edit reruns the search and moves to the first row; the focus is in the search box, so
    // dSetMusterilerAfterScroll leaves the typed text alone.
    if (!m_model->search(typed))
        showLoadError();
    selectFirstRow();
}

void CatalogueListWindow::dSetMusterilerAfterScroll()
{
    // The search box follows the list, except while the user types in it.
    const CatalogueEntry* entry = currentEntry();
    if (entry && focusWidget() != musteriAdi)
        musteriAdi->setText(entry->name);
}

void CatalogueListWindow::temizleClick()
{
    // Focusing first matters: with the focus in the box, the following selection does not write
    // the first entry's name back into the cleared box. An already empty box returns early,
    // without a new search.
    musteriAdi->setFocus();
    if (musteriAdi->text().isEmpty())
        return;
    musteriAdi->clear();
    musteriAdiChange(QString());
}

void CatalogueListWindow::DBGrid1DblClick()
{
    const CatalogueEntry* entry = currentEntry();
    if (!entry)
        return;
    // A refusal leaves the form and the save mode unchanged.
    if (const std::optional<QString> refusal = loadRefusal(m_list, entry->name)) {
        prompt().information(*refusal, this);
        return;
    }
    kategoriAdi->setText(entry->name);
    if (kategoriKDVorani)
        kategoriKDVorani->setText(entry->vatRate ? numberText(*entry->vatRate) : QString());
    // The key is kept as text and read back by kaydetClick when the caption is Update.
    GrupNoGizli = QString::number(entry->key);
    kaydet->setText(Update);
}

void CatalogueListWindow::kaydetClick()
{
    std::optional<qint64> updating;
    // The key is only used in update mode; otherwise the save inserts a new entry.
    if (kaydet->text() == Update)
        updating = GrupNoGizli.toLongLong();
    const EntrySave save = saveCatalogueEntry(m_db, m_list, kategoriAdi->text(),
                                              kategoriKDVorani ? kategoriKDVorani->text() : QString(), updating);
    switch (save.outcome) {
    case EntrySave::Outcome::Refused:
        prompt().information(save.message, this);
        // The focus goes to the field the refusal names; the VAT field is skipped when this list
        // has none.
        if (save.focus == EntrySave::Field::Name)
            kategoriAdi->setFocus();
        else if (save.focus == EntrySave::Field::VatRate && kategoriKDVorani)
            kategoriKDVorani->setFocus();
        return;
    case EntrySave::Outcome::Failed:
        prompt().error(save.message, this);
        return;
    case EntrySave::Outcome::Gone:
        // The typed values stay; "Kaydet" would now add them as a new entry.
        prompt().information(save.message, this);
        kaydet->setText(Insert);
        GrupNoGizli.clear();
        if (!m_model->reload())
            showLoadError();
        selectFirstRow();
        return;
    case EntrySave::Outcome::Saved:
        prompt().information(save.message, this);
        if (!m_model->reload())
            showLoadError();
        selectFirstRow();
        // Clearing the form also returns the button to insert mode, so the next save adds a new
        // entry.
        Button1Click();
        return;
    }
}

void CatalogueListWindow::Button1Click()
{
    kategoriAdi->clear();
    if (kategoriKDVorani)
        kategoriKDVorani->clear();
    kategoriAdi->setFocus();
    kaydet->setText(Insert);
    GrupNoGizli.clear();
}

void CatalogueListWindow::silClick()
{
    const CatalogueEntry* entry = currentEntry();
    if (!entry)
        return;
    // A returned message, even one that is not a failure, ends the deletion here without reloading
    // the list.
    const EntryDelete outcome = deleteCatalogueEntry(m_db, m_list, entry->key);
    if (outcome.failed)
        prompt().error(outcome.message, this);
    else if (!outcome.message.isEmpty())
        prompt().information(outcome.message, this);
    if (outcome.failed || !outcome.message.isEmpty())
        return;
    // The row is taken before the reload so that the selection stays at the same place, clamped to
    // the last row: deleting index 5 of 6 rows leaves 5 rows and selects index min(5, 4) = 4.
    const int row = DBGrid1->currentIndex().row();
    if (!m_model->reload())
        showLoadError();
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), 1));
    dSetMusterilerAfterScroll();
}

void CatalogueListWindow::Button2Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

void CatalogueListWindow::kapatClick()
{
    close();
}

bool CatalogueListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the search box selects its text, so that typing replaces it.
    if (watched == musteriAdi && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, musteriAdi, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

void CatalogueListWindow::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; the lock is then released and closed emitted, and
    // WA_DeleteOnClose deletes the window afterwards.
    QWidget::closeEvent(event);
    if (m_lock)
        m_lock->release();
    emit closed();
}

} // namespace karven
