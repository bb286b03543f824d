#pragma once

#include "shell/ProgramDatabase.h"

#include "platform/Currency.h"

#include <QString>

namespace karven::test {

// The largest figures the program's bounds allow, and long Turkish names.
namespace largest {
// 99 999 999,99: the largest price, line amount and total.
inline const QString price = QStringLiteral("99999999.99");
// 99 999 with the scale's three decimals: the largest quantity.
inline const QString quantity = QStringLiteral("99998.999");
inline constexpr qint64 productNumber = 999999;
inline constexpr qint64 customerNumber = 999999;
inline const QString barcode = QStringLiteral("8690000000012");
// Fifty letters, as long as a product's or a customer's name may be.
inline const QString productName = QStringLiteral("ŞEKERSİZ ÇİKOLATALI GOFRET ÜÇLÜ PAKET İĞDE AROMALI");
inline const QString productName2 = QStringLiteral("KÖY TEREYAĞI TAM YAĞLI KAHVALTILIK ÖZEL SERİ 1000 G");
inline const QString customerName = QStringLiteral("ABDÜLKADİR ŞÜKRÜOĞLU İNŞAAT ÇİÇEKÇİLİK GIDA TİCARET");
inline const QString groupName = QStringLiteral("KURUYEMİŞ VE ŞEKERLEME ÜRÜNLERİ");
inline const QString shopName = QStringLiteral("KARADENİZ ŞARKÜTERİ VE GIDA PAZARI");
// Fifty letters, as long as the shop's name may be.
inline const QString longShopName = QStringLiteral("ÖZGÜVEN KARADENİZ ŞARKÜTERİ VE GIDA PAZARI LTD ŞTİ");
// How many rows of each list make every grid scroll, at the largest screen too.
inline constexpr int scrollingRows = 60;
} // namespace largest

// Raw ten-thousandths of a decimal text, as the database stores money and quantities.
inline qint64 raw(const QString& decimal)
{
    return Currency::fromDecimalText(decimal).raw();
}

// A fresh shop database, opened as the program's own, holding the largest figures: two products with
// their buttons, a customer, long page titles, a group sold by price and a cart whose lines and total are
// the largest the till allows.
class LargestShop : public ProgramDatabase
{
public:
    LargestShop();

    // Fills the cart again (parking empties it).
    static void fillCart();

    // A shop in its busy years beside the largest figures: so many customers, products, groups, sizes,
    // colours, receipts of today for the largest customer, payments, expenses and cart lines that every list
    // is longer than its grid and scrolls. Their figures are as wide as a real shop's (1.249.976,70); the
    // cart's total stays the largest the till allows.
    static void addRowsToScroll();
};

} // namespace karven::test
