/*
 * Stores the cart of the sale in progress in GeciciSatilanUrunler and keeps its amounts within the
 * shop's bounds. Each write recomputes the line amount from unit price and quantity with
 * lineAmount. Before writing, it checks name lengths and then runs amountsError against the total
 * of the other lines, read from the table: add sums every line, while update sums every line but
 * the one being rewritten. Reads map the fixed column list to CartLine by position, so the column
 * order, readLine and writtenValues must change together.
 */
#include "data/CartStore.h"

#include "data/Sql.h"
#include "platform/AmountBounds.h"

#include <QSqlQuery>

namespace karven {

namespace {

// Two raw amounts multiplied together can exceed 64 bits, so the product is formed in 128 bits.
__extension__ typedef __int128 Int128;

// readLine reads these columns by index 0 to 11, and writtenValues follows the same order from
// SatisNo on.
const QString Columns = QStringLiteral("UrunSatisNo, SatisNo, UrunNo, UrunAdi, UrunAciklamasi, BirimAdedi, "
                                       "BirimSatisFiyati, UrunSatisTutari, Kazanc, MusteriAdi, AlisFiyati, MasaAdi");

CartLine readLine(const QSqlQuery& q)
{
    CartLine l;
    l.UrunSatisNo = q.value(0).toLongLong();
    l.SatisNo = q.value(1).toLongLong();
    l.UrunNo = q.value(2).toLongLong();
    l.UrunAdi = q.value(3).toString();
    l.UrunAciklamasi = sql::readDateTime(q.value(4));
    l.BirimAdedi = sql::readMoney(q.value(5));
    l.BirimSatisFiyati = sql::readMoney(q.value(6));
    l.UrunSatisTutari = sql::readMoney(q.value(7));
    l.Kazanc = sql::readMoney(q.value(8));
    l.MusteriAdi = q.value(9).toString();
    l.AlisFiyati = sql::readOptionalMoney(q.value(10));
    l.MasaAdi = q.value(11).toString();
    return l;
}

// Limits are 50, 255 and 255 characters; the first name that is too long sets error and stops the
// check.
bool checkLengths(const CartLine& l, QString* error)
{
    return sql::checkLength(l.UrunAdi, 50, QStringLiteral("Ürün adı"), error) &&
           sql::checkLength(l.MusteriAdi, 255, QStringLiteral("Müşteri adı"), error) &&
           sql::checkLength(l.MasaAdi, 255, QStringLiteral("Masa adı"), error);
}

// UrunSatisNo is left out because the database assigns it, and the stored amount is recomputed
// from price and quantity rather than taken from the line.
QVariantList writtenValues(const CartLine& l)
{
    return {l.SatisNo,
            l.UrunNo,
            l.UrunAdi,
            sql::dateTime(l.UrunAciklamasi),
            sql::money(l.BirimAdedi),
            sql::money(l.BirimSatisFiyati),
            sql::money(CartStore::lineAmount(l.BirimSatisFiyati, l.BirimAdedi)),
            sql::money(l.Kazanc),
            l.MusteriAdi,
            sql::money(l.AlisFiyati),
            l.MasaAdi};
}

} // namespace

// Worked example: 2,50 × 1,005 is exactly 2,5125, which is 251,25 kuruş and rounds to 2,51.
Currency CartStore::lineAmount(Currency unitPrice, Currency quantity)
{
    // Rounded once from the exact product: rounding to four places first could move a half kuruş.
    const Int128 product = Int128(unitPrice.raw()) * quantity.raw(); // in 1/10^8
    const Int128 step = Int128(Currency::Scale) * 100;               // 1/10^8 per kuruş
    // Rounding the magnitude and then restoring the sign sends halves away from zero: −0,005
    // becomes −0,01, not 0,00.
    const Int128 magnitude = product < 0 ? -product : product;
    const Int128 kurus = (magnitude + step / 2) / step;
    // The whole kuruş count is scaled back by 100, the number of raw units in one kuruş as step
    // and this line count them.
    return Currency::fromRaw(qint64((product < 0 ? -kurus : kurus) * 100));
}

QString CartStore::amountsError(const CartLine& line, Currency othersTotal)
{
    // Checks go in the order quantity, unit price, line amount, cart total, and the message of the
    // first broken bound is returned.
    QString message = bounds::quantityLimitMessage(line.BirimAdedi);
    if (message.isEmpty())
        message = bounds::amountLimitMessage(line.BirimSatisFiyati, bounds::unitPriceName());
    if (!message.isEmpty())
        return message;
    // Within those two bounds the product cannot leave the range, so these sums are safe to form.
    const Currency amount = lineAmount(line.BirimSatisFiyati, line.BirimAdedi);
    message = bounds::amountLimitMessage(amount, bounds::lineAmountName());
    if (message.isEmpty())
        message = bounds::amountLimitMessage(othersTotal + amount, bounds::saleTotalName());
    return message;
}

QList<CartLine> CartStore::lines(QString* error) const
{
    QList<CartLine> result;
    QSqlQuery q(m_db);
    // Forward-only, since the rows are read once and in order.
    q.setForwardOnly(true);
    if (!sql::exec(q, QStringLiteral("SELECT %1 FROM GeciciSatilanUrunler ORDER BY UrunSatisNo").arg(Columns), {},
                   error)) {
        return result;
    }
    while (q.next())
        result << readLine(q);
    return result;
}

std::optional<CartLine> CartStore::line(qint64 urunSatisNo, QString* error) const
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT %1 FROM GeciciSatilanUrunler WHERE UrunSatisNo = ?").arg(Columns),
                   {urunSatisNo}, error) ||
        !q.next()) {
        return std::nullopt;
    }
    return readLine(q);
}

int CartStore::lineCount(QString* error) const
{
    QSqlQuery q(m_db);
    // A failed query gives 0, which isEmpty reads as an empty cart; only error tells the two
    // apart.
    if (!sql::exec(q, QStringLiteral("SELECT COUNT(*) FROM GeciciSatilanUrunler"), {}, error) || !q.next())
        return 0;
    return q.value(0).toInt();
}

Currency CartStore::total(QString* error) const
{
    // SUM over INTEGER columns stays an exact integer.
    QSqlQuery q(m_db);
    // COALESCE makes the total of an empty cart 0 rather than NULL.
    if (!sql::exec(q, QStringLiteral("SELECT COALESCE(SUM(UrunSatisTutari), 0) FROM GeciciSatilanUrunler"), {},
                   error) ||
        !q.next()) {
        return Currency();
    }
    return sql::readMoney(q.value(0));
}

bool CartStore::add(CartLine& line, QString* error)
{
    if (!checkLengths(line, error))
        return false;
    QString readError;
    // A failed read of the other lines' total is reported as the error, so the bounds are never
    // checked against a wrong total.
    const Currency othersTotal = total(&readError);
    const QString limit = readError.isEmpty() ? amountsError(line, othersTotal) : readError;
    if (!limit.isEmpty()) {
        sql::setError(error, limit);
        return false;
    }
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("INSERT INTO GeciciSatilanUrunler (SatisNo, UrunNo, UrunAdi, UrunAciklamasi, "
                                  "BirimAdedi, BirimSatisFiyati, UrunSatisTutari, Kazanc, MusteriAdi, AlisFiyati, "
                                  "MasaAdi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   writtenValues(line), error)) {
        return false;
    }
    // The caller's line receives the database's key and the same amount that was written.
    line.UrunSatisNo = q.lastInsertId().toLongLong();
    line.UrunSatisTutari = lineAmount(line.BirimSatisFiyati, line.BirimAdedi);
    return true;
}

bool CartStore::update(const CartLine& line, QString* error)
{
    if (!checkLengths(line, error))
        return false;
    QString limit;
    // The total leaves out this line, so its old amount is not counted alongside the new one.
    QSqlQuery others(m_db);
    if (!sql::exec(others,
                   QStringLiteral("SELECT COALESCE(SUM(UrunSatisTutari), 0) FROM GeciciSatilanUrunler "
                                  "WHERE UrunSatisNo <> ?"),
                   {line.UrunSatisNo}, &limit) ||
        !others.next()) {
        // Passes the failed read's message out to the caller.
        sql::setError(error, limit);
        return false;
    }
    limit = amountsError(line, sql::readMoney(others.value(0)));
    if (!limit.isEmpty()) {
        sql::setError(error, limit);
        return false;
    }
    QVariantList values = writtenValues(line);
    // The key binds the WHERE placeholder, after the eleven written values.
    values << line.UrunSatisNo;
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("UPDATE GeciciSatilanUrunler SET SatisNo = ?, UrunNo = ?, UrunAdi = ?, "
                                  "UrunAciklamasi = ?, BirimAdedi = ?, BirimSatisFiyati = ?, UrunSatisTutari = ?, "
                                  "Kazanc = ?, MusteriAdi = ?, AlisFiyati = ?, MasaAdi = ? WHERE UrunSatisNo = ?"),
                   values, error)) {
        return false;
    }
    // No row changed means no line with this UrunSatisNo is in the cart.
    if (q.numRowsAffected() != 1) {
        sql::setError(error, QStringLiteral("Satır sepette bulunamadı."));
        return false;
    }
    return true;
}

bool CartStore::remove(qint64 urunSatisNo, QString* error)
{
    QSqlQuery q(m_db);
    return sql::exec(q, QStringLiteral("DELETE FROM GeciciSatilanUrunler WHERE UrunSatisNo = ?"), {urunSatisNo}, error);
}

bool CartStore::clear(QString* error)
{
    QSqlQuery q(m_db);
    return sql::exec(q, QStringLiteral("DELETE FROM GeciciSatilanUrunler"), {}, error);
}

} // namespace karven
