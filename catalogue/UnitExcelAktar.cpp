/*
 * Builds and runs the workbook import window. Widgets sit at fixed positions, the grid shows the
 * sheet through a SheetModel, and every import step goes through the one ExcelImport member.
 * Choosing a file asks whether labels will be printed, reads the workbook under a cancellable
 * progress and shows the sheet. The write button sets up the labels, writes under another
 * cancellable progress, reads the label rows, reports, prints, and opens a workbook of refused
 * rows. While m_work points at a running progress, the buttons do nothing and closeEvent only
 * cancels and sets m_closeWanted; closedAfterWork turns that into a real close once the work has
 * returned.
 */
#include "catalogue/UnitExcelAktar.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/logic/SheetModel.h"
#include "platform/ColourText.h"
#include "platform/Prompt.h"
#include "platform/QuotedText.h"
#include "platform/Rounding.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WindowShape.h"
#include "platform/ui/WorkProgress.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportWork.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

namespace karven {

namespace {

const QString Title = QStringLiteral("EXCELDEN İÇERİ AKTAR");
// The starting text of both editable boxes, the printer and the design, until the user types
// another.
const QString EmptyBox = QStringLiteral("BOŞ");
// The grid's columns as the import reads them.
constexpr int NameColumn = 0;
constexpr int BarcodeColumn = 1;
constexpr int SalePriceColumn = 3;

// Reads a colour name through readColourText; a name it cannot read falls back to colour value 0
// before the conversion to QColor.
QColor named(const char* colour)
{
    return toQColor(readColourText(QString::fromLatin1(colour)).value_or(0));
}

QFont arial(int pixelSize, bool bold = false)
{
    return pixelFont(QStringLiteral("Arial"), pixelSize, bold);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(rect);
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    return box;
}

// The current text of these boxes is what setUpLabels passes on as the design and printer names.
QComboBox* textBox(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setEditable(true);
    box->setEditText(EmptyBox);
    return box;
}

} // namespace

// The window has no parent: FormCreate only locks the opener, and WA_DeleteOnClose frees the
// window once closeEvent accepts a close.
TFormExcelAktar::TFormExcelAktar(const QSqlDatabase& db, QWidget* opener)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_import(db)
{
    setObjectName(QStringLiteral("FormExcelAktar"));
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);
    // Its close event stops the work and closes once the work has returned.
    WorkProgress::handlesCloseDuringWork(this);
    setFixedSize(959, 543);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, named("clGradientInactiveCaption"));
    setPalette(palette);
    setFont(arial(16));

    Label1 = catalogueLabel(this, QStringLiteral("Label1"), QStringLiteral("Excel'i Seç "), QRect(12, 18, 96, 22),
                            arial(16, true));
    BitBtn18 = button(this, QStringLiteral("BitBtn18"), QStringLiteral("(*.xlsx)"), QRect(110, 8, 110, 42));
    BitBtn14 = button(this, QStringLiteral("BitBtn14"), QStringLiteral("(*.xls)"), QRect(226, 8, 110, 42));
    BitBtn15 = button(this, QStringLiteral("BitBtn15"), QStringLiteral("Kullanım Talimatları"), QRect(342, 8, 210, 42));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 58, 737, 408);
    m_model = new SheetModel(this);
    DBGrid1->setModel(m_model);
    setUpGrid();

    Label29 = catalogueLabel(this, QStringLiteral("Label29"), QStringLiteral("Toplam Ürün Sayısı :"),
                             QRect(8, 472, 320, 24), arial(16, true));
    Label2 =
        catalogueLabel(this, QStringLiteral("Label2"), QStringLiteral("NOT: Kullanım talimatını mutlaka okuyunuz."),
                       QRect(8, 504, 326, 24), arial(14));
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);
    BitBtn23 = button(this, QStringLiteral("BitBtn23"), QStringLiteral("Tüm Ürünlerin \r\nBarkodlarını BAS"),
                      QRect(340, 472, 200, 62));
    BitBtn24 = button(this, QStringLiteral("BitBtn24"), QStringLiteral("Güncellenecek Ürünlerin \r\nBarkodlarını BAS"),
                      QRect(545, 472, 200, 62));
    // The two print buttons stay hidden until a write has staged labels; BitBtn16Click shows them.
    BitBtn23->hide();
    BitBtn24->hide();

    BitBtn16 = button(this, QStringLiteral("BitBtn16"), QStringLiteral("Excel'i Veritabanına\r\nYükle / Güncelle"),
                      QRect(755, 58, 196, 66));
    BitBtn16->setFont(arial(16, true));
    Label3 = catalogueLabel(this, QStringLiteral("Label3"),
                            QStringLiteral("Yükleme / Güncelleme\r\nSonrası \r\nBarkod Basma"),
                            QRect(755, 132, 196, 66), arial(15, true));
    Label3->setAlignment(Qt::AlignCenter);
    TumBARKOD = checkBox(this, QStringLiteral("TumBARKOD"), QStringLiteral("Tümü"), QRect(767, 202, 180, 24));
    GuncelBARKOD =
        checkBox(this, QStringLiteral("GuncelBARKOD"), QStringLiteral("Güncellenecekler"), QRect(767, 230, 180, 24));
    Label4 = catalogueLabel(this, QStringLiteral("Label4"), QStringLiteral("Barkod Yazıcı"), QRect(755, 262, 196, 20),
                            arial(15));
    ComboBox18 = textBox(this, QStringLiteral("ComboBox18"), QRect(755, 283, 196, 30));
    Label5 = catalogueLabel(this, QStringLiteral("Label5"), QStringLiteral("Barkod Tasarım"), QRect(755, 320, 196, 20),
                            arial(15));
    ComboBox17 = textBox(this, QStringLiteral("ComboBox17"), QRect(755, 341, 196, 30));
    Label6 = catalogueLabel(this, QStringLiteral("Label6"),
                            QStringLiteral("NOT : \r\nBarkod basım durumuna \r\ngöre işlem uzayabilir"),
                            QRect(755, 380, 196, 66), arial(14));
    Label6->setAlignment(Qt::AlignCenter);
    BitBtn21 = button(this, QStringLiteral("BitBtn21"), QStringLiteral("KAPAT"), QRect(755, 472, 196, 62));
    BitBtn21->setFont(arial(18, true));

    // A click that reaches a button while a read or write runs starts nothing (the progress drops the user's
    // input until it shows, then takes it alone); KAPAT stops the work and closes once it has returned.
    const auto whenIdle = [this](void (TFormExcelAktar::*handler)()) {
        return [this, handler] {
            if (!m_work)
                (this->*handler)();
        };
    };
    connectGuarded(BitBtn18, &QPushButton::clicked, this, whenIdle(&TFormExcelAktar::BitBtn18Click));
    connectGuarded(BitBtn14, &QPushButton::clicked, this, whenIdle(&TFormExcelAktar::BitBtn14Click));
    connectGuarded(BitBtn15, &QPushButton::clicked, this, whenIdle(&TFormExcelAktar::BitBtn15Click));
    connectGuarded(BitBtn16, &QPushButton::clicked, this, whenIdle(&TFormExcelAktar::BitBtn16Click));
    connectGuarded(BitBtn23, &QPushButton::clicked, this, whenIdle(&TFormExcelAktar::BitBtn23Click));
    connectGuarded(BitBtn24, &QPushButton::clicked, this, whenIdle(&TFormExcelAktar::BitBtn24Click));
    // KAPAT bypasses whenIdle so that, during a work, it still reaches closeEvent, which cancels
    // the work.
    connectGuarded(BitBtn21, &QPushButton::clicked, this, [this] { kapatClick(); });
    // The check boxes bypass whenIdle as well; all they do is untick each other.
    connectGuarded(TumBARKOD, &QCheckBox::clicked, this, [this] { TumBARKODClick(); });
    connectGuarded(GuncelBARKOD, &QCheckBox::clicked, this, [this] { GuncelBARKODClick(); });

    FormCreate(opener);
}

void TFormExcelAktar::FormCreate(QWidget* opener)
{
    if (opener)
        OpenerLock::lock(opener, this);
    // Centred on the primary screen. For a 1920×1080 screen the window goes to ((1920−959)/2,
    // (1080−543)/2) = (480, 268). An empty size leaves the position to the window system.
    const QSize screen = ScreenMetrics::primaryScreenSize();
    if (!screen.isEmpty())
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

void TFormExcelAktar::setUpGrid()
{
    // The grid is read-only, with one whole row selected at a time.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setItemDelegate(new PickerRowDelegate(DBGrid1));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; }")
            .arg(toQColor(0xFFA851).name(), named("clGradientInactiveCaption").name()));
}

void TFormExcelAktar::BitBtn18Click()
{
    // This button's filter offers .xls files too, while the other button offers .xls only.
    loadWorkbook(QStringLiteral("Excel (*.xlsx *.xls)"));
}

void TFormExcelAktar::BitBtn14Click()
{
    loadWorkbook(QStringLiteral("Excel (*.xls)"));
}

void TFormExcelAktar::loadWorkbook(const QString& filter)
{
    // Only one sheet per window: once one is loaded, no other file can be chosen until closeEvent
    // unloads it.
    if (m_import.isLoaded()) {
        prompt().information(importText::busy, Title, this);
        return;
    }
    // The label question comes before the file dialog, so a cancelled dialog still leaves
    // barkodbasilacak set to the new answer.
    barkodbasilacak = prompt().question(QStringLiteral(" HIZLI BARKOD BASIM"),
                                        QStringLiteral("\r      Barkod Basacak misiniz?      "), this);
    const QString path = prompt().openFileName(QStringLiteral("Excel Dosyası Seç"), QString(), filter, this);
    // With an empty path, the grid and the import stay as they were.
    if (path.isEmpty())
        return;

    const ExcelImport::Load load = loadWithProgress(path);
    // A close asked for during the read is carried out here, and nothing more is shown.
    if (closedAfterWork())
        return;
    // A failed load empties the grid. An unreadable file is shown as an error; any other refusal
    // is shown only as information.
    if (!load.loaded) {
        m_model->clear();
        if (load.unreadable)
            prompt().error(load.message, Title, this);
        else
            prompt().information(load.message, Title, this);
        return;
    }
    m_model->setSheet(m_import.sheet());
    Label29->setText(QStringLiteral("Toplam Ürün Sayısı :") + QString::number(m_import.dataRowCount()));
    // Each column gets a sixth of the grid's width less 5, rounded half to even. For the 737-wide
    // grid: 737/6 = 122.83, less 5 gives 117.83, so 118.
    const int width = roundHalfEven(DBGrid1->width() / 6.0 - 5);
    for (int column = 0; column < m_model->columnCount(); ++column)
        DBGrid1->setColumnWidth(column, width);
    // A barcode of letters shows whole: the name gives the room, then the columns after the prices move out of
    // view. Once a window: a loaded sheet stays.
    keepBarcodesWhole(DBGrid1, BarcodeColumn, {NameColumn}, SalePriceColumn);
    // The updates box is shown only when the load found updates. Without labels wanted, its
    // visibility is left as it was.
    if (barkodbasilacak)
        GuncelBARKOD->setVisible(m_import.updatesFound());
}

void TFormExcelAktar::BitBtn15Click()
{
    prompt().information(importText::instructions(), Title, this);
}

LabelChoice TFormExcelAktar::choice() const
{
    return labelChoice(TumBARKOD->isChecked(), GuncelBARKOD->isChecked());
}

void TFormExcelAktar::setUpLabels()
{
    // The design box goes first and the printer box second. An empty result means the set-up took
    // both.
    const QString problem = m_import.setUpLabels(ComboBox17->currentText(), ComboBox18->currentText());
    if (!problem.isEmpty())
        prompt().warning(problem, Title, this);
}

void TFormExcelAktar::printLabels(const QList<QVariantMap>& labels)
{
    // With no label rows there is no progress and no print.
    if (labels.isEmpty())
        return;
    QString error;
    {
        // The window answers while the template's pictures are decoded (so the labels have them the first time) and
        // while the print service answers.
        ReportWork work(this, ReportWork::Step::Layout, 0, WorkProgress::Stop::NotCancellable);
        // m_work points at this progress only inside the block, and the rollback clears it before
        // any error prompt is shown.
        const QScopedValueRollback working(m_work, &work.progress());
        ReportPages pages;
        if (work.layOut(m_import.labelLayout(), ExcelImport::labelData(labels), &pages, &error)) {
            // Once the layout succeeds, the step switches to printing, with the page count as the
            // total.
            work.setStep(ReportWork::Step::Printing, pages.count());
            const PrintAnswer answer = printerSink().print(pages, m_import.labelPrinter(), work.keepGoing());
            // A print the service took clears the error; otherwise the service's message is kept
            // for the prompt below.
            error = answer.taken() ? QString() : answer.message;
        }
    }
    if (!error.isEmpty())
        prompt().error(error, Title, this);
}

void TFormExcelAktar::BitBtn16Click()
{
    // Writing needs a loaded sheet with at least one data row.
    if (!m_import.isLoaded() || m_import.dataRowCount() == 0) {
        prompt().information(importText::noData, Title, this);
        return;
    }
    // The label set-up runs on every write, before the choice is checked, so a template problem is
    // warned of even when no labels will follow.
    setUpLabels();
    const LabelChoice chosen = choice();
    // With labels wanted, one of the two boxes must be ticked. Without labels, the choice may be
    // None.
    if (barkodbasilacak && chosen == LabelChoice::None) {
        prompt().information(importText::chooseLabels, Title, this);
        return;
    }
    const ImportOutcome outcome = writeWithProgress();
    if (closedAfterWork())
        return;
    // Not committed: a cancel is told as information and any other failure as an error. Either
    // way, no labels are read.
    if (!outcome.committed) {
        if (outcome.cancelled)
            prompt().information(outcome.error, Title, this);
        else
            prompt().error(outcome.error, Title, this);
        return;
    }
    // The label rows are read for the choice even when it is None; completionMessage is told
    // whether any came back.
    const QList<QVariantMap> labels = labelsWithProgress(chosen);
    ExcelImport::RefusedPlace refused;
    // Refused rows get their row numbers and a workbook of their own. That workbook's file, when
    // not empty, is opened below, and its write error goes into the message.
    if (!outcome.refused.isEmpty()) {
        refused.rows = m_import.refusedRowNumbers();
        refused.file = m_import.writeRefused(&refused.fileError);
    }
    const QString message = ExcelImport::completionMessage(chosen, outcome, !labels.isEmpty(), refused);
    // Any refused row turns the completion message into a warning.
    if (outcome.refused.isEmpty())
        prompt().information(message, Title, this);
    else
        prompt().warning(message, Title, this);
    // Printing and the two print buttons follow only when the import has staged labels.
    if (!m_import.staged().isEmpty()) {
        printLabels(labels);
        BitBtn23->show();
        BitBtn24->show();
    }
    if (!refused.file.isEmpty()) {
        QString error;
        if (!ExcelImport::openRefused(refused.file, &error))
            prompt().error(error, Title, this);
    }
    // Closed while the labels were read: the write was in, so it was said and printed first.
    closedAfterWork();
}

ExcelImport::Load TFormExcelAktar::loadWithProgress(const QString& path)
{
    // Shown only when the read takes longer than a moment (an .xls, read by a process of its own); "İptal"
    // ends that process.
    // Named as the messages name it: a long name cut at its start, so the progress and its "İptal" fit the screen.
    WorkProgress progress(this, Title,
                          QStringLiteral("Excel dosyası okunuyor:\n%1").arg(quotedPath(QDir::toNativeSeparators(path))),
                          WorkProgress::Stop::Cancellable, QStringLiteral("readProgress"));
    const QScopedValueRollback working(m_work, &progress);
    // The import polls this lambda, and a false from keepGoing stops the read.
    return m_import.load(path, barkodbasilacak, [&progress] { return progress.keepGoing(); });
}

ImportOutcome TFormExcelAktar::writeWithProgress()
{
    // The Turkish locale groups thousands in the counts, so 12345 shows as 12.345.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const auto text = [&turkish](int done, int all) {
        return QStringLiteral("Ürünler kaydediliyor: %1 / %2\nİptal edilirse hiçbir ürün kaydedilmez.")
            .arg(turkish.toString(done), turkish.toString(all));
    };
    // Application-modal: while the import's transaction is open no other window may write through the same
    // connection, or a cancel would take its rows back too.
    WorkProgress progress(this, Title, text(0, m_import.dataRowCount()), WorkProgress::Stop::Cancellable,
                          QStringLiteral("importProgress"));
    const QScopedValueRollback working(m_work, &progress);
    // The label is updated at most once per 50 ms, about twenty times a second; the first and last
    // counts are always shown.
    QElapsedTimer sinceShown;
    sinceShown.start();
    return m_import.write([&](int done, int all) {
        // The text is made a few times a second: making it for every row would cost more than writing the row.
        if (done == 0 || done == all || sinceShown.elapsed() >= 50) {
            progress.setLabel(text(done, all));
            progress.setProgress(done, all);
            sinceShown.restart();
        }
        // keepGoing is asked on every row, not only when the text changes, so a cancel is seen at
        // the next row.
        return progress.keepGoing();
    });
}

QList<QVariantMap> TFormExcelAktar::labelsWithProgress(LabelChoice chosen)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const auto text = [&turkish](int done, int all) {
        return QStringLiteral("Barkod etiketleri hazırlanıyor: %1 / %2")
            .arg(turkish.toString(done), turkish.toString(all));
    };
    // Not cancellable: stopped, the labels of the products written would be left half.
    WorkProgress progress(this, Title, QStringLiteral("Barkod etiketleri hazırlanıyor"),
                          WorkProgress::Stop::NotCancellable, QStringLiteral("labelProgress"));
    const QScopedValueRollback working(m_work, &progress);
    // This callback returns nothing, so keepGoing's answer is dropped and the read always runs to
    // its end.
    return m_import.labelRows(chosen, [&](int done, int all) {
        progress.setLabel(text(done, all));
        progress.setProgress(done, all);
        progress.keepGoing();
    });
}

// The flag is cleared before close(), so the closeEvent this triggers, with m_work already back to
// null, accepts.
bool TFormExcelAktar::closedAfterWork()
{
    if (!m_closeWanted)
        return false;
    m_closeWanted = false;
    close();
    return true;
}

void TFormExcelAktar::BitBtn23Click()
{
    printButton(LabelChoice::All);
}

void TFormExcelAktar::BitBtn24Click()
{
    printButton(LabelChoice::Updates);
}

void TFormExcelAktar::printButton(LabelChoice printed)
{
    setUpLabels();
    const LabelChoice chosen = choice();
    if (barkodbasilacak && chosen == LabelChoice::None) {
        prompt().information(importText::chooseLabels, Title, this);
        return;
    }
    // Each button prints only when its own box is the one ticked.
    if (!m_import.staged().isEmpty() && chosen == printed) {
        // The label rows are read again for the printed choice before printing.
        printLabels(labelsWithProgress(printed));
        closedAfterWork();
    }
}

// The two boxes act as a pair in which at most one is ticked, while both may be unticked;
// setChecked emits no clicked, so the handlers do not chain.
void TFormExcelAktar::TumBARKODClick()
{
    if (TumBARKOD->isChecked())
        GuncelBARKOD->setChecked(false);
}

void TFormExcelAktar::GuncelBARKODClick()
{
    if (GuncelBARKOD->isChecked())
        TumBARKOD->setChecked(false);
}

void TFormExcelAktar::kapatClick()
{
    close();
}

void TFormExcelAktar::closeEvent(QCloseEvent* event)
{
    // The read, write or labels' read or print still uses the window and the sheet: it is told to stop (the labels'
    // read and print, which cannot, go on), and the window closes once it has returned (closedAfterWork).
    if (m_work) {
        if (m_work->stoppable())
            m_work->cancel();
        m_closeWanted = true;
        event->ignore();
        return;
    }
    // With no work running, the sheet is unloaded before closed() is emitted. Accepting the close
    // then lets WA_DeleteOnClose free the window.
    m_import.unload();
    emit closed();
    event->accept();
}

} // namespace karven
