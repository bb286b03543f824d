/*
 * Builds the bulk price change window and its rate spin box. The rate box is a plain text field
 * whose arrows step whole numbers between Minimum and Maximum. degistirClick parses the rate, asks
 * for confirmation and runs BulkPriceChange::change for all groups or the chosen one; Label2Click
 * undoes the last recorded change the same way. Both run under a WorkProgress held in m_work while
 * the window's own bar follows the count. closeEvent meanwhile only cancels and sets
 * m_closeAfterWork, and the handler closes after its messages. The undo link is enabled exactly
 * while a PriceChangeRecord is present, and it is re-read after each run.
 */
#include "catalogue/UnitFiyatDegisiklikleri.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/logic/BulkPriceChange.h"
#include "data/CatalogueStore.h"
#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/TurkishText.h"
#include "platform/ui/ClickLabel.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WindowShape.h"
#include "platform/ui/WorkProgress.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace karven {

namespace {

const QString& Title = priceChangeText::title;

QFont arial(int pixelSize, bool bold = false)
{
    return pixelFont(QStringLiteral("Arial"), pixelSize, bold);
}

// The whole number the text is, when it is one.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    // Spaces around the number are ignored. A text such as "12.5", or an empty text, gives no
    // value.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

RateSpinBox::RateSpinBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    // The box starts at 10.
    lineEdit()->setText(QStringLiteral("10"));
}

void RateSpinBox::stepBy(int steps)
{
    // A whole number steps from itself, a text parseAmount reads steps from its whole part (cut
    // toward zero), and anything else steps from 0. An amount of 12.7 stepped up gives 13; an
    // unreadable text stepped up gives 1. The result is then clamped to Minimum..Maximum.
    int value = 0;
    if (const std::optional<int> whole = wholeNumber(text())) {
        value = *whole;
    } else if (const std::optional<Currency> rate = parseAmount(text())) {
        value = int(std::trunc(rate->toDouble()));
    }
    lineEdit()->setText(QString::number(std::clamp(value + steps, Minimum, Maximum)));
}

void RateSpinBox::focusOutEvent(QFocusEvent* event)
{
    // Only a whole number is clamped when the focus leaves; any other text stays for
    // parsePriceRate to judge.
    if (const std::optional<int> whole = wholeNumber(text()))
        lineEdit()->setText(QString::number(std::clamp(*whole, Minimum, Maximum)));
    QAbstractSpinBox::focusOutEvent(event);
}

// A parentless top-level window: FormCreate only locks the opener, and WA_DeleteOnClose frees the
// window once a close is accepted.
TformFiyatDegisiklikleri::TformFiyatDegisiklikleri(const QSqlDatabase& db, QWidget* opener)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_db(db)
{
    setObjectName(QStringLiteral("formFiyatDegisiklikleri"));
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);
    // Its close event stops the work and closes once the work has returned.
    WorkProgress::handlesCloseDuringWork(this);
    setFixedSize(608, 239);
    setFont(arial(15));

    GroupBox1 = new QGroupBox(QStringLiteral(" Değişiklik Yapılacak Gruplar"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(16, 8, 576, 74);
    tumKategoriler = new QRadioButton(QStringLiteral("Tüm Gruplar "), GroupBox1);
    tumKategoriler->setObjectName(QStringLiteral("tumKategoriler"));
    tumKategoriler->setGeometry(14, 32, 140, 26);
    tumKategoriler->setChecked(true);
    sadeceBuKategori = new QRadioButton(QStringLiteral("Sadece Bu Grup "), GroupBox1);
    sadeceBuKategori->setObjectName(QStringLiteral("sadeceBuKategori"));
    sadeceBuKategori->setGeometry(160, 32, 160, 26);
    ComboKategoriler = new QComboBox(GroupBox1);
    ComboKategoriler->setObjectName(QStringLiteral("ComboKategoriler"));
    ComboKategoriler->setGeometry(326, 28, 236, 32);
    // The group box starts disabled because "Tüm Gruplar" starts checked; the two radio handlers
    // keep it in step after that.
    ComboKategoriler->setEnabled(false);

    Label1 = catalogueLabel(this, QStringLiteral("Label1"), QStringLiteral("Zam Oranı : "), QRect(30, 96, 96, 24),
                            arial(15, true));
    zamOrani = new RateSpinBox(this);
    zamOrani->setObjectName(QStringLiteral("zamOrani"));
    zamOrani->setGeometry(128, 92, 110, 32);
    Label2 = new ClickLabel(this, QStringLiteral("Label2"), QStringLiteral("Son Değişikliği Geri Al"));
    Label2->setGeometry(380, 96, 200, 24);
    Label2->setFont(arial(15, true));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setCursor(Qt::PointingHandCursor);
    // The filter on the link recolours it as the mouse enters and leaves.
    Label2->installEventFilter(this);

    degistir = new QPushButton(QStringLiteral("Fiyatları Değiştir"), this);
    degistir->setObjectName(QStringLiteral("degistir"));
    degistir->setGeometry(24, 136, 272, 50);
    degistir->setFont(arial(17, true));
    degistir->setAutoDefault(false);
    Button3 = new QPushButton(QStringLiteral("Kapat"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(312, 136, 272, 50);
    Button3->setFont(arial(17, true));
    Button3->setAutoDefault(false);
    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setGeometry(24, 200, 561, 17);
    pBar->setTextVisible(false);
    // The bar stays hidden until a run; runWithProgress shows it.
    pBar->hide();

    connectGuarded(tumKategoriler, &QRadioButton::clicked, this, [this] { tumKategorilerClick(); });
    connectGuarded(sadeceBuKategori, &QRadioButton::clicked, this, [this] { sadeceBuKategoriClick(); });
    connectGuarded(degistir, &QPushButton::clicked, this, [this] { degistirClick(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Label2, &ClickLabel::clicked, this, [this] { Label2Click(); });
    // The window sees every key first: Esc closes it whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    FormCreate(opener);
}

void TformFiyatDegisiklikleri::FormCreate(QWidget* opener)
{
    if (opener)
        OpenerLock::lock(opener, this);
    QString error;
    // Each group's name is the item text and its KategoriNo is the item data. A read error is
    // shown after whatever groups did come back.
    for (const ProductGroup& group : CatalogueStore(m_db).groups(&error))
        ComboKategoriler->addItem(group.KategoriAdi, group.KategoriNo);
    if (!error.isEmpty())
        prompt().error(error, Title, this);
    // The first group is selected, or none when the list is empty; degistirClick refuses a
    // single-group run with no selection.
    ComboKategoriler->setCurrentIndex(ComboKategoriler->count() > 0 ? 0 : -1);
    refreshUndoLink();

    const QSize screen = ScreenMetrics::primaryScreenSize();
    if (!screen.isEmpty())
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    // FormCreate shows the window itself, so whoever creates it does not call show().
    show();
}

void TformFiyatDegisiklikleri::tumKategorilerClick()
{
    ComboKategoriler->setEnabled(false);
}

void TformFiyatDegisiklikleri::sadeceBuKategoriClick()
{
    ComboKategoriler->setEnabled(true);
}

void TformFiyatDegisiklikleri::runWithProgress(bool running)
{
    // The bar restarts at 0 on each run. Both buttons are disabled during a run, leaving Esc and
    // the title bar's close as the only ways to ask for a close.
    pBar->setValue(0);
    pBar->setVisible(running);
    degistir->setEnabled(!running);
    Button3->setEnabled(!running);
}

bool TformFiyatDegisiklikleri::progress(WorkProgress& work, int done, int total)
{
    work.setProgress(done, total);
    // Painting every step of a large catalogue would cost more than the change itself; while the products are read
    // (total 0) the bar waits for their count.
    const int step = std::max(1, total / 100);
    if (total > 0 && (done == total || done % step == 0)) {
        pBar->setMaximum(std::max(1, total));
        pBar->setValue(done);
        // repaint() paints at once instead of waiting for the event loop.
        pBar->repaint();
    }
    return work.keepGoing();
}

void TformFiyatDegisiklikleri::closeEvent(QCloseEvent* event)
{
    // The work still uses the window's bar: it is stopped (taking its writes back) and the window closes after.
    if (m_work) {
        // Once the commit began, the work is done whole: the close waits for it.
        if (m_work->stoppable())
            m_work->cancel();
        m_closeAfterWork = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TformFiyatDegisiklikleri::degistirClick()
{
    const QString rateText = zamOrani->text();
    QString message;
    // When the rate cannot be used, parsePriceRate fills message with the reason, and nothing
    // runs.
    const std::optional<Currency> rate = parsePriceRate(rateText, &message);
    if (!rate) {
        prompt().warning(message, Title, this);
        return;
    }
    const bool all = tumKategoriler->isChecked();
    // "Sadece Bu Grup" is refused when no group is selected.
    if (!all && ComboKategoriler->currentIndex() < 0) {
        prompt().warning(QStringLiteral("Lütfen bir grup seçiniz."), Title, this);
        return;
    }
    const QString scope = all ? priceChangeText::allGroups : ComboKategoriler->currentText();
    // The question shows the rate as typed, not as parsed.
    if (!prompt().okCancel(Title, priceChangeQuestion(scope, rateText), this))
        return;

    // The group's KategoriNo comes from the item data; nullopt stands for all groups.
    const std::optional<int> group = all ? std::nullopt : std::optional<int>(ComboKategoriler->currentData().toInt());
    runWithProgress(true);
    BulkPriceChange::Outcome outcome;
    bool stopAsked = false;
    {
        WorkProgress work(this, Title,
                          QStringLiteral("Fiyatlar değiştiriliyor...\nİptal edilirse hiçbir fiyat değişmez."));
        const QScopedValueRollback running(m_work, &work);
        // The second callback marks the start of the commit. From then on, stopNoLonger makes the
        // progress unstoppable, so a close can only wait.
        outcome = BulkPriceChange(m_db).change(
            group, *rate, scope, rateText, [&](int done, int total) { return progress(work, done, total); },
            [&] { work.stopNoLonger(priceChangeText::changeCommitting); });
        // A cancel, or a close asked during the run, is kept in stopAsked, so a change that still
        // went through is reported as done despite the stop.
        stopAsked = work.cancelled() || m_closeAfterWork;
    }
    runWithProgress(false);
    // Whichever way the work was stopped, the owner is told what it left before the window goes.
    if (!outcome.done) {
        if (outcome.cancelled)
            prompt().information(outcome.error, Title, this);
        else
            prompt().error(outcome.error, Title, this);
    } else {
        // After a change, a record of it may now exist, so the link is re-read.
        refreshUndoLink();
        prompt().information(stopAsked ? priceChangeText::changedThoughStopped : priceChangeText::changed, Title, this);
        if (!outcome.copyError.isEmpty())
            prompt().warning(outcome.copyError, Title, this);
    }
    // The close asked for during the run comes only after the messages.
    if (m_closeAfterWork)
        close();
}

void TformFiyatDegisiklikleri::refreshUndoLink()
{
    QString error;
    // A failed read leaves the link disabled and shows its error.
    Label2->setEnabled(PriceChangeRecord::read(m_db, &error).present());
    if (!error.isEmpty())
        prompt().error(error, Title, this);
}

void TformFiyatDegisiklikleri::Label2Click()
{
    if (!Label2->isEnabled())
        return;
    // The record is read again here with no error out; when it is missing, refreshUndoLink reads
    // it once more to show the reason.
    const PriceChangeRecord record = PriceChangeRecord::read(m_db);
    if (!record.present()) {
        refreshUndoLink(); // says why, when it could not be read
        return;
    }
    if (!prompt().okCancel(Title, priceChangeQuestion(record.scope, record.rate), this))
        return;

    runWithProgress(true);
    BulkPriceChange::Outcome outcome;
    bool stopAsked = false;
    {
        WorkProgress work(this, Title,
                          QStringLiteral("Değişiklik geri alınıyor...\nİptal edilirse hiçbir fiyat değişmez."));
        const QScopedValueRollback running(m_work, &work);
        outcome = BulkPriceChange(m_db).undo([&](int done, int total) { return progress(work, done, total); },
                                             [&] { work.stopNoLonger(priceChangeText::undoCommitting); });
        stopAsked = work.cancelled() || m_closeAfterWork;
    }
    runWithProgress(false);
    // As for the change: the owner hears what happened, then a close asked meanwhile follows.
    const auto closeIfAsked = qScopeGuard([this] {
        if (m_closeAfterWork)
            close();
    });
    if (!outcome.done) {
        refreshUndoLink();
        if (outcome.cancelled)
            prompt().information(outcome.error, Title, this);
        else if (!outcome.nothingToUndo)
            prompt().error(outcome.error, Title, this);
        return;
    }
    // The combo moves to the group named by the undone change, compared through turkishFold; a
    // scope that matches no item leaves the selection as it was.
    const QString scope = turkishFold(record.scope);
    for (int i = 0; i < ComboKategoriler->count(); ++i) {
        if (turkishFold(ComboKategoriler->itemText(i)) == scope) {
            ComboKategoriler->setCurrentIndex(i);
            break;
        }
    }
    refreshUndoLink();
    QString told = BulkPriceChange::undoneMessage(outcome);
    if (stopAsked)
        told += priceChangeText::undoneThoughStopped;
    prompt().information(told, Title, this);
    if (!outcome.copyError.isEmpty())
        prompt().warning(outcome.copyError, Title, this);
}

void TformFiyatDegisiklikleri::Button3Click()
{
    close();
}

void TformFiyatDegisiklikleri::keyPressEvent(QKeyEvent* event)
{
    // Esc pressed while the window itself has the focus.
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { Button3Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TformFiyatDegisiklikleri::eventFilter(QObject* watched, QEvent* event)
{
    // Esc from any filtered child closes the window. Returning true keeps the key from the child.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        guarded([this] { Button3Click(); });
        return true;
    }
    // The link turns blue under the mouse, while it can be clicked.
    if (watched == Label2 && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        QPalette palette = Label2->palette();
        // Leaving, or entering while the link is disabled, restores the window's own text colour.
        const bool hover = event->type() == QEvent::Enter && Label2->isEnabled();
        palette.setColor(QPalette::WindowText, hover ? QColor(Qt::blue) : this->palette().color(QPalette::WindowText));
        Label2->setPalette(palette);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace karven
