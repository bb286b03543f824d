/*
 * Checks the scale text file that writeScaleFile builds from products in the weighed-goods group,
 * and the single line that scalefile::line formats for one product. The fixture inserts products
 * into a fresh test database through ProductStore and calls writeScaleFile with a temporary
 * folder. It then reads TERAZI.TXT back as raw bytes, so the single-byte encoding and the CRLF
 * line ends are compared exactly. Each line is the barcode, ten blanks and a 32-character field,
 * with the name on the left and the price right-aligned at its end. Further tests cover a NULL
 * price, an empty group that leaves an old file in place, and a folder that does not exist.
 */
#include "settings/logic/ScaleTextFile.h"

#include "data/CatalogueListStore.h"
#include "data/ProductStore.h"
#include "support/Money.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

class ScaleTextFileTest : public ::testing::Test
{
protected:
    // Inserts a product in WeighedGoodsGroup, the group the file is built from. It returns
    // p.UrunNo as it stands after insert, so a test can address that row in SQL.
    qint64 weighed(const QString& name, const char* barcode, const char* price)
    {
        Product p;
        p.UrunAdi = name;
        p.SeriNumarasi = QString::fromLatin1(barcode);
        p.BirimSatisFiyati = money(price);
        p.GrupAdi = WeighedGoodsGroup;
        EXPECT_TRUE(m_products.insert(p));
        return p.UrunNo;
    }

    QByteArray written() const
    {
        // If the file cannot be opened, the expectation fails and readAll gives an empty array, so
        // the comparison that follows fails too.
        QFile file(m_folder.filePath(QStringLiteral("TERAZI.TXT")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Declared before m_products because members are built in declaration order, and m_products
    // takes m_t.db() in its initializer.
    TestDatabase m_t;
    ProductStore m_products{m_t.db()};
    // Each test gets its own empty folder, removed with the fixture, so a TERAZI.TXT from another
    // test never shows up here.
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(ScaleTextFileTest, FourWeighedProductsGiveTheExpectedBytes)
{
    weighed(QStringLiteral("Domates"), "2700001", "12.50");
    weighed(QStringLiteral("Şeftali"), "2700002", "100");
    Product other;
    other.UrunAdi = QStringLiteral("Çay");
    other.SeriNumarasi = QStringLiteral("8690001");
    other.BirimSatisFiyati = money("10");
    ASSERT_TRUE(m_products.insert(other)); // not sold by weight: not in the file
    weighed(QStringLiteral("Organik Köy Domatesi Özel"), "2700003", "999.99");
    weighed(QStringLiteral("Biber"), "27000044", "7.25");

    const ScaleFileResult result = writeScaleFile(m_t.db(), QDir(m_folder.path()));
    ASSERT_EQ(result.outcome, ScaleFileResult::Outcome::Written) << result.message.toStdString();
    // Four lines, because Çay has no group and is left out.
    EXPECT_EQ(result.lines, 4);
    EXPECT_EQ(result.message, QStringLiteral("TERAZI.TXT dosyası başarılı bir şekilde %1 klasörüne kaydedilmiştir. \r\n"
                                             "Lütfen  Admin Teraziye yüklemeden txt dosyanızı kontrol ediniz.")
                                  .arg(QDir::toNativeSeparators(m_folder.path())));

    // Each line is the barcode, ten blanks, 32 characters and CRLF. The three 7-digit barcodes
    // give 51 bytes each and the 8-digit one gives 52, hence 205. "Organik Köy Domatesi Özel" is
    // exactly 25 characters, so with the 6-character 999,99 one blank sits between them. Prices
    // use a decimal comma and drop trailing zeros: 12.50 becomes 12,5.
    const QByteArray expected = "2700001          Domates                     12,5\r\n"
                                "2700002          \xDE"
                                "eftali                      100\r\n"
                                "2700003          Organik K\xF6y Domatesi \xD6zel 999,99\r\n"
                                "27000044          Biber                       7,25\r\n";
    EXPECT_EQ(expected.size(), 205);
    EXPECT_EQ(written(), expected);
}

TEST_F(ScaleTextFileTest, EveryLineKeepsItsPriceAtTheSameColumnWhateverTheNameAndPrice)
{
    struct Case
    {
        const char* what;
        QString name;
        const char* price;
        QByteArray field; // the 32 characters after the ten blanks
    };
    // Thirty characters, five more than the 25 a name may keep.
    const QString thirty = QStringLiteral("Kırmızı Kapya Biber Çok Tatlı1");
    ASSERT_EQ(thirty.size(), 30);
    // The rule these cases trace: the name keeps at most 25 characters, and at most 31 minus the
    // price length, so a blank stays before the price. For 1234,56 that is 31 − 7 = 24 characters,
    // then one blank and seven price characters fill the 32. In the code-page case, the emoji
    // gives one '?' although it is two UTF-16 units, and the s with its combining mark gives one
    // byte. The name therefore fills 13 places and 16 blanks pad it to the 3-character price.
    const Case cases[] = {
        {"six-letter name, five-character price", QStringLiteral("Marul1"), "12.75",
         "Marul1" + QByteArray(21, ' ') + "12,75"},
        {"whole price below 100", QStringLiteral("Nane"), "5", "Nane" + QByteArray(27, ' ') + "5"},
        {"two-digit price", QStringLiteral("Nane"), "10", "Nane" + QByteArray(26, ' ') + "10"},
        {"name over 25 characters is cut to 25", thirty, "5",
         "K\xFDrm\xFDz\xFD Kapya Biber \xC7ok T" + QByteArray(6, ' ') + "5"},
        {"a long price cuts the name further, one blank stays", thirty, "1234.56",
         "K\xFDrm\xFDz\xFD Kapya Biber \xC7ok " + QByteArray(1, ' ') + "1234,56"},
        {"empty name", QString(), "12.5", QByteArray(28, ' ') + "12,5"},
        {"outside the code page, control characters, decomposed letters",
         QStringLiteral("Çilek 🍓 ä€\ns") + QChar(0x0327) + QStringLiteral("Ð"), "3.2",
         "\xC7ilek ? \xE4\x80?\xFE?" + QByteArray(16, ' ') + "3,2"},
        {"four decimals kept, trailing zeros dropped", QStringLiteral("Safran"), "1.2340",
         "Safran" + QByteArray(21, ' ') + "1,234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Product p;
        p.SeriNumarasi = QStringLiteral("2712345");
        p.UrunAdi = c.name;
        p.BirimSatisFiyati = money(c.price);
        // Formats one product without the database, so the layout is checked apart from the query.
        const QByteArray line = scalefile::line(p);
        EXPECT_EQ(line, "2712345" + QByteArray(10, ' ') + c.field + "\r\n");
        // Checks the table itself, since a miscounted field would make the line comparison above
        // prove nothing.
        EXPECT_EQ(c.field.size(), 32);
    }
}

TEST_F(ScaleTextFileTest, AnEmptyPriceIsWrittenAsTheZeroTheTillCharges)
{
    const qint64 id = weighed(QStringLiteral("Maydanoz"), "2700009", "1");
    // Sets the price to NULL directly in the table, after insert. The file then shows 0
    // right-aligned at the end of the field.
    m_t.exec(QStringLiteral("UPDATE Urunler SET BirimSatisFiyati = NULL WHERE UrunNo = %1").arg(id));
    ASSERT_EQ(writeScaleFile(m_t.db(), QDir(m_folder.path())).outcome, ScaleFileResult::Outcome::Written);
    EXPECT_EQ(written(), "2700009          Maydanoz                       0\r\n");
}

TEST_F(ScaleTextFileTest, WithoutWeighedProductsNothingIsWrittenAndAnOldFileStays)
{
    // Written first, so the test can show that the old file survives untouched when there is no
    // weighed product.
    QFile old(m_folder.filePath(QStringLiteral("TERAZI.TXT")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski\r\n");
    old.close();

    const ScaleFileResult result = writeScaleFile(m_t.db(), QDir(m_folder.path()));
    EXPECT_EQ(result.outcome, ScaleFileResult::Outcome::NoProducts);
    EXPECT_EQ(result.message,
              QStringLiteral("Lütfen Önce \"Terazili Ürün Grubu\" Adlı bir grup ya da Terazili Ürün Ekleyiniz."));
    EXPECT_EQ(written(), "eski\r\n");
}

TEST_F(ScaleTextFileTest, AFolderThatCannotTakeTheFileIsReportedNotCelebrated)
{
    weighed(QStringLiteral("Domates"), "2700001", "12.5");
    // Points at a subfolder that is never created. The outcome must be Failed with a message, not
    // Written, and no file may appear there.
    const ScaleFileResult result = writeScaleFile(m_t.db(), QDir(m_folder.filePath(QStringLiteral("yok"))));
    EXPECT_EQ(result.outcome, ScaleFileResult::Outcome::Failed);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("TERAZI.TXT dosyası yazılamadı:")))
        << result.message.toStdString();
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("yok/TERAZI.TXT"))));
}
