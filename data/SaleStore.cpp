#include "data/SaleStore.h"

#include "data/CartStore.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace karven {

namespace {

const QString HeaderColumns = QStringLiteral("SatisNo, MusteriNo, SatisTarihi, ToplamTutar, MusteriAdi, Kazanc, Birim, "
                                             "AlisFiyati, SatisFiyati, Nakit, SatisSaati, KullaniciAdi, KullaniciTipi, "
                                             "SatisTipi");
const QString LineColumns =
    QStringLiteral("UrunSatisNo, SatisNo, UrunNo, UrunAdi, BirimAdedi, UrunSatisTutari, Kazanc, "
                   "BirimAlisFiyati, BirimSatisFiyati, SatisTarihi, MusteriNo, MusteriAdi, "
                   "Nakit, barkod");

SaleHeader readHeader(const QSqlQuery& q)
{
    SaleHeader h;
    h.SatisNo = q.value(0).toLongLong();
    h.MusteriNo = q.value(1).toLongLong();
    h.SatisTarihi = sql::readDate(q.value(2));
    h.ToplamTutar = sql::readMoney(q.value(3));
    h.MusteriAdi = q.value(4).toString();
    h.Kazanc = sql::readMoney(q.value(5));
    h.Birim = q.value(6).toInt();
    h.AlisFiyati = sql::readOptionalMoney(q.value(7));
    h.SatisFiyati = sql::readOptionalMoney(q.value(8));
    h.Nakit = q.value(9).toInt() != 0;
    h.SatisSaati = q.value(10).toString();
    h.KullaniciAdi = q.value(11).toString();
    h.KullaniciTipi = q.value(12).toString();
    h.SatisTipi = q.value(13).toString();
    return h;
}

SaleLine readLine(const QSqlQuery& q)
{
    SaleLine l;
    l.UrunSatisNo = q.value(0).toLongLong();
    l.SatisNo = q.value(1).toLongLong();
    l.UrunNo = q.value(2).toLongLong();
    l.UrunAdi = q.value(3).toString();
    l.BirimAdedi = sql::readMoney(q.value(4));
    l.UrunSatisTutari = sql::readMoney(q.value(5));
    l.Kazanc = sql::readOptionalMoney(q.value(6));
    l.BirimAlisFiyati = sql::readOptionalMoney(q.value(7));
    l.BirimSatisFiyati = sql::readMoney(q.value(8));
    l.SatisTarihi = sql::readDate(q.value(9));
    l.MusteriNo = q.value(10).toLongLong();
    l.MusteriAdi = q.value(11).toString();
    l.Nakit = q.value(12).toInt() != 0;
    l.barkod = q.value(13).toString();
    return l;
}

// The customer's name, or nothing when no customer has that number.
std::optional<QString> customerName(const QSqlDatabase& db, qint64 musteriNo, QString* error)
{
    QSqlQuery q(db);
    if (!sql::exec(q, QStringLiteral("SELECT AdiSoyadi FROM Musteriler WHERE MusteriNo = ?"), {musteriNo}, error) ||
        !q.next()) {
        return std::nullopt;
    }
    return q.value(0).toString();
}

} // namespace

QString paymentTypeText(PaymentType type)
{
    switch (type) {
    case PaymentType::Nakit:
        return QStringLiteral("NAKIT");
    case PaymentType::Kart:
        return QStringLiteral("KART");
    case PaymentType::Veresiye:
        return QStringLiteral("VERESIYE");
    }
    return QString();
}

QString SaleStore::emptyCartText()
{
    return QStringLiteral("Satılacak Ürünler Listesi Boş.");
}

QString SaleStore::discountError(Currency discount, Currency total)
{
    if (discount.isNegative())
        return QStringLiteral("İndirim sıfırdan küçük olamaz.");
    if (discount > total)
        return QStringLiteral("İndirim toplam tutardan büyük olamaz.");
    return QString();
}

bool SaleStore::post(const SaleRequest& request, Sale* posted, QString* error)
{
    const Currency discount = request.discount.roundedToKurus();
    if (discount.isNegative()) {
        sql::setError(error, discountError(discount, Currency()));
        return false;
    }
    const bool credit = request.payment == PaymentType::Veresiye;
    const QString day = sql::isoDate(request.SatisTarihi.isValid() ? request.SatisTarihi : QDate::currentDate());
    const bool signedIn = !request.KullaniciAdi.isEmpty();
    const QVariant noText(QMetaType::fromType<QString>());
    qint64 satisNo = 0;

    const bool ok = Database::transaction(
        m_db,
        [&](QString* failure) {
            CartStore cart(m_db);
            const QList<CartLine> lines = cart.lines(failure);
            if (!failure->isEmpty())
                return false;
            if (lines.isEmpty()) {
                *failure = emptyCartText();
                return false;
            }
            Currency total;
            for (const CartLine& line : lines)
                total += line.UrunSatisTutari;
            *failure = discountError(discount, total);
            if (!failure->isEmpty())
                return false;
            const Currency charged = total - discount;

            qint64 musteriNo = 0;
            QString lineCustomer = QStringLiteral("Müşteri");
            if (credit) {
                const std::optional<QString> name =
                    request.MusteriNo > 0 ? customerName(m_db, request.MusteriNo, failure) : std::nullopt;
                if (!name) {
                    if (failure->isEmpty())
                        *failure = QStringLiteral("Veresiye satış için müşteri bulunamadı.");
                    return false;
                }
                musteriNo = request.MusteriNo;
                lineCustomer = *name;
            }

            QSqlQuery q(m_db);
            if (!sql::exec(q,
                           QStringLiteral("INSERT INTO Satislar (MusteriNo, SatisTarihi, ToplamTutar, Kazanc, "
                                          "KullaniciAdi, KullaniciTipi, SatisTipi) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {musteriNo, day, sql::money(charged), sql::money(discount),
                            signedIn ? QVariant(request.KullaniciAdi) : noText,
                            signedIn ? QVariant(request.KullaniciTipi) : noText, paymentTypeText(request.payment)},
                           failure)) {
                return false;
            }
            satisNo = q.lastInsertId().toLongLong();

            // The purchase price is the product's at this moment; a free-price line brings its own.
            QSqlQuery insertLine(m_db);
            QSqlQuery lowerStock(m_db);
            if (!insertLine.prepare(QStringLiteral(
                    "INSERT INTO SatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, UrunSatisTutari, "
                    "BirimAlisFiyati, "
                    "BirimSatisFiyati, SatisTarihi, MusteriNo, MusteriAdi) VALUES (?, ?, ?, ?, ?, "
                    "COALESCE((SELECT BirimAlisFiyati FROM Urunler WHERE UrunNo = ?), ?), ?, ?, ?, ?)")) ||
                !lowerStock.prepare(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = "
                                                   "COALESCE(StoktakiBirimMiktari, 0) - ? WHERE UrunNo = ?"))) {
                *failure = sql::failureText(insertLine.lastError().isValid() ? insertLine : lowerStock);
                return false;
            }
            for (const CartLine& line : lines) {
                const QVariantList values = {satisNo,
                                             line.UrunNo,
                                             line.UrunAdi,
                                             sql::money(line.BirimAdedi),
                                             sql::money(line.UrunSatisTutari),
                                             line.UrunNo,
                                             sql::money(line.AlisFiyati),
                                             sql::money(line.BirimSatisFiyati),
                                             day,
                                             musteriNo,
                                             lineCustomer};
                for (int i = 0; i < values.size(); ++i)
                    insertLine.bindValue(i, values[i]);
                if (!insertLine.exec()) {
                    *failure = sql::failureText(insertLine);
                    return false;
                }
                if (line.UrunNo > 0) {
                    lowerStock.bindValue(0, sql::money(line.BirimAdedi));
                    lowerStock.bindValue(1, line.UrunNo);
                    if (!lowerStock.exec()) {
                        *failure = sql::failureText(lowerStock);
                        return false;
                    }
                }
            }

            if (credit && !sql::exec(q,
                                     QStringLiteral("UPDATE Musteriler SET ToplamBorc = COALESCE(ToplamBorc, 0) + ? "
                                                    "WHERE MusteriNo = ?"),
                                     {sql::money(charged), musteriNo}, failure)) {
                return false;
            }
            return cart.clear(failure);
        },
        error);

    if (!ok)
        return false;
    if (posted) {
        // The sale is stored; a failed read-back only leaves posted empty.
        *posted = sale(satisNo).value_or(Sale());
    }
    return true;
}

std::optional<Sale> SaleStore::sale(qint64 satisNo, QString* error) const
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT %1 FROM Satislar WHERE SatisNo = ?").arg(HeaderColumns), {satisNo},
                   error) ||
        !q.next()) {
        return std::nullopt;
    }
    Sale result;
    result.header = readHeader(q);
    if (!sql::exec(
            q, QStringLiteral("SELECT %1 FROM SatilanUrunler WHERE SatisNo = ? ORDER BY UrunSatisNo").arg(LineColumns),
            {satisNo}, error)) {
        return std::nullopt;
    }
    while (q.next())
        result.lines << readLine(q);
    return result;
}

qint64 SaleStore::nextSaleNumber(QString* error) const
{
    // Numbers are never reused, so the sequence counts as well as the rows still there.
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Satislar'), 0), "
                                  "COALESCE((SELECT MAX(SatisNo) FROM Satislar), 0))"),
                   {}, error) ||
        !q.next()) {
        return 1;
    }
    return q.value(0).toLongLong() + 1;
}

bool SaleStore::hasSalesOn(const QDate& day, QString* error) const
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT 1 FROM Satislar WHERE SatisTarihi = ? LIMIT 1"), {sql::isoDate(day)},
                   error))
        return false;
    return q.next();
}

} // namespace karven
