// What the settings window saves about receipts is what the till does at the next payment.
#include "settings/UnitUreticiBilgileriD.h"

#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "sale/UnitUrunSatis.h"
#include "support/FakePrinterSink.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/TestDatabase.h"
#include "users/logic/Session.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

using namespace karven;
using namespace karven::test;

namespace {

class ReceiptSettingsAtTheTillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_database.error().isEmpty());
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        SettingsStore settings;
        for (const QString& name : settings.names())
            settings.remove(name);
        m_database.exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, "
                                       "StoktakiBirimMiktari) VALUES ('EKMEK', '8690001', 125000, 1000000)"));
    }

    void TearDown() override
    {
        m_screen.reset();
        flushDeletes();
        ScreenMetrics::resetForTesting();
    }

    // In the settings window: the cash group's choice saved, and the receipt printer chosen and saved.
    void setUpCashReceipt(const char* mode, const QString& printer = {})
    {
        QPointer<TformUreticiBilgileriD> window = TformUreticiBilgileriD::open(m_database.db(), nullptr, {});
        part<QRadioButton>(window, (std::string("NakitSatisFisi") + mode).c_str())->click();
        click(window, "sBitBtn1");
        if (!printer.isEmpty()) {
            choose(window, "ComboBox1", printer);
            click(window, "sBitBtn4");
        }
        QTest::mouseClick(part<QAbstractButton>(window, "kapat"), Qt::LeftButton);
        flushDeletes();
        EXPECT_TRUE(window.isNull());
        testPrompt().clear();
    }

    // A cash sale of one bread on a freshly opened sale screen.
    void sellForCash()
    {
        m_screen = std::make_unique<TFormUrunSatis>(m_database.db(), m_session);
        m_screen->setGeometry(0, 0, 1366, 768);
        m_screen->show();
        auto* barcode = part<QLineEdit>(m_screen.get(), "seriNumarasi");
        typeInto(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        QTest::mouseClick(part<QWidget>(m_screen.get(), "NakitSatis"), Qt::LeftButton);
    }

    int sales() const { return m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM Satislar")).toInt(); }

    TestDatabase m_database;
    FakePrinterSink m_printers{{QStringLiteral("Fis58"), QStringLiteral("Mutfak")}};
    Session m_session;
    std::unique_ptr<TFormUrunSatis> m_screen;
};

} // namespace

TEST_F(ReceiptSettingsAtTheTillTest, CashSetToNoReceiptAsksNothingAndPrintsNothing)
{
    setUpCashReceipt("4");
    sellForCash();
    EXPECT_EQ(sales(), 1);
    EXPECT_EQ(topLevel("FormDialog"), nullptr);
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    EXPECT_TRUE(m_printers.jobs.isEmpty());
}

TEST_F(ReceiptSettingsAtTheTillTest, AskingIsWhatTheTillDoesUntilTheCashGroupIsSaved)
{
    setUpCashReceipt("3");
    sellForCash();
    QWidget* question = topLevel("FormDialog");
    ASSERT_NE(question, nullptr) << "the question window is what asking looks like";
    EXPECT_EQ(sales(), 0);
    question->close();
    flushDeletes();
}

TEST_F(ReceiptSettingsAtTheTillTest, AutomaticPrintingGoesToThePrinterChosenInTheSettings)
{
    setUpCashReceipt("1", QStringLiteral("Mutfak"));
    sellForCash();
    EXPECT_EQ(sales(), 1);
    ASSERT_EQ(m_printers.jobs.size(), 1);
    EXPECT_EQ(m_printers.jobs.first().printerName, QStringLiteral("Mutfak"));
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
}
