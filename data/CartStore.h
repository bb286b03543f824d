#pragma once

#include "platform/Currency.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// One line of the cart GeciciSatilanUrunler.
struct CartLine
{
    qint64 UrunSatisNo = 0; // given by the database; orders the cart
    qint64 SatisNo = 0;     // provisional receipt number when the line was added
    qint64 UrunNo = 0;      // 0 for a free-price line
    QString UrunAdi;
    QDateTime UrunAciklamasi; // when the line was added (stored as ISO text)
    Currency BirimAdedi;      // quantity: a count or a weight
    Currency BirimSatisFiyati;
    Currency UrunSatisTutari; // always lineAmount(BirimSatisFiyati, BirimAdedi)
    Currency Kazanc;
    QString MusteriAdi;
    std::optional<Currency> AlisFiyati; // free-price and recalled lines only
    QString MasaAdi;
};

// The cart of the sale in progress. It lives in the database so that a crash loses nothing. Line amounts
// are always recomputed here from price and quantity, so the lines add up to the receipt total.
class CartStore
{
public:
    explicit CartStore(const QSqlDatabase& db) : m_db(db) {}

    // Price × quantity rounded to 0,01 (halves away from zero).
    static Currency lineAmount(Currency unitPrice, Currency quantity);
    // The bounds every written line keeps: quantity, unit price, line amount, and the cart's total with the
    // other lines (othersTotal). The Turkish message naming the limit hit, or the empty text.
    static QString amountsError(const CartLine& line, Currency othersTotal);

    // All lines, oldest first.
    QList<CartLine> lines(QString* error = nullptr) const;
    std::optional<CartLine> line(qint64 urunSatisNo, QString* error = nullptr) const;
    int lineCount(QString* error = nullptr) const;
    bool isEmpty(QString* error = nullptr) const { return lineCount(error) == 0; }
    // Recounted from the lines.
    Currency total(QString* error = nullptr) const;

    // Appends line with its amount computed; sets line.UrunSatisNo and line.UrunSatisTutari. A line beyond
    // the bounds (amountsError) is not written.
    bool add(CartLine& line, QString* error = nullptr);
    // Rewrites the line with line.UrunSatisNo, its amount recomputed; within the bounds as add.
    bool update(const CartLine& line, QString* error = nullptr);
    bool remove(qint64 urunSatisNo, QString* error = nullptr);
    bool clear(QString* error = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace karven
