#include "CatalogueFixture.h"
#include "support/Hang.h"
#include "support/Money.h"
#include "support/ReadOnlyPath.h"
#include "support/RealBoxes.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/X11Display.h"
#include "support/db/HeldDisk.h"
#include "support/db/SlowStatements.h"

#include "catalogue/UnitFiyatDegisiklikleri.h"
#include "catalogue/logic/BulkPriceChange.h"
#include "data/DatabaseCommitHook.h"
#include "platform/ScreenMetrics.h"
#include "platform/Settings.h"
#include "platform/ui/WorkProgress.h"

#include <QAbstractSpinBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <functional>
#include <optional>

using namespace karven;
using namespace karven::test;

namespace {

class PriceChangeWindow : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        ScreenMetrics::setForTesting({QRect(0, 0, 1024, 768)});
        // The list shows groups by table position; group 2 is gone, so positions and numbers differ.
        database.exec(QStringLiteral("INSERT INTO Kategoriler (KategoriAdi) VALUES ('TEMİZLİK')"));
        bread = addProduct(QStringLiteral("Ekmek"), QStringLiteral("101"), "9.99"); // group 2, GIDA
        soap = addProduct(QStringLiteral("Sabun"), QStringLiteral("102"), "20");    // moved to group 4
        tea = addProduct(QStringLiteral("Çay"), QStringLiteral("103"), "40");       // moved to group 3
        database.exec(QStringLiteral("UPDATE Urunler SET KategoriNo = 4 WHERE SeriNumarasi = '102'"));
        database.exec(QStringLiteral("UPDATE Urunler SET KategoriNo = 3 WHERE SeriNumarasi = '103'"));
        database.exec(QStringLiteral("UPDATE Urunler SET KategoriNo = 1 WHERE SeriNumarasi = '101'"));
        database.exec(QStringLiteral("DELETE FROM Kategoriler WHERE KategoriNo = 2"));
        settings = new QWidget;
        settings->show();
    }

    void TearDown() override
    {
        delete form;
        delete settings;
        flushDeletes();
    }

    void open() { form = new TformFiyatDegisiklikleri(db(), settings); }

    // Opens the window on the screen (where its bar paints its steps), with a change to take back when the undo is to
    // run; nothing said yet.
    void openOnScreenFor(bool undo)
    {
        open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        if (undo && !undoLink()->isEnabled()) {
            typeRate(QStringLiteral("15"));
            testPrompt().setNextAnswer(true);
            click(form, "degistir");
            ASSERT_TRUE(undoLink()->isEnabled());
        }
        testPrompt().clear();
    }

    Currency price(const Product& p) { return products().byId(p.UrunNo)->BirimSatisFiyati; }

    void typeRate(const QString& text)
    {
        auto* box = part<QAbstractSpinBox>(form, "zamOrani");
        auto* edit = box->findChild<QLineEdit*>();
        edit->selectAll();
        typeInto(edit, text);
    }
    QString rate() { return part<QAbstractSpinBox>(form, "zamOrani")->text(); }
    QLabel* undoLink() { return part<QLabel>(form, "Label2"); }

    Product bread, soap, tea;
    QPointer<QWidget> settings;
    QPointer<TformFiyatDegisiklikleri> form;
};

// Made before the window's database, so that every connection of the test goes through the held disk.
struct HeldDiskFirst
{
    HeldDisk disk;
};

class PriceChangeWindowOnAHeldDisk : protected HeldDiskFirst, public PriceChangeWindow
{
};

TEST_F(PriceChangeWindow, OpensOverTheDisabledSettingsWindow)
{
    open();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fiyat Değişiklikleri"));
    EXPECT_FALSE(settings->isEnabled());
    auto* groups = part<QComboBox>(form, "ComboKategoriler");
    EXPECT_EQ(groups->count(), 3);
    EXPECT_EQ(groups->currentText(), QStringLiteral("GENEL"));
    EXPECT_FALSE(groups->isEnabled());
    EXPECT_TRUE(part<QRadioButton>(form, "tumKategoriler")->isChecked());
    EXPECT_EQ(rate(), QStringLiteral("10"));
    EXPECT_FALSE(undoLink()->isEnabled());
    EXPECT_FALSE(part<QProgressBar>(form, "pBar")->isVisible());

    QTest::keyClick(part<QWidget>(form, "zamOrani"), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(settings->isEnabled());
}

TEST_F(PriceChangeWindow, ChangeEveryPriceAndTakeItBack)
{
    open();
    typeRate(QStringLiteral("15"));
    testPrompt().setNextAnswer(true);
    click(form, "degistir");
    ASSERT_EQ(testPrompt().shown().size(), 2);
    EXPECT_EQ(testPrompt().shown()[0].kind, ScriptedPrompt::Kind::OkCancel);
    EXPECT_EQ(testPrompt().shown()[0].title, QStringLiteral("Fiyat Değişiklikleri"));
    EXPECT_EQ(testPrompt().shown()[0].text, QStringLiteral("Kategori : Tüm Kategoriler,   Zam Oranı : %15"));
    EXPECT_EQ(testPrompt().shown()[1].text, QStringLiteral("Fiyatlar Değiştirildi."));
    EXPECT_EQ(price(bread), money("11.4885"));
    EXPECT_EQ(price(soap), money("23"));
    EXPECT_TRUE(undoLink()->isEnabled());

    // Reopened later, the record is still there.
    form->close();
    flushDeletes();
    open();
    ASSERT_TRUE(undoLink()->isEnabled());
    testPrompt().clear();
    testPrompt().setNextAnswer(true);
    clickLabel(form, "Label2");
    ASSERT_EQ(testPrompt().shown().size(), 2);
    EXPECT_EQ(testPrompt().shown()[0].text, QStringLiteral("Kategori : Tüm Kategoriler,   Zam Oranı : %15"));
    EXPECT_EQ(testPrompt().shown()[1].text, QStringLiteral("Değişiklik Geri Alındı."));
    EXPECT_EQ(price(bread), money("9.99"));
    EXPECT_EQ(price(soap), money("20"));
    EXPECT_FALSE(undoLink()->isEnabled());
}

TEST_F(PriceChangeWindow, OneGroupIsChosenByItsNumberNotItsPlace)
{
    open();
    clickLabel(form, "Label2"); // disabled: nothing is asked
    EXPECT_TRUE(testPrompt().shown().isEmpty());

    QTest::mouseClick(part<QRadioButton>(form, "sadeceBuKategori"), Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_TRUE(part<QComboBox>(form, "ComboKategoriler")->isEnabled());
    choose(form, "ComboKategoriler", QStringLiteral("İÇECEK")); // second in the list, group number 3
    typeRate(QStringLiteral("2,5"));
    testPrompt().setNextAnswer(true);
    click(form, "degistir");
    EXPECT_EQ(testPrompt().shown()[0].text, QStringLiteral("Kategori : İÇECEK,   Zam Oranı : %2,5"));
    EXPECT_EQ(price(tea), money("41"));
    EXPECT_EQ(price(bread), money("9.99"));
    EXPECT_EQ(price(soap), money("20"));
    EXPECT_EQ(PriceChangeRecord::read(db()).scope, QStringLiteral("İÇECEK"));

    // Repriced by hand before the undo: kept, and named.
    products().setSalePrices(tea.UrunNo, money("45"), money("45"));
    testPrompt().clear();
    QTest::mouseClick(part<QRadioButton>(form, "tumKategoriler"), Qt::LeftButton, {}, QPoint(8, 12));
    testPrompt().setNextAnswer(true);
    clickLabel(form, "Label2");
    // Its only product kept its hand price: no price came back, and the message does not say one did.
    EXPECT_EQ(testPrompt().shown()[1].text,
              QStringLiteral("Hiçbir fiyat geri alınmadı: değişikliğin ürünleri sonradan ayrıca fiyatlandırılmış ya da "
                             "silinmiş. Değişikliğin kaydı silindi.\r\nFiyatı değişiklikten sonra ayrıca değiştirilmiş "
                             "1 ürün olduğu gibi bırakıldı:\r\nÇay"));
    EXPECT_EQ(price(tea), money("45"));
    EXPECT_EQ(part<QComboBox>(form, "ComboKategoriler")->currentText(), QStringLiteral("İÇECEK"));
}

// The link and its question follow the database, whatever the settings' copy says: a settings folder that
// refuses writes neither loses the undo nor brings back one already done.
TEST_F(PriceChangeWindow, TheUndoLinkFollowsTheDatabaseNotTheSettings)
{
    const QString folder = QFileInfo(SettingsStore(SettingsStore::Application::System).filePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    open();
    typeRate(QStringLiteral("15"));
    {
        ReadOnlyPath readOnly(folder);
        testPrompt().setNextAnswer(true);
        click(form, "degistir");
    }
    ASSERT_EQ(testPrompt().shown().size(), 3);
    EXPECT_EQ(testPrompt().shown()[1].text, QStringLiteral("Fiyatlar Değiştirildi."));
    EXPECT_EQ(testPrompt().shown()[2].kind, ScriptedPrompt::Kind::Warning);
    EXPECT_TRUE(undoLink()->isEnabled());
    EXPECT_EQ(price(bread), money("11.4885"));

    // Opened again with nothing in the settings: the undo is still offered, with its own question.
    form->close();
    flushDeletes();
    open();
    ASSERT_TRUE(undoLink()->isEnabled());
    testPrompt().clear();
    {
        ReadOnlyPath readOnly(folder);
        testPrompt().setNextAnswer(true);
        clickLabel(form, "Label2");
    }
    ASSERT_GE(testPrompt().shown().size(), 2);
    EXPECT_EQ(testPrompt().shown()[0].text, QStringLiteral("Kategori : Tüm Kategoriler,   Zam Oranı : %15"));
    EXPECT_EQ(testPrompt().shown()[1].text, QStringLiteral("Değişiklik Geri Alındı."));
    EXPECT_EQ(price(bread), money("9.99"));
    EXPECT_FALSE(undoLink()->isEnabled());

    // A copy in the settings that names a change the database no longer holds offers nothing.
    ASSERT_TRUE(SettingsWrite()
                    .set(settings::PriceUndoScope, QStringLiteral("Tüm Kategoriler"))
                    .set(settings::PriceUndoRate, QStringLiteral("15"))
                    .commit());
    form->close();
    flushDeletes();
    open();
    EXPECT_FALSE(undoLink()->isEnabled());
}

TEST_F(PriceChangeWindow, CancelAndBadRatesChangeNothing)
{
    open();
    testPrompt().setNextAnswer(false);
    click(form, "degistir");
    EXPECT_EQ(price(bread), money("9.99"));
    EXPECT_FALSE(PriceChangeRecord::read(db()).present());

    for (const char* bad : {"abc", "-100", "-100,5", ""}) {
        testPrompt().clear();
        typeRate(QString::fromLatin1(bad));
        if (QString::fromLatin1(bad).isEmpty())
            part<QAbstractSpinBox>(form, "zamOrani")->findChild<QLineEdit*>()->clear();
        click(form, "degistir");
        ASSERT_EQ(testPrompt().shown().size(), 1) << bad;
        EXPECT_EQ(testPrompt().shown()[0].kind, ScriptedPrompt::Kind::Warning) << bad;
    }
    EXPECT_EQ(price(bread), money("9.99"));
    EXPECT_FALSE(PriceChangeRecord::read(db()).present());
}

// Closed while it changes the prices or takes a change back, by its × (through the window system) or by the back
// office, the window stops the work: every price stays as it was to the kuruş, the undo record too, the owner is
// told that nothing changed, and the window closes once the work has returned.
TEST_F(PriceChangeWindow, ClosedDuringTheWorkItStopsItAndNoPriceChanges)
{
    for (int i = 0; i < 20; ++i)
        addProduct(QStringLiteral("Ürün %1").arg(i), QStringLiteral("2%1").arg(i), "12.34");
    const auto prices = [this] {
        QStringList all;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT UrunNo, BirimSatisFiyati, BirimSatisFiyati2, BirimAlisFiyati "
                                          "FROM Urunler ORDER BY UrunNo")));
        while (q.next())
            all << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toLongLong())
                       .arg(q.value(2).toLongLong())
                       .arg(q.value(3).toLongLong());
        return all;
    };
    // Closes the window at the work's first step, as the bar shows it.
    class CloseAtFirstStep : public QObject
    {
    public:
        std::function<void()> close;
        bool closed = false;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Watched from its first paint to its end, when it is a bar no longer.
            const auto* bar = qobject_cast<const QProgressBar*>(watched);
            if (event->type() == QEvent::Paint && bar && !closed && bar->value() > 0 && bar->value() < bar->maximum()) {
                closed = true;
                close();
            }
            return false;
        }
    };
    const struct
    {
        const char* what;
        bool undo;
        bool windowSystem; // its × through the window system; else the back office closes it
    } cases[] = {
        {"the change, its ×", false, true},
        {"the change, closed by the back office", false, false},
        {"the undo, its ×", true, true},
        {"the undo, closed by the back office", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openOnScreenFor(c.undo);
        const QStringList before = prices();
        const bool recorded = PriceChangeRecord::read(db()).present();
        CloseAtFirstStep closer;
        closer.close = [&] {
            if (c.windowSystem)
                form->windowHandle()->close();
            else
                form->close();
        };
        part<QProgressBar>(form, "pBar")->installEventFilter(&closer);
        testPrompt().setNextAnswer(true);
        if (c.undo)
            clickLabel(form, "Label2");
        else
            click(form, "degistir");
        EXPECT_TRUE(closer.closed);
        flushDeletes();
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(prices().join(u' ').toStdString(), before.join(u' ').toStdString());
        EXPECT_EQ(PriceChangeRecord::read(db()).present(), recorded);
        ASSERT_EQ(testPrompt().shown().size(), 2) << testPrompt().texts().join(u'|').toStdString();
        EXPECT_EQ(testPrompt().shown()[0].kind, ScriptedPrompt::Kind::OkCancel);
        EXPECT_EQ(testPrompt().shown()[1].text,
                  c.undo ? priceChangeText::undoCancelled : priceChangeText::changeCancelled);
        EXPECT_TRUE(settings->isEnabled());
        delete form;
    }
}

// However the work is stopped (its progress's "İptal" or Esc, the window's close through the window system or by the
// back office), the window tells the owner what it left before it goes: before the commit began, that nothing
// changed; once it began, that the work was done whole (every price changed or given back, the undo record with
// it). From then on the progress offers no "İptal" and no longer says that a stop changes nothing; Esc stops
// nothing. Each step of the commit is held until the stop has been given.
TEST_F(PriceChangeWindow, AStopSaysWhetherTheWorkWasDoneBeforeTheWindowGoes)
{
    const auto sum = [this] {
        return database.scalar(QStringLiteral("SELECT SUM(BirimSatisFiyati) + SUM(BirimSatisFiyati2) FROM Urunler"))
            .toLongLong();
    };
    enum class Stop { Cancel, Escape, WindowSystem, BackOffice };
    std::atomic<int> holdStep = 0; // 1: the log put on the disk (before the commit), 2: the commit
    std::atomic<bool> stopGiven = false;
    std::atomic<int> step = 0;
    database_detail::setCommitStepStart([&] {
        if (++step != holdStep)
            return;
        QElapsedTimer waited;
        waited.start();
        while (!stopGiven && waited.elapsed() < 10000)
            QThread::msleep(5);
    });
    const auto unhook = qScopeGuard([] { database_detail::setCommitStepStart({}); });
    struct Case
    {
        const char* what;
        bool undo;
        int step;
        Stop stop;
    };
    const Case cases[] = {
        {"the change, İptal before the commit", false, 1, Stop::Cancel},
        {"the change, Esc before the commit", false, 1, Stop::Escape},
        {"the change, closed through the window system before the commit", false, 1, Stop::WindowSystem},
        {"the change, closed by the back office before the commit", false, 1, Stop::BackOffice},
        {"the change, Esc once the commit began", false, 2, Stop::Escape},
        {"the change, closed through the window system once the commit began", false, 2, Stop::WindowSystem},
        {"the change, closed by the back office once the commit began", false, 2, Stop::BackOffice},
        {"the undo, İptal before the commit", true, 1, Stop::Cancel},
        {"the undo, closed through the window system before the commit", true, 1, Stop::WindowSystem},
        {"the undo, Esc once the commit began", true, 2, Stop::Escape},
        {"the undo, closed through the window system once the commit began", true, 2, Stop::WindowSystem},
        {"the undo, closed by the back office once the commit began", true, 2, Stop::BackOffice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openOnScreenFor(c.undo);
        const qint64 before = sum();
        const bool recorded = PriceChangeRecord::read(db()).present();
        holdStep = c.step;
        step = 0;
        stopGiven = false;
        QString labelAtTheStop;
        bool cancelOffered = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* progress = qobject_cast<QProgressDialog*>(topLevel(QStringLiteral("workProgress")));
            if (stopGiven || step < c.step || !progress || !progress->isVisible())
                return;
            labelAtTheStop = progress->labelText();
            if (c.step == 2 && qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
                progress->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") +
                                      QStringLiteral("/priceCommitting.png"));
            auto* cancel = progress->findChild<QPushButton*>();
            cancelOffered = cancel && cancel->isVisible() && cancel->isEnabled();
            switch (c.stop) {
            case Stop::Cancel:
                if (cancel)
                    cancel->click();
                break;
            case Stop::Escape:
                QTest::keyClick(progress, Qt::Key_Escape);
                break;
            case Stop::WindowSystem:
                form->windowHandle()->close();
                break;
            case Stop::BackOffice:
                form->close();
                break;
            }
            stopGiven = true;
        });
        watch.start();
        testPrompt().setNextAnswer(true);
        c.undo ? clickLabel(form, "Label2") : click(form, "degistir");
        watch.stop();
        flushDeletes();
        EXPECT_TRUE(stopGiven);
        const bool committed = c.step == 2;
        const bool closes = c.stop == Stop::WindowSystem || c.stop == Stop::BackOffice;
        EXPECT_EQ(cancelOffered, !committed);
        EXPECT_EQ(labelAtTheStop.contains(QStringLiteral("hiçbir fiyat değişmez")), !committed)
            << labelAtTheStop.toStdString();
        EXPECT_EQ(form.isNull(), closes);
        EXPECT_EQ(sum() == before, !committed);
        EXPECT_EQ(PriceChangeRecord::read(db()).present(), committed ? !c.undo : recorded);
        ASSERT_EQ(testPrompt().shown().size(), 2) << testPrompt().texts().join(u'|').toStdString();
        const QString told = testPrompt().shown()[1].text;
        if (!committed)
            EXPECT_EQ(told, c.undo ? priceChangeText::undoCancelled : priceChangeText::changeCancelled);
        else if (!closes) // Esc stopped nothing
            EXPECT_EQ(told, c.undo ? priceChangeText::undone : priceChangeText::changed);
        else
            EXPECT_EQ(told, c.undo ? priceChangeText::undone + priceChangeText::undoneThoughStopped
                                   : priceChangeText::changedThoughStopped);
        if (!form.isNull())
            form->close();
        flushDeletes();
    }
}

// The commit of the change (and of its undo) waits on the disk beside the window: with every write, sync and
// truncation of the database held from the click on, the window goes on answering (its timers fire, the progress says
// the work is being committed and offers no "İptal", a close through the window system is taken) until the disk is let
// go; the work is then whole, the window says so and closes.
TEST_F(PriceChangeWindowOnAHeldDisk, TheWindowAnswersWhileTheCommitWaitsOnTheDisk)
{
    const auto sum = [this] {
        return database.scalar(QStringLiteral("SELECT SUM(BirimSatisFiyati) + SUM(BirimSatisFiyati2) FROM Urunler"))
            .toLongLong();
    };
    const qint64 original = sum();
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "the undo" : "the change");
        openOnScreenFor(undo);
        typeRate(QStringLiteral("10"));
        const qint64 before = sum();
        const int heldBefore = disk.counts().held;
        int ticksWhileHeld = 0;
        bool saidCommitting = false;
        bool closeGiven = false;
        QTimer answering;
        answering.setInterval(10);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            if (disk.waiting() == 0)
                return;
            ++ticksWhileHeld;
            auto* progress = qobject_cast<QProgressDialog*>(topLevel(QStringLiteral("workProgress")));
            if (!progress || !progress->isVisible())
                return;
            const auto* cancel = progress->findChild<QPushButton*>();
            saidCommitting =
                progress->labelText() == (undo ? priceChangeText::undoCommitting : priceChangeText::changeCommitting) &&
                !(cancel && cancel->isVisible());
            if (!closeGiven) {
                if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
                    progress->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") +
                                          QStringLiteral("/priceCommittingOnAHeldDisk.png"));
                form->windowHandle()->close();
                closeGiven = true;
            } else if (saidCommitting && ticksWhileHeld >= 3) {
                disk.release();
            }
        });
        answering.start();
        disk.hold();
        testPrompt().setNextAnswer(true);
        undo ? clickLabel(form, "Label2") : click(form, "degistir");
        disk.letGo();
        answering.stop();
        flushDeletes();
        EXPECT_GT(disk.counts().held, heldBefore) << "the commit wrote nothing through the held disk";
        EXPECT_EQ(disk.counts().onMakersThread, 0) << "the window's thread waited on the disk";
        EXPECT_EQ(disk.counts().byDeadline, 0) << "the window did not answer while the commit waited on the disk";
        EXPECT_GE(ticksWhileHeld, 3);
        EXPECT_TRUE(saidCommitting);
        EXPECT_TRUE(closeGiven);
        EXPECT_TRUE(form.isNull()) << "the window stayed";
        // Whole: every price raised by 10 % (all of them are multiples of 0,001), or every price given back.
        if (undo)
            EXPECT_EQ(sum(), original);
        else
            EXPECT_EQ(sum() * 10, before * 11);
        EXPECT_EQ(PriceChangeRecord::read(db()).present(), !undo);
        ASSERT_EQ(testPrompt().shown().size(), 2) << testPrompt().texts().join(u'|').toStdString();
        EXPECT_EQ(testPrompt().shown()[1].text, undo ? priceChangeText::undone + priceChangeText::undoneThoughStopped
                                                     : priceChangeText::changedThoughStopped);
        delete form;
    }
}

TEST_F(PriceChangeWindow, TheRateBoxKeepsWholeNumbersInRangeAndFractionsAsTyped)
{
    open();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    auto* box = part<QAbstractSpinBox>(form, "zamOrani");
    const struct
    {
        const char* typed;
        const char* left;
    } cases[] = {{"2000", "1000"}, {"-150", "-99"}, {"2,5", "2,5"}, {"25", "25"}};
    for (const auto& c : cases) {
        typeRate(QString::fromLatin1(c.typed));
        part<QPushButton>(form, "Button3")->setFocus();
        EXPECT_EQ(rate().toStdString(), c.left) << c.typed;
    }
    box->stepBy(1);
    EXPECT_EQ(rate(), QStringLiteral("26"));
    typeRate(QStringLiteral("1000"));
    box->stepBy(1);
    EXPECT_EQ(rate(), QStringLiteral("1000"));
}

TEST_F(PriceChangeWindow, TheUndoLinkTurnsBlueUnderTheMouseOnlyWhileItWorks)
{
    database.exec(QStringLiteral("INSERT INTO FiyatDegisikligiKaydi (KayitNo, Kapsam, Oran) VALUES "
                                 "(1, 'Tüm Kategoriler', '10')"));
    open();
    QLabel* link = undoLink();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QApplication::sendEvent(link, &leave);
    EXPECT_NE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    link->setEnabled(false);
    QApplication::sendEvent(link, &enter);
    EXPECT_NE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// The window manager's close of the window (its ×, Alt+F4 while it had the keyboard) while the change's or the
// undo's progress shows over it: Qt takes no close of a window under a modal one, yet the user's stop must not be
// lost. The work stops as "İptal" stops it, every price as it was, and the window closes.
TEST_F(PriceChangeWindow, DISABLED_TheWindowManagersCloseUnderTheProgress)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    database.exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, BirimSatisFiyati2, "
                                 "KategoriNo) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 1000) SELECT 'Ürün ' || i, '9' || i, 123400, 123400, 1 FROM n"));
    const auto sum = [this] {
        return database.scalar(QStringLiteral("SELECT SUM(BirimSatisFiyati) + SUM(BirimSatisFiyati2) FROM Urunler"))
            .toLongLong();
    };
    for (const bool undo : {false, true}) {
        const std::string what = undo ? "the undo" : "the change";
        open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form)) << what;
        if (undo && !undoLink()->isEnabled()) {
            typeRate(QStringLiteral("15"));
            testPrompt().setNextAnswer(true);
            click(form, "degistir");
            ASSERT_TRUE(undoLink()->isEnabled()) << what;
        }
        testPrompt().clear();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form)) << what;
        const qint64 before = sum();
        const bool recorded = PriceChangeRecord::read(db()).present();
        const SlowProductWrites slow(db(), "UPDATE Urunler", 3, TraceWatch::Connections::AndOpenedMeanwhile);
        bool asked = false;
        bool stoppedByTheClose = false;
        QTimer watch;
        watch.setInterval(20);
        // Once the progress shows (a few products in), the work is held until the window manager has made it active
        // and the close has stopped the work.
        QObject::connect(&watch, &QTimer::timeout, form, [&] {
            QWidget* shown = topLevel(QStringLiteral("workProgress"));
            if (asked || !shown)
                return;
            asked = true;
            stoppedByTheClose = QTest::qWaitForWindowActive(shown, HangMs) &&
                                closeAndHoldTheWorkUntilItStops(form->winId(), QStringLiteral("workProgress"));
        });
        watch.start();
        testPrompt().setNextAnswer(true);
        undo ? clickLabel(form, "Label2") : click(form, "degistir");
        watch.stop();
        flushDeletes();
        EXPECT_TRUE(asked) << what;
        EXPECT_TRUE(stoppedByTheClose) << what << ": the close did not stop the work";
        EXPECT_TRUE(form.isNull()) << what << ": the window stayed";
        EXPECT_EQ(sum(), before) << what;
        EXPECT_EQ(PriceChangeRecord::read(db()).present(), recorded) << what;
        ASSERT_EQ(testPrompt().shown().size(), 2) << what << ": " << testPrompt().texts().join(u'|').toStdString();
        EXPECT_EQ(testPrompt().shown()[1].text,
                  undo ? priceChangeText::undoCancelled : priceChangeText::changeCancelled)
            << what;
        delete form;
    }
}

// A close that lands while the box after the change shows (as the end of the program closes every window, or a close
// held while the box showed lands in the turn it goes) closes the window once the box has returned: deleted in the
// box's event loop, the window took the box on the stack along, and the code after the box read the deleted window.
// The change was done whole before the box, and nothing more is written.
TEST_F(PriceChangeWindow, ClosedWhileItsBoxShowsItGoesOnceTheBoxHasReturned)
{
    open();
    const RealBoxes boxes;
    typeRate(QStringLiteral("15"));
    const CloseWhileTheBoxShows closing(form);
    testPrompt().setNextAnswer(true);
    click(form, "degistir");
    EXPECT_EQ(closing.told(), QStringLiteral("Fiyatlar Değiştirildi."));
    EXPECT_TRUE(closing.windowThereAfterItsClose());
    flushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_EQ(price(bread), money("11.4885"));
    EXPECT_EQ(price(soap), money("23"));
    EXPECT_TRUE(PriceChangeRecord::read(db()).present());
}

// The window manager's close once the commit of the change (or of its undo) has begun: the commit held until the
// window has the close, however long that takes on a busy machine. The work is done whole, the window says so, and
// then closes.
TEST_F(PriceChangeWindow, DISABLED_TheWindowManagersCloseDuringTheCommit)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const auto sum = [this] {
        return database.scalar(QStringLiteral("SELECT SUM(BirimSatisFiyati) + SUM(BirimSatisFiyati2) FROM Urunler"))
            .toLongLong();
    };
    WorkProgress::keepClosesUnderBoxes();
    std::atomic<int> step = 0;
    std::atomic<bool> committing = false;
    std::atomic<bool> taken = false;
    database_detail::setCommitStepStart([&] {
        if (++step != 2) // the commit, after the log went on the disk
            return;
        committing = true;
        QElapsedTimer waited;
        waited.start();
        while (!taken && waited.elapsed() < HangMs)
            QThread::msleep(5);
    });
    const auto unhook = qScopeGuard([] { database_detail::setCommitStepStart({}); });
    for (const bool undo : {false, true}) {
        const std::string what = undo ? "the undo" : "the change";
        openOnScreenFor(undo);
        const qint64 before = sum();
        step = 0;
        committing = false;
        taken = false;
        bool asked = false;
        std::optional<CloseEventSeen> closeSeen; // made within the work, after its guard
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, form, [&] {
            if (asked || !committing)
                return;
            closeSeen.emplace(form.data(), taken);
            asked = askWindowManagerToClose(form->winId());
        });
        watch.start(20);
        testPrompt().setNextAnswer(true);
        undo ? clickLabel(form, "Label2") : click(form, "degistir");
        watch.stop();
        closeSeen.reset();
        flushDeletes();
        EXPECT_TRUE(asked) << what;
        EXPECT_TRUE(taken) << what << ": the close did not reach the window during the commit";
        EXPECT_TRUE(form.isNull()) << what << ": the window stayed";
        EXPECT_NE(sum(), before) << what << ": the work was not done whole";
        EXPECT_EQ(PriceChangeRecord::read(db()).present(), !undo) << what;
        ASSERT_EQ(testPrompt().shown().size(), 2) << what << ": " << testPrompt().texts().join(u'|').toStdString();
        EXPECT_EQ(testPrompt().shown()[1].text, undo ? priceChangeText::undone + priceChangeText::undoneThoughStopped
                                                     : priceChangeText::changedThoughStopped)
            << what;
        delete form;
    }
}

TEST(PriceChangeWindowOnX11, TheWindowManagersCloseDuringTheCommitWaitsForTheWorkAndSaysItWasDone)
{
    runDisabledTestOnX11("PriceChangeWindow", "TheWindowManagersCloseDuringTheCommit");
}

TEST(PriceChangeWindowOnX11, TheWindowManagersCloseWhileTheProgressShowsStopsTheWorkAndClosesTheWindow)
{
    runDisabledTestOnX11("PriceChangeWindow", "TheWindowManagersCloseUnderTheProgress");
}

} // namespace
