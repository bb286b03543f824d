/*
 * Tests the barcode counters. nextBarcodeNumber turns stored decimal text into the next number,
 * with no width limit. generateBarcode reads a counter's setting, skips barcodes that products
 * already use, stores the new barcode at once and hands it back. The Normal counter starts at
 * 72000001 and the Weighed counter at 2700001 when the setting is absent or the catalogue is
 * empty. Stored text that is not a number yields an error and is left as it was.
 */
#include "CatalogueFixture.h"

#include "catalogue/logic/BarcodeCounter.h"
#include "platform/Settings.h"

using namespace karven;
using namespace karven::test;

namespace {

// Removes both counter settings before every test, so a value left by an earlier test cannot shift
// the expected numbers.
class BarcodeCounterTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        for (BarcodeCounter c : {BarcodeCounter::Normal, BarcodeCounter::Weighed})
            ASSERT_TRUE(barcodeCounterSetting(c).remove());
    }
};

} // namespace

TEST(BarcodeNumbers, NextNumberCarriesWithoutLimit)
{
    // Leading zeros are dropped ("0099" gives "100") and a carry adds a digit ("999" gives
    // "1000").
    const std::pair<const char*, const char*> cases[] = {
        {"72000099", "72000100"}, {"72000001", "72000002"}, {"2700001", "2700002"}, {"999", "1000"}, {"0099", "100"}};
    for (const auto& [stored, next] : cases)
        EXPECT_EQ(nextBarcodeNumber(QString::fromLatin1(stored)), QString::fromLatin1(next)) << stored;
    for (const char* bad : {"", "abc", "12a", "-5", "1,5", "1234567890123456789"})
        EXPECT_FALSE(nextBarcodeNumber(QString::fromLatin1(bad))) << bad;
}

TEST_F(BarcodeCounterTest, CounterTable)
{
    // The product with barcode 100 keeps the catalogue non-empty. Simit takes 72000101, so a
    // counter at 72000100 must jump to 72000102.
    addProduct(QStringLiteral("Ekmek"), QStringLiteral("100"));
    addProduct(QStringLiteral("Simit"), QStringLiteral("72000101"));
    struct Case
    {
        BarcodeCounter counter;
        const char* stored; // nullptr: absent
        const char* given;
    };
    const Case cases[] = {
        {BarcodeCounter::Normal, "72000099", "72000100"}, {BarcodeCounter::Normal, nullptr, "72000001"},
        {BarcodeCounter::Normal, "72000100", "72000102"}, // 72000101 is taken
        {BarcodeCounter::Weighed, "2700041", "2700042"},  {BarcodeCounter::Weighed, nullptr, "2700001"},
    };
    for (const Case& c : cases) {
        const Setting& setting = barcodeCounterSetting(c.counter);
        if (c.stored)
            ASSERT_TRUE(setting.set(QString::fromLatin1(c.stored)));
        else
            ASSERT_TRUE(setting.remove());
        const GeneratedBarcode generated = generateBarcode(c.counter, db());
        EXPECT_TRUE(generated.error.isEmpty()) << generated.error.toStdString();
        EXPECT_EQ(generated.barcode, QString::fromLatin1(c.given)) << c.stored;
        // The setting already holds the new barcode when generateBarcode returns.
        EXPECT_EQ(setting.value(), QString::fromLatin1(c.given)) << "stored at once";
    }
}

TEST_F(BarcodeCounterTest, CountersLiveUnderTheirOwnSettings)
{
    addProduct(QStringLiteral("Ekmek"), QStringLiteral("100"));
    // The Normal counter is read from SonOlusanBarkod in the Lantika settings store, and the
    // Weighed counter from SonOlusanBarkod2 in the Karven store. Each call advances its own
    // counter by one.
    SettingsStore(SettingsStore::Application::Lantika)
        .setValue(QStringLiteral("SonOlusanBarkod"), QStringLiteral("72000010"));
    SettingsStore(SettingsStore::Application::Karven)
        .setValue(QStringLiteral("SonOlusanBarkod2"), QStringLiteral("2700010"));
    EXPECT_EQ(generateBarcode(BarcodeCounter::Normal, db()).barcode, QStringLiteral("72000011"));
    EXPECT_EQ(generateBarcode(BarcodeCounter::Normal, db()).barcode, QStringLiteral("72000012"));
    EXPECT_EQ(generateBarcode(BarcodeCounter::Weighed, db()).barcode, QStringLiteral("2700011"));
}

TEST_F(BarcodeCounterTest, EmptyCatalogueStartsAgainAtTheSeed)
{
    // No product exists, so the stored 72000500 is ignored, and the restart value 72000001
    // replaces it in the setting.
    ASSERT_TRUE(settings::SonOlusanBarkod.set(QStringLiteral("72000500")));
    EXPECT_EQ(generateBarcode(BarcodeCounter::Normal, db()).barcode, QStringLiteral("72000001"));
    EXPECT_EQ(settings::SonOlusanBarkod.value(), QStringLiteral("72000001"));
}

TEST_F(BarcodeCounterTest, StoredTextThatIsNoNumberIsReportedAndKept)
{
    // A product keeps the catalogue non-empty, so the stored text is actually parsed instead of
    // being skipped for the seed.
    addProduct(QStringLiteral("Ekmek"), QStringLiteral("100"));
    ASSERT_TRUE(settings::SonOlusanBarkod2.set(QStringLiteral("27A")));
    const GeneratedBarcode generated = generateBarcode(BarcodeCounter::Weighed, db());
    EXPECT_TRUE(generated.barcode.isEmpty());
    EXPECT_EQ(generated.error,
              QStringLiteral("Son oluşturulan barkod kaydı (\"27A\") bir sayı değil; yeni barkod oluşturulamadı."));
    EXPECT_EQ(settings::SonOlusanBarkod2.value(), QStringLiteral("27A"));
}
