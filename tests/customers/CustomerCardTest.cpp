/*
 * Tests the customer card's save logic and the name search of the customer list directly against
 * the fixture's database, with no windows. saveCustomerCard takes the name, address and phone plus
 * a customer number, 0 for a new card. It answers with a message, the field to fix and, when
 * saved, the stored number. The tests read the stored row back through CustomerStore and count
 * rows with SQL.
 */
#include "CustomersFixture.h"

#include "customers/logic/CustomerCard.h"
#include "customers/logic/CustomerLists.h"

using namespace karven;
using namespace karven::test;

TEST_F(CustomersTest, CustomerCardChecksInOrderAndSaves)
{
    using Field = CustomerCardSave::Field;
    struct Case
    {
        const char* name;
        const char* address;
        const char* phone;
        const char* message;
        Field field;
    };
    // The cases share one database and run in order, and the first empty field wins: name, then
    // address, then phone. A name of spaces alone still saves, and the same name with another
    // phone makes a new row, so two rows named Ali exist at the end.
    const Case cases[] = {
        {"", "", "", "Lütfen Müşteri Adını Giriniz.", Field::Name},
        {"Ali", "", "", "Lütfen Adresi Giriniz.", Field::Address},
        {"Ali", "Merkez", "", "Lütfen Telefon No yu Giriniz.", Field::Phone},
        {"   ", "Merkez", "0532", "Yeni Müşteri Kaydedildi.", Field::None},
        {"Ali", "Merkez", "0532", "Yeni Müşteri Kaydedildi.", Field::None},
        {"Ali", "Merkez", "0533", "Yeni Müşteri Kaydedildi.", Field::None}, // a second Ali is welcome
    };
    for (const Case& c : cases) {
        const CustomerCardSave save = saveCustomerCard(
            db(), {QString::fromUtf8(c.name), QString::fromUtf8(c.address), QString::fromUtf8(c.phone)}, 0);
        EXPECT_EQ(save.message, QString::fromUtf8(c.message)) << c.name << c.address << c.phone;
        EXPECT_EQ(save.field, c.field);
        if (save.saved) {
            // A new card starts with zero debt and empty text in the fields the card does not
            // take.
            const Customer stored = *CustomerStore(db()).byId(save.MusteriNo);
            EXPECT_EQ(stored.AdiSoyadi, QString::fromUtf8(c.name));
            EXPECT_TRUE(stored.ToplamBorc.isZero());
            EXPECT_TRUE(stored.BabaAdi.isEmpty() && stored.SirketAdi.isEmpty() && stored.FaksNumarasi.isEmpty());
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Musteriler WHERE AdiSoyadi = 'Ali'")), 2);

    struct Long
    {
        int name, address, phone;
        const char* message;
        Field field;
    };
    // Each case is one character over one limit (50, 255 or 30), with the fields before it at
    // their limit. This shows that a limit value itself passes and that the checks keep their
    // order: 50 a's with 256 b's fail on the address.
    for (const Long& l : {Long{51, 1, 1, "Cari adı en fazla 50 karakter olabilir.", Field::Name},
                          Long{50, 256, 1, "Adres en fazla 255 karakter olabilir.", Field::Address},
                          Long{50, 255, 31, "Telefon numarası en fazla 30 karakter olabilir.", Field::Phone}}) {
        const CustomerCardSave save =
            saveCustomerCard(db(), {QString(l.name, u'a'), QString(l.address, u'b'), QString(l.phone, u'1')}, 0);
        EXPECT_EQ(save.message, QString::fromUtf8(l.message));
        EXPECT_EQ(save.field, l.field);
    }
}

TEST_F(CustomersTest, CorrectionKeepsTheNumberAndTheDebt)
{
    const qint64 ayse = seed().customer(QStringLiteral("Ayşe"), money("75.5"));
    database.exec(QStringLiteral("UPDATE Musteriler SET BabaAdi = 'Mehmet', FaksNumarasi = '212' WHERE MusteriNo = %1")
                      .arg(ayse));
    // A correction passes the existing number: the three card fields change while the debt, the
    // fields the card lacks and the row count stay.
    const CustomerCardSave save = saveCustomerCard(
        db(), {QStringLiteral("Ayşe Kaya"), QStringLiteral("Yeni adres"), QStringLiteral("0555")}, ayse);
    EXPECT_TRUE(save.saved);
    EXPECT_EQ(save.message, QStringLiteral("Müşteri Başarıyla Güncellendi."));
    const Customer stored = *CustomerStore(db()).byId(ayse);
    EXPECT_EQ(stored.AdiSoyadi, QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(stored.FaturaAdresi, QStringLiteral("Yeni adres"));
    EXPECT_EQ(stored.TelefonNumarasi, QStringLiteral("0555"));
    EXPECT_EQ(stored.ToplamBorc, money("75.5"));
    EXPECT_EQ(stored.BabaAdi, QStringLiteral("Mehmet"));
    EXPECT_EQ(stored.FaksNumarasi, QStringLiteral("212"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Musteriler")), 1);

    // The customer was deleted in the debt window meanwhile: nothing is written, no row appears.
    database.exec(QStringLiteral("DELETE FROM Musteriler"));
    const CustomerCardSave gone =
        saveCustomerCard(db(), {QStringLiteral("Ayşe"), QStringLiteral("a"), QStringLiteral("1")}, ayse);
    EXPECT_FALSE(gone.saved);
    EXPECT_EQ(gone.message, QStringLiteral("Bu müşteri artık kayıtlı değil."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Musteriler")), 0);
}

TEST_F(CustomersTest, CustomerListsSearchByTheStartOfTheName)
{
    for (const char* name : {"Ödemiş Hanım", "Ali Çelik", "İsmail Öz", "ismet Kaya", "Zeki %50", "Ayşe Işık"})
        seed().customer(QString::fromUtf8(name));
    CustomerRowsModel byName(db(), {}, CustomerRowsModel::Order::ByName);
    const auto names = [&byName] {
        QStringList shown;
        for (int row = 0; row < byName.rowCount(); ++row)
            shown << byName.name(row);
        return shown;
    };
    struct Case
    {
        const char* typed;
        QStringList found;
    };
    // 'İS' finds both İsmail and ismet because the dotted capital İ lowers to i. 'Çelik' finds
    // nothing, as only the start of the name counts. % is matched as a plain character, so '%'
    // alone finds no name. The empty text lists everyone in Turkish order, with İsmail before
    // ismet by their later letters.
    const Case cases[] = {
        {"ödemiş", {QStringLiteral("Ödemiş Hanım")}},
        {"İS", {QStringLiteral("İsmail Öz"), QStringLiteral("ismet Kaya")}},
        {"Çelik", {}},
        {"zeki %", {QStringLiteral("Zeki %50")}},
        {"%", {}},
        {"",
         {QStringLiteral("Ali Çelik"), QStringLiteral("Ayşe Işık"), QStringLiteral("İsmail Öz"),
          QStringLiteral("ismet Kaya"), QStringLiteral("Ödemiş Hanım"), QStringLiteral("Zeki %50")}},
    };
    for (const Case& c : cases) {
        // ASSERT stops at the first failed query and shows its error text.
        ASSERT_TRUE(byName.showNamesStartingWith(QString::fromUtf8(c.typed))) << byName.lastErrorText().toStdString();
        EXPECT_EQ(names(), c.found) << c.typed;
    }
}
