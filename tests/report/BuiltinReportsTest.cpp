#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

QList<QVariantMap> shopRow()
{
    return {{{QStringLiteral("UreticiAdi"), QStringLiteral("KARVEN MARKET")}}};
}

} // namespace

TEST(InventoryReport, SummaryTotalsOfTwoProducts)
{
    auto item = [](const char* name, const char* stock, const char* purchase, const char* sale) {
        return QVariantMap{{QStringLiteral("UrunAdi"), QString::fromLatin1(name)},
                           {QStringLiteral("GrupAdi"), QStringLiteral("GENEL")},
                           {QStringLiteral("StoktakiBirimMiktari"), moneyField(stock)},
                           {QStringLiteral("BirimAlisFiyati"), moneyField(purchase)},
                           {QStringLiteral("BirimSatisFiyati"), moneyField(sale)}};
    };
    ReportData data;
    data.addDataSet(reportNames::products, {item("Bir", "2", "10", "15"), item("Iki", "3", "20", "30")});
    data.addDataSet(reportNames::shop, shopRow());
    const ReportDocument document = laidOut(inventoryReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    EXPECT_EQ(page.size, QSizeF(210, 297));
    const QStringList texts = page.texts();
    // GENEL TOPLAM row, then TOPLAM CİRO, TOPLAM KÂR and the row count.
    for (const char* expected : {"30,00", "80,00", "45,00", "120,00", "40,00", "2,00", "STOK/ÜRÜN LİSTESİ",
                                 "Grup Adı : GENEL", "KARVEN MARKET", "09.03.2024"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(texts.count(QStringLiteral("120,00")), 2); // sale value, and the turnover it should bring
}

TEST(LowStockReport, RunsOfOneGroupAreSummedSeparately)
{
    auto item = [](const char* group, const char* name, QVariant stock, const char* purchase, const char* sale) {
        return QVariantMap{{QStringLiteral("GrupAdi"), QString::fromLatin1(group)},
                           {QStringLiteral("UrunAdi"), QString::fromLatin1(name)},
                           {QStringLiteral("SeriNumarasi"), QStringLiteral("100")},
                           {QStringLiteral("StoktakiBirimMiktari"), stock},
                           {QStringLiteral("BirimAlisFiyati"), QString::fromLatin1(purchase)},
                           {QStringLiteral("BirimSatisFiyati"), QString::fromLatin1(sale)},
                           {QStringLiteral("LIMIT"), QStringLiteral("5")}};
    };
    ReportData data;
    // Staged as text, as the list copies them; the empty stock stays empty.
    data.addDataSet(reportNames::lowStock,
                    {item("A", "Bir", QStringLiteral("2"), "10", "12.5"),
                     item("B", "Iki", QStringLiteral("5"), "1", "2"), item("A", "Uc", QString(), "4", "6")});
    data.addDataSet(reportNames::shop, shopRow());
    const QStringList texts = allTexts(laidOut(lowStockReport(), data));
    EXPECT_EQ(texts.filter(QStringLiteral("GRUP ADI")),
              (QStringList{QStringLiteral("  GRUP ADI : A"), QStringLiteral("  GRUP ADI : B"),
                           QStringLiteral("  GRUP ADI : A")}));
    // Group sums of stock × price: A 20,00/25,00, B 5,00/10,00, second A 0,00/0,00; grand 25,00/35,00.
    QStringList sums;
    const QStringList all = texts;
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        if (all.at(i).endsWith(QStringLiteral("Tutarı :")))
            sums.append(all.at(i + 1));
    }
    EXPECT_EQ(sums, (QStringList{"20,00", "25,00", "5,00", "10,00", "0,00", "0,00", "25,00", "35,00"}));
}

TEST(DaySummaryReport, ObjectsStandAtTheirFixedPlaces)
{
    QVariantMap first;
    QVariantMap second;
    for (int i = 1; i <= 10; ++i) {
        first.insert(QStringLiteral("Alan%1").arg(i), QStringLiteral("T1-%1").arg(i));
        second.insert(QStringLiteral("Alan%1").arg(i), QStringLiteral("T2-%1").arg(i));
    }
    second.insert(QStringLiteral("Alan5"), QStringLiteral("Yönetici : Ali"));
    ReportData data;
    data.addDataSet(reportNames::daySummary, {first});
    data.addDataSet(reportNames::daySummary2, {second});
    data.addDataSet(reportNames::shop, shopRow());
    const ReportDocument document = laidOut(daySummaryReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    EXPECT_EQ(page.size, QSizeF(72, 130));
    struct Case
    {
        const char* text;
        double left;
        double top;
    };
    // Positions from the printable area's corner (3.3 mm left, 10 mm top margin).
    for (const Case& c :
         {Case{"09.03.2024", 35, -7.5}, Case{"14:05:30", 35, -2.5}, Case{"TOPLAM CİRO :", 0, 20}, Case{"T1-1", 40, 20},
          Case{"TOP. YAPILAN ÖDEME :", 0, 60}, Case{"T2-4", 40, 60}, Case{"Kasiyer 3 :", 6, 84}, Case{"T2-8", 24, 86},
          Case{"T1-8", 39, 86}, Case{"Yönetici : Ali", 0, 105}}) {
        const PlacedObject* object = page.findText(QString::fromUtf8(c.text));
        ASSERT_NE(object, nullptr) << c.text;
        EXPECT_NEAR(object->rect.left(), 3.3 + c.left, 1e-9) << c.text;
        EXPECT_NEAR(object->rect.top(), 10 + c.top, 1e-9) << c.text;
    }
}
