#include "customers/logic/SalesAnalyses.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

namespace {

__extension__ typedef __int128 Int128;

// "column >= first AND column < the day after last": a stored time of day still falls on its day.
QString periodCondition(const QString& column, const std::optional<DateRange>& period, QVariantList& values)
{
    if (!period)
        return QStringLiteral("1");
    values << sql::isoDate(period->first) << sql::isoDate(period->last.addDays(1));
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

} // namespace

std::optional<ProductSalesByDay> productSalesByDay(const QSqlDatabase& db, qint64 urunNo,
                                                   const std::optional<DateRange>& period, QString* error)
{
    ProductSalesByDay result;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!sql::exec(q, QStringLiteral("SELECT BirimSatisFiyati, BirimAlisFiyati FROM Urunler WHERE UrunNo = ?"),
                   {urunNo}, error)) {
        return std::nullopt;
    }
    if (q.next()) {
        result.salePrice = sql::readMoney(q.value(0));
        result.purchasePrice = sql::readMoney(q.value(1));
    }

    QVariantList values;
    const QString salesPeriod = periodCondition(QStringLiteral("SatisTarihi"), period, values);
    if (!sql::exec(q, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Satislar WHERE %1)").arg(salesPeriod), values,
                   error)) {
        return std::nullopt;
    }
    result.anySale = q.next() && q.value(0).toBool();

    values = {urunNo};
    const QString linesPeriod = periodCondition(QStringLiteral("s.SatisTarihi"), period, values);
    if (!sql::exec(q,
                   QStringLiteral("SELECT substr(s.SatisTarihi, 1, 10) AS day, SUM(l.BirimAdedi) "
                                  "FROM SatilanUrunler l JOIN Satislar s ON s.SatisNo = l.SatisNo "
                                  "WHERE l.UrunNo = ? AND %1 GROUP BY day ORDER BY day")
                       .arg(linesPeriod),
                   values, error)) {
        return std::nullopt;
    }
    while (q.next()) {
        const Currency quantity = sql::readMoney(q.value(1));
        const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        result.total += quantity;
        if (quantity.raw() > 0 && day.isValid())
            result.days.append({day, quantity});
    }
    result.turnover = result.salePrice.multipliedBy(result.total);
    result.profit = (result.salePrice - result.purchasePrice).multipliedBy(result.total);
    return result;
}

QString profitRatioText(const ProductSalesByDay& sales)
{
    if (!sales.anySale)
        return QStringLiteral("0%");
    if (sales.purchasePrice.isZero())
        return QStringLiteral("—");
    // Whole percent, cut toward zero, exact on the ten-thousandths.
    const Int128 margin = Int128(sales.salePrice.raw() - sales.purchasePrice.raw()) * 100;
    const qint64 percent = qint64(margin / sales.purchasePrice.raw());
    return QString::number(percent) + QLatin1Char('%');
}

std::optional<GroupSalesByProduct> groupSalesByProduct(const QSqlDatabase& db, const QString& group,
                                                       const std::optional<DateRange>& period, QString* error)
{
    QVariantList values = {group};
    const QString linesPeriod = periodCondition(QStringLiteral("l.SatisTarihi"), period, values);
    // MAX(l.UrunSatisNo) makes the bare UrunAdi that of the product's last line.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT u.UrunNo, MAX(l.UrunSatisNo), l.UrunAdi, SUM(l.BirimAdedi), "
                                  "SUM(l.UrunSatisTutari), u.BirimSatisFiyati, u.BirimAlisFiyati "
                                  "FROM Urunler u JOIN SatilanUrunler l ON l.UrunNo = u.UrunNo "
                                  "WHERE u.GrupAdi = ? AND u.UrunNo <> 0 AND %1 GROUP BY u.UrunNo ORDER BY u.UrunNo")
                       .arg(linesPeriod),
                   values, error)) {
        return std::nullopt;
    }
    GroupSalesByProduct result;
    while (q.next()) {
        const Currency quantity = sql::readMoney(q.value(3));
        result.turnover += sql::readMoney(q.value(4));
        const Currency margin = sql::readMoney(q.value(5)) - sql::readMoney(q.value(6));
        result.profit += margin.multipliedBy(quantity);
        result.total += quantity;
        if (quantity.raw() > 0)
            result.products.append({q.value(0).toLongLong(), q.value(2).toString(), quantity});
    }
    return result;
}

} // namespace karven
