// What reaches the program later than anything its user did (the start's check of the database file, the background
// picture read beside the window): while the sale screen shows, a scanner may be typing into it, and the news goes to
// its notice, which takes no key; with the till closed, the administrator is at the main window and a box tells it.
#include "ProgramDatabase.h"

#include "platform/ScreenMetrics.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/ui/HomeTileButton.h"
#include "sale/SaleNoticeBar.h"
#include "sale/UnitUrunSatis.h"
#include "shell/Mdiunit.h"
#include "support/TestEnvironment.h"
#include "support/TextFitCheck.h"
#include "support/WindowDriver.h"
#include "support/X11Display.h"
#include "support/db/ShopSeed.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

const QString kBarcode = QStringLiteral("8690000000001");
const QString kMissingPicture = QStringLiteral("Arka Plan Resmi Silinmiş Veya Konumu Değiştirilmiş !");

// Runs the windows until done() holds; the limit only guards against a broken program.
bool until(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 30000);
}

class LateNews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(SettingsStore().filePath());
        ScreenMetrics::setForTesting({QRect(QPoint(0, 0), kScreen)});
        testPrompt().clear();
        ShopSeed(Database::connection())
            .product(QStringLiteral("ÇAY"))
            .barcode(kBarcode)
            .price(Currency::fromRaw(125000))
            .group(QStringLiteral("GENEL"), 1)
            .stock(Currency::fromRaw(100000))
            .add();
    }

    void TearDown() override
    {
        end();
        ScreenMetrics::resetForTesting();
    }

    void end()
    {
        screen.reset();
        form.reset();
        flushDeletes();
        testPrompt().clear();
    }

    // The program's start: the sale screen on the glass with the barcode box focused, the main window under it,
    // shown without taking the keyboard. With tillShown false the till is closed before anything arrives.
    void start(bool tillShown = true)
    {
        form = std::make_unique<TMdiForm>(session);
        screen = createSaleScreen(session);
        form->attachSaleScreen(*screen);
        if (!tillShown) {
            // As the administrator leaves it: KAPAT's question, "Evet".
            testPrompt().setNextAnswer(true);
            screen->close();
            testPrompt().clear();
            form->show();
            return;
        }
        waitUntilPainted(screen.get());
        form->setAttribute(Qt::WA_ShowWithoutActivating);
        form->show();
        screen->raise();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        ASSERT_TRUE(until([&] { return QApplication::focusWidget() == barcode(); }));
    }

    // A shop database whose last page, a table's root, is overwritten: the quick check finds it. In a folder named
    // as a shop may name it, deep enough that the message shows the path's last 120 letters.
    QString damagedDatabase() const
    {
        const QString folder = db.folder() + QStringLiteral("/Mağaza Verileri/Merkez Şube/Kasa Bilgisayarı 1/2024 Yılı "
                                                            "Kayıtları/Veritabanı ve Yedekler");
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/veritabani.db");
        QString error;
        EXPECT_TRUE(Database::create(path, &error)) << error.toStdString();
        EXPECT_GT(QDir::toNativeSeparators(path).size(), 120);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.seek(file.size() - 4096));
        file.write(QByteArray(4096, '\x5a'));
        return path;
    }

    static QString damageMessage(const QString& path)
    {
        const QString shown = QDir::toNativeSeparators(path);
        return QStringLiteral("Veritabanı dosyasında hasar bulundu:\n%1\nProgramı kapatıp son yedeğinizi bu dosyanın "
                              "yerine kopyalayarak geri yükleyiniz; hasarlı dosyayı silmeyip saklayınız.")
            .arg(shown.size() > 120 ? QChar(0x2026) + shown.right(120) : shown);
    }

    // Starts the check as the program does after the till's first paint: at once for a small file, or beside the
    // window; either answers later, from the event loop.
    void checkDatabase(const QString& path, bool beside)
    {
        form->checkDatabase(path, beside ? 0 : DatabaseCheck::kBackgroundFromBytes);
    }

    SaleNoticeBar* notices() const { return part<SaleNoticeBar>(screen.get(), QStringLiteral("SaleNoticeBar")); }
    QLineEdit* barcode() const { return part<QLineEdit>(screen.get(), QStringLiteral("seriNumarasi")); }
    int cartLines() const
    {
        return ProgramDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM GeciciSatilanUrunler")).toInt();
    }
    bool told(int news) const { return notices()->waiting().size() == news || !testPrompt().shown().isEmpty(); }

    static constexpr QSize kScreen{1024, 768};
    ProgramDatabase db;
    Session session;
    std::unique_ptr<TMdiForm> form;
    std::unique_ptr<TFormUrunSatis> screen;
};

} // namespace

// The check's finding while the till shows: on the notice, the keyboard still in the barcode box, whether the check
// ran at once or beside the window. It is serious: it stays there, through a close of the till and the next opening,
// until touched.
TEST_F(LateNews, TheDatabaseChecksFindingGoesToTheTillsNoticeAndStaysUntilTouched)
{
    const QString damaged = damagedDatabase();
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside the window" : "at once");
        start();
        checkDatabase(damaged, beside);
        ASSERT_TRUE(until([&] { return told(1); }));
        EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
        EXPECT_EQ(notices()->waiting().join(u'|').toStdString(), damageMessage(damaged).toStdString());
        EXPECT_TRUE(notices()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), barcode());

        // Closed before anyone touched it (KAPAT, "Evet"), the till shows it again at its next opening.
        testPrompt().setNextAnswer(true);
        screen->close();
        testPrompt().clear();
        QTest::mouseClick(part<HomeTileButton>(form.get(), QStringLiteral("sSpeedButton2")), Qt::LeftButton);
        ASSERT_TRUE(screen->isVisible());
        EXPECT_TRUE(notices()->isVisible());
        EXPECT_EQ(notices()->fullText().toStdString(), damageMessage(damaged).toStdString());
        QTest::mouseClick(notices(), Qt::LeftButton);
        EXPECT_FALSE(notices()->isVisible());
        EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
        end();
    }
}

// With the till closed the main window is in front: the news is a box over it, as it was.
TEST_F(LateNews, WithTheTillClosedTheNewsIsABoxOverTheMainWindow)
{
    const QString damaged = damagedDatabase();
    ASSERT_TRUE(settings::ResimYolu.set(QDir(db.folder()).filePath(QStringLiteral("silinmis.jpg"))));
    start(false);
    checkDatabase(damaged, true);
    ASSERT_TRUE(until([&] { return !form->backgroundLoading() && testPrompt().shown().size() == 2; }))
        << testPrompt().texts().join(" | ").toStdString();
    QStringList texts = testPrompt().texts();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{kMissingPicture, damageMessage(damaged)}));
    for (const ScriptedPrompt::Shown& box : testPrompt().shown()) {
        EXPECT_EQ(box.kind,
                  box.text == kMissingPicture ? ScriptedPrompt::Kind::Information : ScriptedPrompt::Kind::Warning);
    }
    EXPECT_TRUE(notices()->waiting().isEmpty());
}

// The background picture is read beside the window from the start: a missing one is told on the till's notice.
TEST_F(LateNews, AMissingBackgroundPictureIsToldOnTheTillsNotice)
{
    ASSERT_TRUE(settings::ResimYolu.set(QDir(db.folder()).filePath(QStringLiteral("silinmis.jpg"))));
    start();
    ASSERT_TRUE(until([&] { return !form->backgroundLoading(); }));
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    EXPECT_EQ(notices()->waiting().join(u'|').toStdString(), kMissingPicture.toStdString());
    EXPECT_TRUE(notices()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), barcode());
}

// At a real keyboard: the check's finding arrives while the till has the keyboard, and the scanner's digits and Enter
// (through the X server to whatever has the keyboard) land in the barcode box, the product in the cart, the finding on
// the notice, read whole at the smallest till.
TEST_F(LateNews, DISABLED_AScanAfterTheDatabaseChecksFindingLandsInTheCart)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString damaged = damagedDatabase();
    start();
    checkDatabase(damaged, true);
    ASSERT_TRUE(until([&] { return told(1); }));

    ASSERT_TRUE(xdotoolDid({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), kBarcode}));
    ASSERT_TRUE(xdotoolDid({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(until([&] { return cartLines() == 1; })) << barcode()->text().toStdString();
    EXPECT_TRUE(barcode()->text().isEmpty());
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    EXPECT_EQ(notices()->waiting().join(u'|').toStdString(), damageMessage(damaged).toStdString());
    EXPECT_EQ(QApplication::focusWidget(), barcode());
    EXPECT_EQ(focusedX11Window(), quint64(screen->winId()));

    const QImage shot = screen->grab().toImage();
    if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
        shot.save(qEnvironmentVariable("KARVEN_WALK_GRABS") + QStringLiteral("/saleNotice-damage-1024.png"));
    EXPECT_TRUE(notices()->isVisible());
    EXPECT_FALSE(notices()->paintedText().elided) << notices()->paintedText().lines.join(u'|').toStdString();
    EXPECT_TRUE(notices()->paintedText().fits) << notices()->paintedText().lines.join(u'|').toStdString();
    EXPECT_EQ(textFitProblems(screen.get()), QStringList());
}

TEST(LateNewsOnX11, AScanAfterTheDatabaseChecksFindingLandsInTheCart)
{
    runDisabledTestOnX11("LateNews", "AScanAfterTheDatabaseChecksFindingLandsInTheCart", QSize(1024, 768));
}
