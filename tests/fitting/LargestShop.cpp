#include "LargestShop.h"

namespace karven::test {

LargestShop::LargestShop()
{
    using namespace largest;
    const QString insertProduct = QStringLiteral(
        "INSERT INTO Urunler (UrunNo, UrunAdi, SeriNumarasi, StoktakiBirimMiktari, BirimAlisFiyati, BirimSatisFiyati, "
        "BirimSatisFiyati2, GrupAdi, HIZLIBUTON_NO, \"LIMIT\", marka, model, beden, renk) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    exec(insertProduct,
         {productNumber, productName, barcode, raw(quantity), raw(price), raw(price), raw(price), groupName,
          QStringLiteral("2"), raw(QStringLiteral("99999")), QStringLiteral("ÇAYKUR İŞLETMELERİ ÜRÜNÜ"),
          QStringLiteral("ÖZEL SERİ İKİ BİN YİRMİ DÖRT"), QStringLiteral("ÇOK BÜYÜK"), QStringLiteral("GÜMÜŞ GRİSİ")});
    exec(insertProduct,
         {productNumber - 1, productName2, QStringLiteral("27000019"), raw(QStringLiteral("12345.678")),
          raw(QStringLiteral("9999.99")), raw(QStringLiteral("9999.99")), raw(QStringLiteral("9999.99")), groupName,
          QStringLiteral("3"), raw(QStringLiteral("99999")), QString(), QString(), QString(), QString()});
    exec(
        QStringLiteral("INSERT INTO Kategoriler (KategoriAdi, KategoriKDVorani, FiyatlaSat, Kar) VALUES (?, 18, 1, 0)"),
        {groupName});
    exec(QStringLiteral("INSERT INTO Musteriler (MusteriNo, AdiSoyadi, TelefonNumarasi, FaturaAdresi, ToplamBorc) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {customerNumber, customerName, QStringLiteral("0 (532) 999 99 99"),
          QStringLiteral("ATATÜRK MAHALLESİ GÜLBAHÇE SOKAĞI NO 999 DAİRE 99 ÇARŞIBAŞI TRABZON"), raw(price)});
    exec(QStringLiteral("UPDATE Ureticiler SET UreticiAdi = ?, Adres = ?, Notlar = ? WHERE UreticiNo = 1"),
         {shopName, QStringLiteral("ATATÜRK MAHALLESİ GÜLBAHÇE SOKAĞI NO 999 ÇARŞIBAŞI TRABZON"),
          QStringLiteral("BİZİ TERCİH ETTİĞİNİZ İÇİN TEŞEKKÜR EDERİZ, YİNE BEKLERİZ")});
    exec(QStringLiteral("UPDATE PLUBASLIKTUSLARI SET PLU1 = ?, PLU2 = ?, PLU3 = ?, PLU8 = ? WHERE no = 1"),
         {QStringLiteral("ŞARKÜTERİ"), QStringLiteral("DONDURULMUŞ GIDALAR"), QStringLiteral("İÇECEKLER VE MEŞRUBAT"),
          QStringLiteral("KAHVALTILIKLAR")});
    fillCart();
}

void LargestShop::fillCart()
{
    using namespace largest;
    // The largest total the till allows, from the largest price and the largest quantity.
    const QString insert = QStringLiteral("INSERT INTO GeciciSatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, "
                                          "BirimSatisFiyati, UrunSatisTutari) VALUES (?, ?, ?, ?, ?, ?)");
    exec(insert, {999999, productNumber, productName, raw(QStringLiteral("1")), raw(QStringLiteral("999999000")),
                  raw(QStringLiteral("999999000"))});
    exec(insert, {999999, productNumber - 1, productName2, raw(quantity), raw(QStringLiteral("0.01")),
                  raw(QStringLiteral("999.99"))});
}

} // namespace karven::test
