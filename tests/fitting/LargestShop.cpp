/*
 * Fills a freshly opened program database with the widest figures and longest Turkish texts, so
 * layout code meets every field at its largest. The constructor writes two products, a group, a
 * size, a colour, a customer, the shop row and four page titles, then fills the cart.
 * addRowsToScroll can then add many ordinary rows to each list. Every write goes through exec with
 * bound values. Money and quantities are passed as raw() integers, the ten-thousandths in which
 * the database stores them.
 */
#include "LargestShop.h"

#include <QDate>

namespace karven::test {

LargestShop::LargestShop()
{
    using namespace largest;
    // One statement serves both products. LIMIT is quoted because it is an SQL keyword.
    const QString insertProduct = QStringLiteral(
        "INSERT INTO Urunler (UrunNo, UrunAdi, SeriNumarasi, StoktakiBirimMiktari, BirimAlisFiyati, BirimSatisFiyati, "
        "BirimSatisFiyati2, GrupAdi, HIZLIBUTON_NO, \"LIMIT\", marka, model, beden, renk) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The first product carries the largest quantity and the largest price in all three price
    // columns, button 2, and long texts in the four extra columns.
    exec(insertProduct,
         {productNumber, productName, barcode, raw(quantity), raw(price), raw(price), raw(price), groupName,
          QStringLiteral("2"), raw(QStringLiteral("99999")), QStringLiteral("ÇAYKUR İŞLETMELERİ ÜRÜNÜ"),
          QStringLiteral("ÖZEL SERİ İKİ BİN YİRMİ DÖRT"), QStringLiteral("ÇOK BÜYÜK"), QStringLiteral("GÜMÜŞ GRİSİ")});
    // The second product, numbered one lower, has 9999.99 in every price, 12345.678 in stock,
    // button 3, and empty extra columns.
    exec(insertProduct,
         {productNumber - 1, productName2, QStringLiteral("27000019"), raw(QStringLiteral("12345.678")),
          raw(QStringLiteral("9999.99")), raw(QStringLiteral("9999.99")), raw(QStringLiteral("9999.99")), groupName,
          QStringLiteral("3"), raw(QStringLiteral("99999")), QString(), QString(), QString(), QString()});
    // The largest VAT rate the group editor takes, 100 %.
    exec(QStringLiteral(
             "INSERT INTO Kategoriler (KategoriAdi, KategoriKDVorani, FiyatlaSat, Kar) VALUES (?, 1000000, 1, 0)"),
         {groupName});
    // The size and colour names match the first product's beden and renk texts.
    exec(QStringLiteral("INSERT INTO Bedenler (Beden_No, BedenAdi) VALUES (999999, 'ÇOK BÜYÜK')"));
    exec(QStringLiteral("INSERT INTO Renkler (Renk_No, RenkAdi) VALUES (999999, 'GÜMÜŞ GRİSİ')"));
    // The customer owes the largest price.
    exec(QStringLiteral("INSERT INTO Musteriler (MusteriNo, AdiSoyadi, TelefonNumarasi, FaturaAdresi, ToplamBorc) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {customerNumber, customerName, QStringLiteral("0 (532) 999 99 99"),
          QStringLiteral("ATATÜRK MAHALLESİ GÜLBAHÇE SOKAĞI NO 999 DAİRE 99 ÇARŞIBAŞI TRABZON"), raw(price)});
    // Writes the long shop name, address and notes into the row numbered 1 by UPDATE, not by
    // insert.
    exec(QStringLiteral("UPDATE Ureticiler SET UreticiAdi = ?, Adres = ?, Notlar = ? WHERE UreticiNo = 1"),
         {shopName, QStringLiteral("ATATÜRK MAHALLESİ GÜLBAHÇE SOKAĞI NO 999 ÇARŞIBAŞI TRABZON"),
          QStringLiteral("BİZİ TERCİH ETTİĞİNİZ İÇİN TEŞEKKÜR EDERİZ, YİNE BEKLERİZ")});
    // Pages 1, 2, 3 and 8 get long titles, and the other pages keep what the row holds.
    exec(QStringLiteral("UPDATE PLUBASLIKTUSLARI SET PLU1 = ?, PLU2 = ?, PLU3 = ?, PLU8 = ? WHERE no = 1"),
         {QStringLiteral("ŞARKÜTERİ"), QStringLiteral("DONDURULMUŞ GIDALAR"), QStringLiteral("İÇECEKLER VE MEŞRUBAT"),
          QStringLiteral("KAHVALTILIKLAR")});
    // The cart lines refer to both products by number, so they are written last.
    fillCart();
}

void LargestShop::fillCart()
{
    using namespace largest;
    // The largest total the till allows, from the largest price and the largest quantity.
    const QString insert = QStringLiteral("INSERT INTO GeciciSatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, "
                                          "BirimSatisFiyati, UrunSatisTutari) VALUES (?, ?, ?, ?, ?, ?)");
    // The first line is one unit at 999 999 000, with that same figure as its amount.
    exec(insert, {999999, productNumber, productName, raw(QStringLiteral("1")), raw(QStringLiteral("999999000")),
                  raw(QStringLiteral("999999000"))});
    // 99998.999 × 0.01 = 999.98999, stored as 999.99. With the first line the cart totals 999 999
    // 999.99.
    exec(insert, {999999, productNumber - 1, productName2, raw(quantity), raw(QStringLiteral("0.01")),
                  raw(QStringLiteral("999.99"))});
}

void LargestShop::addRowsToScroll()
{
    using namespace largest;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // A realistic wide figure, different on every row.
    const auto amount = [](int row) { return raw(QStringLiteral("1249976.70")) - qint64(row) * 1234500; };
    QSqlDatabase db = Database::connection();
    // One transaction wraps every insert, so the rows are committed together.
    db.transaction();
    for (int row = 0; row < scrollingRows; ++row) {
        // Numbers from 500000 upward stay clear of the fixed products and customer at 999999 and
        // 999998.
        const qint64 number = 500000 + row;
        exec(QStringLiteral("INSERT INTO Musteriler (MusteriNo, AdiSoyadi, TelefonNumarasi, ToplamBorc) "
                            "VALUES (?, ?, '0 (532) 123 45 67', ?)"),
             {number, QStringLiteral("MÜŞTERİ %1 GÜLBAHÇE ÇİÇEKÇİLİK").arg(row + 1), amount(row)});
        // Each barcode is '86900' followed by the number padded to eight digits. Row 0 gets
        // 8690000500000.
        exec(QStringLiteral(
                 "INSERT INTO Urunler (UrunNo, UrunAdi, SeriNumarasi, StoktakiBirimMiktari, BirimAlisFiyati, "
                 "BirimSatisFiyati, BirimSatisFiyati2, GrupAdi, \"LIMIT\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
             {number, QStringLiteral("ÜRÜN %1 KÖY PEYNİRİ TAM YAĞLI").arg(row + 1),
              QStringLiteral("86900%1").arg(number, 8, 10, QLatin1Char('0')), raw(QStringLiteral("1250")), amount(row),
              amount(row), amount(row), groupName});
        // Each row adds its own group, so the group list scrolls too.
        exec(QStringLiteral(
                 "INSERT INTO Kategoriler (KategoriAdi, KategoriKDVorani, FiyatlaSat, Kar) VALUES (?, 180000, 0, 0)"),
             {QStringLiteral("ŞARKÜTERİ GRUBU %1").arg(row + 1)});
        exec(QStringLiteral("INSERT INTO Bedenler (Beden_No, BedenAdi) VALUES (?, ?)"),
             {number, QStringLiteral("BEDEN %1").arg(row + 1)});
        exec(QStringLiteral("INSERT INTO Renkler (Renk_No, RenkAdi) VALUES (?, ?)"),
             {number, QStringLiteral("RENK %1").arg(row + 1)});
        // Receipts of today, all the largest customer's, each with one line.
        exec(
            QStringLiteral("INSERT INTO Satislar (SatisNo, MusteriNo, SatisTarihi, ToplamTutar, Kazanc, KullaniciTipi, "
                           "SatisTipi) VALUES (?, ?, ?, ?, ?, 'Kasiyer 1', 'VERESIYE')"),
            {number, customerNumber, today, amount(row), raw(QStringLiteral("124997.67"))});
        // Each receipt has one line that sells that row's product once, at the row's amount.
        exec(QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, UrunSatisTutari, "
                            "BirimSatisFiyati, SatisTarihi, MusteriNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {number, number, QStringLiteral("ÜRÜN %1 KÖY PEYNİRİ TAM YAĞLI").arg(row + 1), raw(QStringLiteral("1")),
              amount(row), amount(row), today, customerNumber});
        exec(QStringLiteral("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (?, ?, ?)"),
             {customerNumber, amount(row), today});
        exec(
            QStringLiteral("INSERT INTO MasrafGiderler (Tarih, Miktar, GiderAdi, GiderAciklamasi) VALUES (?, ?, ?, ?)"),
            {today, amount(row), QStringLiteral("KİRA VE AİDAT %1").arg(row + 1), QStringLiteral("ÇARŞI ŞUBESİ")});
    }
    // Cart lines under the largest line, which gives up what they add, so the total stays the largest.
    const int cartLines = scrollingRows / 2;
    // The sum of the extra cart lines' amounts, to be taken off the largest line afterwards.
    qint64 added = 0;
    // Half as many cart lines as other rows: 30 when scrollingRows is 60.
    for (int row = 0; row < cartLines; ++row) {
        exec(QStringLiteral("INSERT INTO GeciciSatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, BirimSatisFiyati, "
                            "UrunSatisTutari) VALUES (999999, ?, ?, ?, ?, ?)"),
             {500000 + row, QStringLiteral("ÜRÜN %1 KÖY PEYNİRİ TAM YAĞLI").arg(row + 1), raw(QStringLiteral("1")),
              amount(row), amount(row)});
        added += amount(row);
    }
    // Lowers the first product's cart line by the sum, so the cart total stays 999 999 999.99. The
    // extra lines use numbers from 500000, so this WHERE touches only that line.
    exec(QStringLiteral("UPDATE GeciciSatilanUrunler SET BirimSatisFiyati = BirimSatisFiyati - ?, "
                        "UrunSatisTutari = UrunSatisTutari - ? WHERE UrunNo = ?"),
         {added, added, productNumber});
    db.commit();
}

} // namespace karven::test
