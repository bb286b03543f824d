// karven-stretchprobe FOLDER [--runs N] [--only CASE]: opens the shop in FOLDER as the program does and drives the
// back office's long work through its windows, the prompts answered as a user answers them: "GÜN ÖZETİ" opened from its
// tile, the export of every product, a backup, the bulk price change over every group and its undo, "Gruplara Göre
// Detay" of the largest group over all records. For each it prints the time from the click to the window's first answer
// and to the end of the work, and the longest stretch without an answer: the largest gap between the ticks of a 10 ms
// timer on the window's thread (from the click to the first tick and from the last to the end included).
//
// For the price change and its undo, the longest stretch without an answer from the moment its progress says that the
// commit began is printed apart; after each, the next commit (one row, as a sale's) is timed.
// --only day|export|stop|backup|price|group|inventory runs one case, --runs each case N times (the figures of every run
// printed). inventory, run only when named: "Envanter Detay RAPORLA" of every product in the products' window, then
// its preview's "PDF Kaydet" (into a temporary folder) and "Kapat"; printed for the whole chain and for the PDF alone.
// FOLDER must hold a copy of the shop: the price change and its undo write to it (giving every price back), and the
// backup goes to a temporary folder. Runs headless (QT_QPA_PLATFORM=offscreen unless set).
//
// --only sale --template FILE [--lines N]: the till instead. The sale screen rings up N products (100) by their
// barcodes and "NAKİT" is pressed with FILE (in FOLDER) as the receipt template, printed to a PDF as a printer's driver
// paints it; the figures of each run are printed in turn (the first is cold: the program has decoded no picture yet).
// The products rung up get stock enough, in FOLDER's copy. --make-pictures writes into FOLDER the costly pictures
// (tests/support/CostlyPictures.h), a 5 600 × 5 600 PNG, 1 000 pictures of 1 400 × 1 400 and a receipt template for
// each (jpeg, gif, pgm, foto, buyuk, satir .sablon), and ends. --only receipt --template FILE chooses FILE in "FİŞ
// AYARI" and presses its Kaydet, which lays the template out over made-up sales before it keeps it.
//
// --close-at MS (on X11, under a window manager): MS after each click of the export, the backup, the price change and
// its undo and "Gruplara Göre Detay", the window manager is asked to close the work's window (the main window for the
// export), as its title bar's × asks; each run then says whether the close landed (the window closed, or for the main
// window the ÇIKIŞ question was asked) and what the window told. --close-in export|backup|change|undo|group closes
// in that case alone.
#include "ProcessMemory.h"
#include "WidgetClick.h"
#include "catalogue/logic/BulkPriceChange.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "platform/NumericLocale.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "report/ReportPainter.h"
#include "report/ui/PrinterSink.h"
#include "sale/UnitUrunSatis.h"
#include "shell/Mdiunit.h"
#include "shell/logic/ProgramStart.h"
#include "spreadsheet/SpreadsheetOpener.h"
#include "support/CostlyPictures.h"
#include "support/WindowManagerClose.h"
#include "users/logic/Session.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace karven {
namespace {

// Answers "Evet"/"Tamam", gives the backup's file name, and says on stderr what the windows said.
class ProbePrompt final : public Prompt
{
public:
    QString saveAs;
    QStringList questions; // titles of the questions asked

    QString openFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QWidget*) override { return saveAs; }

protected:
    void showInformation(const QString& text, const QString&, QWidget*) override { say("bilgi", text); }
    void showWarning(const QString& text, const QString&, QWidget*) override { say("uyarı", text); }
    void showError(const QString& text, const QString&, QWidget*) override { say("hata", text); }
    bool askQuestion(const QString& title, const QString&, QWidget*) override
    {
        questions << title;
        return true;
    }
    bool askOkCancel(const QString&, const QString&, QWidget*) override { return true; }

private:
    static void say(const char* kind, const QString& text)
    {
        std::fprintf(stderr, "  [%s] %s\n", kind, qPrintable(QString(text).replace(u'\n', u' ')));
    }
};

// The workbook is written whole and then removed, as if the spreadsheet program had opened it.
class DiscardingOpener final : public SpreadsheetOpener
{
public:
    bool open(const QString& path, QString*) override
    {
        QFile::remove(path);
        return true;
    }
};

// When the window's thread answered: a tick of a 10 ms timer.
class Ticks
{
public:
    Ticks()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_ticks.push_back(m_clock.nsecsElapsed()); });
        m_timer.start(10);
    }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    void clear() { m_ticks.clear(); }
    const std::vector<qint64>& ticks() const { return m_ticks; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::vector<qint64> m_ticks;
};

struct Stretch
{
    double firstAnswerMs = 0; // click to the first tick
    double totalMs = 0;       // click to the end of the work
    double longestMs = 0;     // the longest gap without a tick
};

// Clicks, then lets the loop run until done (the window shown, the work ended); when the click itself runs the
// whole work, done is true at once.
Stretch measure(Ticks& ticks, const std::function<void()>& click, const std::function<bool()>& done)
{
    ticks.clear();
    const qint64 start = ticks.now();
    click();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 end = ticks.now();
    // The tick after the end shows whether the loop answers at once.
    const std::size_t seen = ticks.ticks().size();
    while (ticks.ticks().size() == seen)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::vector<qint64> times{start};
    for (const qint64 tick : ticks.ticks()) {
        if (tick > start)
            times.push_back(tick);
    }
    Stretch s;
    s.totalMs = double(end - start) / 1e6;
    s.firstAnswerMs = times.size() > 1 ? double(times.at(1) - start) / 1e6 : s.totalMs;
    for (std::size_t i = 1; i < times.size(); ++i)
        s.longestMs = std::max(s.longestMs, double(times.at(i) - times.at(i - 1)) / 1e6);
    return s;
}

// Lets the loop run for ms: what a shown window posted after its first paint happens, and the next case starts on
// a quiet loop.
void settle(int ms = 300)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Outside an event loop the windows closed would wait for their deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The one visible widget of that name: windows closed earlier may still wait for their deletion.
template <typename T = QWidget> T* named(const QString& name, const QString& window = QString())
{
    T* found = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() != name || !widget->isVisible())
            continue;
        bool within = window.isEmpty();
        for (QWidget* above = widget->parentWidget(); above && !within; above = above->parentWidget())
            within = above->objectName() == window;
        if (!within)
            continue;
        auto* typed = qobject_cast<T*>(widget);
        if (!typed || found)
            qFatal("%s: not one %s", qPrintable(name), T::staticMetaObject.className());
        found = typed;
    }
    if (!found)
        qFatal("%s not found", qPrintable(name));
    return found;
}

// A left click in the middle of the widget, as the mouse gives it.
void press(const QString& name, const QString& window = QString())
{
    karven::bench::clickInTheMiddle(named(name, window));
}

// Types into the rate box key by key, as the keyboard does.
void typeRate(const QString& text)
{
    auto* edit = named<QAbstractSpinBox>(QStringLiteral("zamOrani"))->findChild<QLineEdit*>();
    edit->setFocus();
    edit->selectAll();
    for (const QChar ch : text) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &up);
    }
}

// Whether widget has painted since watching began.
class Painted : public QObject
{
public:
    bool seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == m_name)
            seen = true;
        return false;
    }
    explicit Painted(QString name) : m_name(std::move(name)) { qApp->installEventFilter(this); }
    ~Painted() override { qApp->removeEventFilter(this); }

private:
    QString m_name;
};

// Presses the progress's "İptal" once the export has read products for 2 s (of about 3 s at scale 3): the rows read
// are let go then.
class PressCancelDuringTheRead
{
public:
    PressCancelDuringTheRead()
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (pressed || !progress || !progress->isVisible() ||
                    !progress->labelText().startsWith(QStringLiteral("Ürünler okunuyor")))
                    continue;
                if (!m_reading.isValid())
                    m_reading.start();
                // Shown 400 ms after the click.
                if (m_reading.elapsed() < 1600)
                    continue;
                if (auto* cancel = progress->findChild<QPushButton*>()) {
                    pressed = true;
                    cancel->click();
                }
            }
        });
        m_watch.start(10);
    }
    bool pressed = false;

private:
    QTimer m_watch;
    QElapsedTimer m_reading;
};

// The visible window of that name, if any.
QWidget* shownWindow(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The longest stretch without a tick between two moments of the clock (both ends included).
double longestBetween(const Ticks& ticks, qint64 from, qint64 to)
{
    qint64 last = from;
    double longest = 0;
    for (const qint64 tick : ticks.ticks()) {
        if (tick <= from || tick > to)
            continue;
        longest = std::max(longest, double(tick - last) / 1e6);
        last = tick;
    }
    return std::max(longest, double(to - last) / 1e6);
}

// Watches, from now on, for the price change's progress saying that its commit began (its label, read by a 10 ms
// timer on the window's thread): the longest stretch without an answer from the two ticks before that sight to the
// end of the ticks shows what the commit costs the window, a commit that holds the window's thread included in full.
class CommitSeen
{
public:
    explicit CommitSeen(const Ticks& ticks) : m_ticks(ticks)
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            if (m_seen >= 0)
                return;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                const auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (progress && (progress->labelText() == priceChangeText::changeCommitting ||
                                 progress->labelText() == priceChangeText::undoCommitting))
                    m_seen = m_ticks.now();
            }
        });
        m_watch.start(10);
    }

    // In milliseconds; 0 when the commit was not seen.
    double longestMs() const
    {
        const std::vector<qint64>& ticks = m_ticks.ticks();
        if (m_seen < 0 || ticks.empty())
            return 0;
        // The tick of the same pass as the sight may come first: the stretch before it counts too.
        qint64 from = m_seen;
        qint64 last = m_seen;
        for (const qint64 tick : ticks) {
            if (tick > m_seen)
                break;
            from = last;
            last = tick;
        }
        return longestBetween(m_ticks, std::min(from, last), ticks.back());
    }

private:
    const Ticks& m_ticks;
    QTimer m_watch;
    qint64 m_seen = -1;
};

// Once the inventory's preview shows, presses its "PDF Kaydet" and then "Kapat": the times of the PDF's press and of
// its end, to measure that step alone.
class SavePdfFromThePreview
{
public:
    explicit SavePdfFromThePreview(const Ticks& ticks) : m_ticks(ticks)
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            QWidget* preview = shownWindow(QStringLiteral("ReportPreview"));
            if (pdfPressed >= 0 || !preview)
                return;
            m_watch.stop();
            shown = m_ticks.now();
            settle(); // the preview's first page painted
            pdfPressed = m_ticks.now();
            karven::bench::clickInTheMiddle(
                named<QPushButton>(QStringLiteral("pdfButton"), QStringLiteral("ReportPreview")));
            pdfEnded = m_ticks.now();
            settle();
            named<QPushButton>(QStringLiteral("kapatButton"), QStringLiteral("ReportPreview"))->click();
        });
        m_watch.start(10);
    }
    qint64 shown = -1;
    qint64 pdfPressed = -1;
    qint64 pdfEnded = -1;

private:
    const Ticks& m_ticks;
    QTimer m_watch;
};

// Closes a window (the main window's back-office windows and the tool windows above it delete themselves); one that
// a window manager's close has closed already is left.
void closeNamed(const QString& name)
{
    if (QWidget* window = shownWindow(name))
        window->close();
    settle(100);
}

// With --close-at: asks the window manager to close the window named (its top-level window) ms after it is made,
// and says afterwards whether the close landed.
class WindowManagerClose
{
public:
    WindowManagerClose(int ms, QString window, ProbePrompt& prompt)
        : m_window(std::move(window)), m_prompt(prompt), m_questions(int(prompt.questions.size()))
    {
        if (ms < 0)
            return;
        QTimer::singleShot(ms, Qt::PreciseTimer, &m_context, [this] {
            if (QWidget* shown = shownWindow(m_window))
                m_sent = test::askWindowManagerToClose(shown->window()->winId());
        });
    }
    ~WindowManagerClose()
    {
        if (!m_sent)
            return;
        settle(500); // the close held back during the work follows it
        const bool asked = m_prompt.questions.mid(m_questions).contains(QStringLiteral("ÇIKIŞ"));
        std::fprintf(stderr, "  close of %s: %s\n", qPrintable(m_window),
                     shownWindow(m_window) && !asked ? "LOST (the window stayed)"
                     : asked                         ? "landed (ÇIKIŞ asked)"
                                                     : "landed (the window closed)");
    }

private:
    QObject m_context;
    QString m_window;
    ProbePrompt& m_prompt;
    int m_questions;
    bool m_sent = false;
};

void print(const char* name, const std::vector<Stretch>& runs)
{
    const auto column = [&](double Stretch::*field) {
        std::vector<double> values;
        for (const Stretch& s : runs)
            values.push_back(s.*field);
        std::sort(values.begin(), values.end());
        QString text;
        for (const double v : values)
            text += QString::number(v / 1000, 'f', 3) + u' ';
        return text.trimmed();
    };
    std::printf("| %s | %s | %s | %s |\n", name, qPrintable(column(&Stretch::firstAnswerMs)),
                qPrintable(column(&Stretch::longestMs)), qPrintable(column(&Stretch::totalMs)));
    std::fflush(stdout);
}

// What the next commit takes, one row written on the program's connection as a sale writes its rows (into a scratch
// table, removed after it): a log left unfolded by the work before it is folded there, on the window's thread.
double nextCommitMs()
{
    const auto write = [](const QString& statement) {
        QString error;
        if (!Database::transaction(
                Database::connection(),
                [&](QString* e) {
                    QSqlQuery q(Database::connection());
                    return sql::exec(q, statement, {}, e);
                },
                &error))
            qFatal("%s", qPrintable(error));
    };
    QElapsedTimer clock;
    clock.start();
    write(QStringLiteral("INSERT INTO Tablo1 (Alan1) VALUES ('karven-stretchprobe')"));
    const double ms = clock.nsecsElapsed() / 1e6;
    write(QStringLiteral("DELETE FROM Tablo1 WHERE Alan1 = 'karven-stretchprobe'"));
    return ms;
}

void showCommits(const char* name, const std::vector<double>& runs)
{
    if (runs.empty())
        return;
    QString text;
    for (const double ms : runs)
        text += QString::number(ms / 1000, 'f', 3) + u' ';
    std::printf("| %s | %s s |\n", name, qPrintable(text.trimmed()));
    std::fflush(stdout);
}

// Prints a receipt as a printer's driver paints it: into a PDF, thrown away.
class PdfPrinterSink final : public PrinterSink
{
public:
    std::shared_ptr<PendingPrint> start(const ReportPages& pages, const QString&,
                                        const ReportKeepGoing& keepGoing) override
    {
        const QString path = m_dir.filePath(QStringLiteral("fis.pdf"));
        PrintAnswer answer;
        QString error;
        if (writeReportPdf(pages, path, &error, keepGoing))
            answer.kind = PrintAnswer::Kind::Taken;
        answer.message = error;
        QFile::remove(path);
        return PendingPrint::known(answer);
    }
    std::shared_ptr<PendingPrinterList> listPrinters() override
    {
        PrinterList list;
        list.answered = true;
        list.names = {QStringLiteral("Fiş")};
        return PendingPrinterList::known(list);
    }

private:
    QTemporaryDir m_dir;
};

// The costly pictures and a receipt template for each, as --make-pictures writes them.
int makePictures(const QString& folder)
{
    const QDir here(folder);
    const auto at = [&](const char* name) { return here.filePath(QString::fromLatin1(name)); };
    QImage photo(8000, 6000, QImage::Format_Mono);
    photo.fill(1);
    QImage large(5600, 5600, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    QImage line(1400, 1400, QImage::Format_ARGB32);
    line.fill(QColor(10, 20, 30, 200));
    bool written = test::writeEmptyScansJpeg(at("bos-taramalar.jpg"), 2048, 30000) &&
                   test::writeRunOnGif(at("uzayan.gif"), 1700 * 1024) &&
                   test::writePaddedPgm(at("title.pgm"), 60 * 1024 * 1024) && photo.save(at("foto.bmp")) &&
                   large.save(at("buyuk.png")) && line.save(at("p1.png"));
    for (int i = 2; written && i <= 1000; ++i) {
        const QString copy = here.filePath(QStringLiteral("p%1.png").arg(i));
        QFile::remove(copy);
        written = QFile::copy(at("p1.png"), copy);
    }
    const auto writeTemplate = [&](const char* file, const char* title, const char* perLine) {
        QFile out(at(file));
        return out.open(QIODevice::WriteOnly) &&
               out.write(
                   test::pictureReceiptTemplate(QString::fromLatin1(title), QString::fromLatin1(perLine)).toUtf8()) > 0;
    };
    written = written && writeTemplate("jpeg.sablon", "bos-taramalar.jpg", "") &&
              writeTemplate("gif.sablon", "uzayan.gif", "") && writeTemplate("pgm.sablon", "title.pgm", "") &&
              writeTemplate("foto.sablon", "foto.bmp", "") && writeTemplate("buyuk.sablon", "buyuk.png", "") &&
              writeTemplate("satir.sablon", "", "p[Line#].png");
    if (!written)
        std::fprintf(stderr, "resimler yazılamadı\n");
    return written ? 0 : 1;
}

// The barcodes of lines products, given stock enough for every run.
QStringList barcodesToSell(int lines)
{
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("SELECT SeriNumarasi FROM Urunler WHERE SeriNumarasi <> '' GROUP BY SeriNumarasi "
                          "HAVING COUNT(*) = 1 ORDER BY UrunNo LIMIT %1")
               .arg(lines));
    QStringList barcodes;
    while (q.next())
        barcodes.append(q.value(0).toString());
    QSqlQuery stock(Database::connection());
    stock.exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 1000000 WHERE SeriNumarasi IN ('%1')")
                   .arg(barcodes.join(QStringLiteral("','"))));
    return barcodes;
}

// Rings the barcodes up on the sale screen, key by key as the reader types them, and presses "NAKİT".
Stretch sellForCash(Ticks& ticks, const QStringList& barcodes)
{
    auto* barcode = named<QLineEdit>(QStringLiteral("seriNumarasi"));
    for (const QString& code : barcodes) {
        barcode->setFocus();
        for (const QChar ch : code) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(barcode, &down);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(barcode, &enter);
        QCoreApplication::processEvents();
    }
    settle();
    return measure(
        ticks, [] { press(QStringLiteral("NakitSatis")); }, [] { return true; });
}

int saleRuns(const QString& folder, const QString& templateFile, int lines, int runs)
{
    QTemporaryDir config;
    if (!config.isValid())
        return 2;
    SettingsStore::setConfigDirectory(config.path());
    QDir::setCurrent(folder);
    const QString error = openProgramDatabase(folder);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    SettingsStore().setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("1"));
    SettingsStore().setValue(QStringLiteral("FisTasarim"), templateFile);
    ProbePrompt prompt;
    Prompt::setPrompt(&prompt);
    PdfPrinterSink printer;
    setPrinterSink(&printer);
    const QStringList barcodes = barcodesToSell(lines);
    if (barcodes.size() < lines) {
        std::fprintf(stderr, "%lld ürün bulunamadı\n", qlonglong(lines));
        return 1;
    }
    {
        Session session;
        TMdiForm form(session);
        auto screen = createSaleScreen(session);
        form.attachSaleScreen(*screen);
        form.showMaximized();
        settle(1000);
        press(QStringLiteral("sSpeedButton2"), QStringLiteral("MdiForm"));
        settle(1000);
        Ticks ticks;
        std::printf("| %s, %d lines, NAKİT | run | longest stretch without an answer (s) | click to end (s) |\n"
                    "|---|---|---|---|\n",
                    qPrintable(templateFile), lines);
        const auto salesRecorded = [] {
            QSqlQuery q(Database::connection());
            q.exec(QStringLiteral("SELECT COUNT(*) FROM Satislar"));
            return q.next() ? q.value(0).toLongLong() : -1;
        };
        for (int i = 0; i < runs; ++i) {
            const qint64 sales = salesRecorded();
            const Stretch s = sellForCash(ticks, barcodes);
            const qint64 recorded = salesRecorded() - sales;
            std::printf("| | %d%s | %.3f | %.3f |\n", i + 1, recorded == 1 ? "" : " (not recorded once)",
                        s.longestMs / 1000, s.totalMs / 1000);
            std::fflush(stdout);
            settle();
        }
    }
    setPrinterSink(nullptr);
    Prompt::setPrompt(nullptr);
    return 0;
}

QString largestGroup()
{
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("SELECT GrupAdi FROM Urunler WHERE GrupAdi IS NOT NULL GROUP BY GrupAdi "
                          "ORDER BY COUNT(*) DESC LIMIT 1"));
    return q.next() ? q.value(0).toString() : QString();
}

int run(const QString& folder, int runs, const QString& only, const QString& templateFile, int closeAt,
        const QString& closeIn)
{
    // The moment of the close for one case: all of them unless --close-in names one.
    const auto closeFor = [&](const char* name) {
        return closeIn.isEmpty() || closeIn == QLatin1String(name) ? closeAt : -1;
    };
    QTemporaryDir config;
    QTemporaryDir backups;
    if (!config.isValid() || !backups.isValid())
        return 2;
    SettingsStore::setConfigDirectory(config.path());
    QDir::setCurrent(folder);
    const QString error = openProgramDatabase(folder);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ProbePrompt prompt;
    prompt.saveAs = QDir(backups.path()).filePath(QStringLiteral("yedek.db"));
    Prompt::setPrompt(&prompt);
    DiscardingOpener opener;
    SpreadsheetOpener::setInstance(&opener);

    Session session;
    TMdiForm form(session);
    form.showMaximized();
    settle(1000);
    Ticks ticks;
    const QString group = largestGroup();

    std::printf("| case | click to first answer (s) | longest stretch without an answer (s) | click to end (s) |\n"
                "|---|---|---|---|\n");
    std::vector<Stretch> day, exported, stopped, backedUp, changed, undone, grouped, receipt, inventory, inventoryPdf;
    std::vector<double> afterChange, afterUndo, heldAfterExport, changeCommit, undoCommit;
    const auto wanted = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };
    // The inventory of the whole catalogue takes minutes: run when named alone.
    const bool inventoryWanted = only == QLatin1String("inventory");
    for (int i = 0; i < runs; ++i) {
        if (wanted("day")) {
            Painted shown(QStringLiteral("formBugununSatislari"));
            std::fprintf(stderr, "GÜN ÖZETİ\n");
            day.push_back(measure(
                ticks, [] { press(QStringLiteral("sSpeedButton12")); }, [&] { return shown.seen; }));
            settle();
            closeNamed(QStringLiteral("formBugununSatislari"));
        }

        // The products' window opened from its tile, "Excel" pressed, the window closed after.
        const auto exportEveryProduct = [&] {
            press(QStringLiteral("sSpeedButton4"));
            settle(1000);
            Stretch s;
            {
                const WindowManagerClose close(closeFor("export"), QStringLiteral("MdiForm"), prompt);
                s = measure(
                    ticks, [] { press(QStringLiteral("BitBtnExcel")); }, [] { return true; });
            }
            settle();
            closeNamed(QStringLiteral("formUrunBilgileriD"));
            return s;
        };
        if (wanted("export")) {
            std::fprintf(stderr, "Ürünler Excel Dışa Aktar\n");
            exported.push_back(exportEveryProduct());
            settle();
            heldAfterExport.push_back(bench::processStatusMiB("RssAnon:"));
        }
        if (wanted("stop")) {
            std::fprintf(stderr, "Ürünler Excel Dışa Aktar, İptal while the products are read\n");
            PressCancelDuringTheRead user;
            stopped.push_back(exportEveryProduct());
            if (!user.pressed)
                std::fprintf(stderr, "  the read ended before İptal\n");
        }

        const bool receiptSetting = !templateFile.isEmpty() && wanted("receipt");
        // A close through the window manager may have closed the settings window or the price window meanwhile.
        const auto openSettings = [] {
            if (!shownWindow(QStringLiteral("formUreticiBilgileriD"))) {
                press(QStringLiteral("sSpeedButton8"));
                settle();
            }
        };
        const auto openPrices = [&] {
            openSettings();
            if (!shownWindow(QStringLiteral("formFiyatDegisiklikleri"))) {
                press(QStringLiteral("BitBtn5"));
                settle();
            }
        };
        if (wanted("backup") || wanted("price") || receiptSetting)
            openSettings();
        if (receiptSetting) {
            auto* design = named<QComboBox>(QStringLiteral("ComboBox2"), QStringLiteral("formUreticiBilgileriD"));
            design->setCurrentIndex(design->findText(templateFile));
            if (design->currentText() != templateFile)
                qFatal("%s is not in the list of templates", qPrintable(templateFile));
            std::fprintf(stderr, "FİŞ AYARI: Kaydet with %s\n", qPrintable(templateFile));
            receipt.push_back(measure(
                ticks, [] { press(QStringLiteral("sBitBtn4"), QStringLiteral("formUreticiBilgileriD")); },
                [] { return true; }));
            settle();
        }
        if (wanted("backup")) {
            std::fprintf(stderr, "Veritabanı yedekle\n");
            {
                const WindowManagerClose close(closeFor("backup"), QStringLiteral("formUreticiBilgileriD"), prompt);
                backedUp.push_back(measure(
                    ticks, [] { press(QStringLiteral("BitBtn3"), QStringLiteral("formUreticiBilgileriD")); },
                    [] { return true; }));
            }
            for (const QString& name : QDir(backups.path()).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(QDir(backups.path()).filePath(name));
            settle();
        }
        if (wanted("price")) {
            openPrices();
            named<QRadioButton>(QStringLiteral("tumKategoriler"))->click();
            typeRate(QStringLiteral("10"));
            std::fprintf(stderr, "Fiyat değişikliği\n");
            {
                const WindowManagerClose close(closeFor("change"), QStringLiteral("formFiyatDegisiklikleri"), prompt);
                const CommitSeen commit(ticks);
                changed.push_back(measure(
                    ticks, [] { press(QStringLiteral("degistir")); }, [] { return true; }));
                changeCommit.push_back(commit.longestMs());
            }
            settle();
            afterChange.push_back(nextCommitMs());
            openPrices();
            std::fprintf(stderr, "Geri al\n");
            if (named<QLabel>(QStringLiteral("Label2"), QStringLiteral("formFiyatDegisiklikleri"))->isEnabled()) {
                const WindowManagerClose close(closeFor("undo"), QStringLiteral("formFiyatDegisiklikleri"), prompt);
                const CommitSeen commit(ticks);
                undone.push_back(measure(
                    ticks, [] { press(QStringLiteral("Label2"), QStringLiteral("formFiyatDegisiklikleri")); },
                    [] { return true; }));
                undoCommit.push_back(commit.longestMs());
            } else {
                std::fprintf(stderr, "  nothing to undo: the change was stopped\n");
            }
            settle();
            afterUndo.push_back(nextCommitMs());
            closeNamed(QStringLiteral("formFiyatDegisiklikleri"));
        }
        if (wanted("backup") || wanted("price") || receiptSetting)
            closeNamed(QStringLiteral("formUreticiBilgileriD"));

        if (wanted("group")) {
            press(QStringLiteral("sSpeedButton5"));
            settle();
            press(QStringLiteral("BitBtn3"), QStringLiteral("formTumSatislar"));
            settle();
            auto* groups = named<QComboBox>(QStringLiteral("GrupAdi"));
            groups->setCurrentIndex(groups->findText(group));
            std::fprintf(stderr, "Gruplara Göre Detay: %s\n", qPrintable(group));
            {
                const WindowManagerClose close(closeFor("group"), QStringLiteral("formGrupEkstresi"), prompt);
                grouped.push_back(measure(
                    ticks, [] { press(QStringLiteral("BtnGosterS")); }, [] { return true; }));
            }
            settle();
            closeNamed(QStringLiteral("formGrupEkstresi"));
            closeNamed(QStringLiteral("formTumSatislar"));
        }
        if (inventoryWanted) {
            // "Envanter Detay RAPORLA" of every product (no filter), its preview's "PDF Kaydet", then "Kapat".
            press(QStringLiteral("sSpeedButton4"));
            settle(1000);
            std::fprintf(stderr, "Envanter Detay RAPORLA, PDF Kaydet\n");
            prompt.saveAs = QDir(backups.path()).filePath(QStringLiteral("envanter.pdf"));
            SavePdfFromThePreview user(ticks);
            const Stretch whole = measure(
                ticks, [] { press(QStringLiteral("BitBtn6"), QStringLiteral("formUrunBilgileriD")); },
                [] { return true; });
            if (user.pdfEnded < 0)
                qFatal("the preview never showed");
            Stretch pdf;
            pdf.longestMs = longestBetween(ticks, user.pdfPressed, user.pdfEnded);
            pdf.totalMs = double(user.pdfEnded - user.pdfPressed) / 1e6;
            pdf.firstAnswerMs = pdf.totalMs;
            for (const qint64 tick : ticks.ticks()) {
                if (tick > user.pdfPressed) {
                    pdf.firstAnswerMs = double(tick - user.pdfPressed) / 1e6;
                    break;
                }
            }
            inventory.push_back(whole);
            inventoryPdf.push_back(pdf);
            std::fprintf(stderr, "  PDF %lld bytes\n", qlonglong(QFileInfo(prompt.saveAs).size()));
            QFile::remove(prompt.saveAs);
            prompt.saveAs = QDir(backups.path()).filePath(QStringLiteral("yedek.db"));
            settle();
            closeNamed(QStringLiteral("formUrunBilgileriD"));
        }
    }
    const auto show = [](const char* name, const std::vector<Stretch>& runs) {
        if (!runs.empty())
            print(name, runs);
    };
    show("GÜN ÖZETİ, opened from its tile until painted", day);
    show("product export of every product", exported);
    if (!heldAfterExport.empty()) {
        QString text;
        for (const double held : heldAfterExport)
            text += QString::number(held, 'f', 0) + u' ';
        std::printf("| the program's own memory after it (RssAnon, MiB) | %s |\n", qPrintable(text.trimmed()));
    }
    show("the same, İptal once most products are read", stopped);
    show("database backup", backedUp);
    show("bulk price change over every group (+10 %)", changed);
    showCommits("its commit, from the moment it began: longest stretch without an answer", changeCommit);
    showCommits("the next commit after it (one row, as a sale's)", afterChange);
    show("its undo", undone);
    showCommits("its commit, from the moment it began: longest stretch without an answer", undoCommit);
    showCommits("the next commit after the undo", afterUndo);
    show("Gruplara Göre Detay of the largest group, all records: Göster", grouped);
    show("FİŞ AYARI: Kaydet with the template", receipt);
    show("Envanter Detay RAPORLA of every product, from the click until its preview is closed", inventory);
    show("its PDF Kaydet, from the press to the file written", inventoryPdf);
    std::printf("| peak memory of the run (VmHWM, MiB) | %.0f |\n", bench::peakMemoryMiB());
    SpreadsheetOpener::setInstance(nullptr);
    Prompt::setPrompt(nullptr);
    return 0;
}

} // namespace
} // namespace karven

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    karven::resetNumericLocale();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "kullanım: karven-stretchprobe KLASÖR [--runs N]\n");
        return 2;
    }
    int runs = 1;
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    if (at > 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());
    const auto option = [&](const char* name) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    const QString folder = QDir(args.at(1)).absolutePath();
    if (args.contains(QStringLiteral("--make-pictures")))
        return karven::makePictures(folder);
    const QString only = option("--only");
    if (only == QLatin1String("sale")) {
        const int lines = option("--lines").isEmpty() ? 100 : std::max(1, option("--lines").toInt());
        return karven::saleRuns(folder, option("--template"), lines, runs);
    }
    const int closeAt = option("--close-at").isEmpty() ? -1 : option("--close-at").toInt();
    return karven::run(folder, runs, only, option("--template"), closeAt, option("--close-in"));
}
