/*
 * Writes and reads posted sales: Satislar holds the header and SatilanUrunler the lines, with
 * stock in Urunler and debts in Musteriler kept in step. post fills a Posting and runs its steps
 * (readCart, findCreditCustomer, insertHeader, insertLines, raiseDebt, then clearing the cart) in
 * that order inside one Database::transaction, stopping at the first that returns false. A return
 * or a cancellation first works out a ReturnEffect from the stored rows through returnedReceipt
 * and chargedLeft. It then runs a list of statements through execAll in one transaction, working
 * the effect out again inside it.
 */
#include "data/SaleStore.h"

#include "data/CartStore.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace karven {

namespace {

// The order must stay the one readHeader reads by index 0..13.
const QString HeaderColumns = QStringLiteral("SatisNo, MusteriNo, SatisTarihi, ToplamTutar, MusteriAdi, Kazanc, Birim, "
                                             "AlisFiyati, SatisFiyati, Nakit, SatisSaati, KullaniciAdi, KullaniciTipi, "
                                             "SatisTipi");
// The order must stay the one readLine reads by index 0..13.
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
    // Any non-zero value counts as cash; NULL reads as 0 and so as false.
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
    // A failed query and an unknown number both give nothing; only error tells them apart, and
    // findCreditCustomer relies on that.
    if (!sql::exec(q, QStringLiteral("SELECT AdiSoyadi FROM Musteriler WHERE MusteriNo = ?"), {musteriNo}, error) ||
        !q.next()) {
        return std::nullopt;
    }
    return q.value(0).toString();
}

const QString ReceiptGone = QStringLiteral("Bu fiş artık kayıtlı değil.");
const QString LineGone = QStringLiteral("Bu satış satırı artık kayıtlı değil.");

// The header fields a return reads.
struct ReturnedReceipt
{
    Currency total;
    qint64 debtor = 0;
    int lineCount = 0;
};

// The line count comes from a subquery in the same statement, so header and count are read
// together.
std::optional<ReturnedReceipt> returnedReceipt(const QSqlDatabase& db, qint64 satisNo, QString* error)
{
    QSqlQuery q(db);
    if (!sql::exec(q,
                   QStringLiteral("SELECT ToplamTutar, MusteriNo, SatisTipi, "
                                  "(SELECT COUNT(*) FROM SatilanUrunler WHERE SatisNo = Satislar.SatisNo) "
                                  "FROM Satislar WHERE SatisNo = ?"),
                   {satisNo}, error)) {
        return std::nullopt;
    }
    if (!q.next()) {
        sql::setError(error, ReceiptGone);
        return std::nullopt;
    }
    ReturnedReceipt receipt;
    receipt.total = sql::readMoney(q.value(0));
    const qint64 musteriNo = q.value(1).toLongLong();
    // A debtor is recorded only for a customer number above 0 on a sale whose SatisTipi is exactly
    // the credit text. A cash or card sale to a known customer keeps debtor 0, so taking its goods
    // back changes no debt.
    if (musteriNo > 0 && q.value(2).toString() == paymentTypeText(PaymentType::Veresiye))
        receipt.debtor = musteriNo;
    receipt.lineCount = q.value(3).toInt();
    return receipt;
}

// What is left of the charged amount: a receipt whose total went below 0 elsewhere has nothing left to give.
Currency chargedLeft(const ReturnedReceipt& receipt)
{
    // A total of -5 gives 0, and a total of 45 gives 45.
    return receipt.total.isNegative() ? Currency() : receipt.total;
}

// One query object runs the statements in order; at the first failure the later ones do not run.
bool execAll(const QSqlDatabase& db, const QList<std::pair<QString, QVariantList>>& statements, QString* error)
{
    QSqlQuery q(db);
    for (const auto& [statement, values] : statements) {
        if (!sql::exec(q, statement, values, error))
            return false;
    }
    return true;
}

// The line number is bound twice: once for the quantity and once to find the product. Free-price
// lines (UrunNo 0) and lines whose product row is gone match no product, so no stock changes. The
// statement reads the line, so it must run before the line is deleted.
const QString RaiseStock =
    QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = COALESCE(StoktakiBirimMiktari, 0) + "
                   "(SELECT COALESCE(BirimAdedi, 0) FROM SatilanUrunler WHERE UrunSatisNo = ?) "
                   "WHERE UrunNo = (SELECT UrunNo FROM SatilanUrunler WHERE UrunSatisNo = ?) AND UrunNo > 0");
// Binds the amount first and the customer second; a NULL debt counts as 0.
const QString LowerDebt =
    QStringLiteral("UPDATE Musteriler SET ToplamBorc = COALESCE(ToplamBorc, 0) - ? WHERE MusteriNo = ?");

} // namespace

// A value outside the three cases falls through to the empty text.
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

// The negative check comes first, so post can pass a zero total just to get that message.
QString SaleStore::discountError(Currency discount, Currency total)
{
    if (discount.isNegative())
        return QStringLiteral("İndirim sıfırdan küçük olamaz.");
    // Equal is allowed: a discount of 50 on a total of 50 charges 0, while 51 is refused.
    if (discount > total)
        return QStringLiteral("İndirim toplam tutardan büyük olamaz.");
    return QString();
}

// What posting works out before it writes, and the number the header gets.
struct SaleStore::Posting
{
    SaleRequest request;
    Currency discount; // rounded to 0,01
    QString day;
    QList<CartLine> lines;
    Currency charged; // the lines' total less the discount: ToplamTutar
    qint64 musteriNo = 0;
    QString lineCustomer = QStringLiteral("Müşteri");
    qint64 satisNo = 0;

    bool credit() const { return request.payment == PaymentType::Veresiye; }
};

bool SaleStore::post(const SaleRequest& request, Sale* posted, QString* error)
{
    Posting posting;
    posting.request = request;
    // Rounded once, so the checks and the stored Kazanc use the same value.
    posting.discount = request.discount.roundedToKurus();
    // This check runs before the transaction, so a negative discount writes nothing.
    if (posting.discount.isNegative()) {
        sql::setError(error, discountError(posting.discount, Currency()));
        return false;
    }
    // An invalid date means today; both lines and header store this one text.
    posting.day = isoDate(request.SatisTarihi.isValid() ? request.SatisTarihi : QDate::currentDate());

    const bool ok = Database::transaction(
        m_db,
        [&](QString* failure) {
            // The && chain makes each step run only after the one before succeeded. The header
            // comes before the lines because insertHeader sets the satisNo they carry, and the
            // cart is cleared last.
            return readCart(posting, failure) && findCreditCustomer(posting, failure) &&
                   insertHeader(posting, failure) && insertLines(posting, failure) && raiseDebt(posting, failure) &&
                   CartStore(m_db).clear(failure);
        },
        error);

    if (!ok)
        return false;
    if (posted) {
        // The sale is stored; a failed read-back only leaves posted empty.
        *posted = sale(posting.satisNo).value_or(Sale());
    }
    return true;
}

bool SaleStore::readCart(Posting& posting, QString* failure) const
{
    // lines reports a failure only through failure, so failure must point to an empty text when
    // the step starts.
    posting.lines = CartStore(m_db).lines(failure);
    if (!failure->isEmpty())
        return false;
    if (posting.lines.isEmpty()) {
        *failure = emptyCartText();
        return false;
    }
    // Cart lines of 30 and 20 give a total of 50; with a discount of 5 the sale is charged 45.
    Currency total;
    for (const CartLine& line : std::as_const(posting.lines))
        total += line.UrunSatisTutari;
    *failure = discountError(posting.discount, total);
    if (!failure->isEmpty())
        return false;
    posting.charged = total - posting.discount;
    return true;
}

bool SaleStore::findCreditCustomer(Posting& posting, QString* failure) const
{
    if (!posting.credit())
        return true;
    const qint64 musteriNo = posting.request.MusteriNo;
    // A number of 0 or below skips the lookup and gets the generic message below. A failed lookup
    // keeps its own message.
    const std::optional<QString> name = musteriNo > 0 ? customerName(m_db, musteriNo, failure) : std::nullopt;
    if (!name) {
        if (failure->isEmpty())
            *failure = QStringLiteral("Veresiye satış için müşteri bulunamadı.");
        return false;
    }
    posting.musteriNo = musteriNo;
    // Only credit sales change these; other sales record MusteriNo 0 and "Müşteri" on every line,
    // whatever request.MusteriNo holds.
    posting.lineCustomer = *name;
    return true;
}

bool SaleStore::insertHeader(Posting& posting, QString* failure)
{
    const SaleRequest& request = posting.request;
    const bool signedIn = !request.KullaniciAdi.isEmpty();
    // A null value typed as text, so when nobody is signed in the user columns are stored as NULL,
    // not as empty texts.
    const QVariant noText(QMetaType::fromType<QString>());
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("INSERT INTO Satislar (MusteriNo, SatisTarihi, ToplamTutar, Kazanc, "
                                  "KullaniciAdi, KullaniciTipi, SatisTipi) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {posting.musteriNo, posting.day, sql::money(posting.charged), sql::money(posting.discount),
                    signedIn ? QVariant(request.KullaniciAdi) : noText,
                    signedIn ? QVariant(request.KullaniciTipi) : noText, paymentTypeText(request.payment)},
                   failure)) {
        return false;
    }
    // The new SatisNo goes on every line and is used for the read-back in post.
    posting.satisNo = q.lastInsertId().toLongLong();
    return true;
}

bool SaleStore::insertLines(const Posting& posting, QString* failure)
{
    // The purchase price is the product's at this moment; a free-price line brings its own.
    QSqlQuery insertLine(m_db);
    QSqlQuery lowerStock(m_db);
    // Both statements are prepared once and reused for each cart line. On failure the error is
    // taken from insertLine when it has one, otherwise from lowerStock. The COALESCE also falls
    // back to the line's own price when the product's stored price is NULL.
    if (!insertLine.prepare(
            QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, "
                           "UrunSatisTutari, BirimAlisFiyati, "
                           "BirimSatisFiyati, SatisTarihi, MusteriNo, MusteriAdi) VALUES (?, ?, ?, ?, ?, "
                           "COALESCE((SELECT BirimAlisFiyati FROM Urunler WHERE UrunNo = ?), ?), ?, "
                           "?, ?, ?)")) ||
        !lowerStock.prepare(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = "
                                           "COALESCE(StoktakiBirimMiktari, 0) - ? WHERE UrunNo = ?"))) {
        *failure = sql::failureText(insertLine.lastError().isValid() ? insertLine : lowerStock);
        return false;
    }
    for (const CartLine& line : posting.lines) {
        // Eleven values in placeholder order; UrunNo appears twice, once for the column and once
        // for the price lookup.
        const QVariantList values = {posting.satisNo,
                                     line.UrunNo,
                                     line.UrunAdi,
                                     sql::money(line.BirimAdedi),
                                     sql::money(line.UrunSatisTutari),
                                     line.UrunNo,
                                     sql::money(line.AlisFiyati),
                                     sql::money(line.BirimSatisFiyati),
                                     posting.day,
                                     posting.musteriNo,
                                     posting.lineCustomer};
        // Bound by position, so this list's order must follow the placeholders.
        for (int i = 0; i < values.size(); ++i)
            insertLine.bindValue(i, values[i]);
        if (!insertLine.exec()) {
            *failure = sql::failureText(insertLine);
            return false;
        }
        // Only lines with a product number above 0 lower stock.
        if (line.UrunNo > 0) {
            lowerStock.bindValue(0, sql::money(line.BirimAdedi));
            lowerStock.bindValue(1, line.UrunNo);
            if (!lowerStock.exec()) {
                *failure = sql::failureText(lowerStock);
                return false;
            }
        }
    }
    return true;
}

bool SaleStore::raiseDebt(const Posting& posting, QString* failure)
{
    // Only credit sales raise debt, and by the charged amount after the discount: 45 in the
    // example above.
    if (!posting.credit())
        return true;
    QSqlQuery q(m_db);
    return sql::exec(q,
                     QStringLiteral("UPDATE Musteriler SET ToplamBorc = COALESCE(ToplamBorc, 0) + ? "
                                    "WHERE MusteriNo = ?"),
                     {sql::money(posting.charged), posting.musteriNo}, failure);
}

std::optional<Sale> SaleStore::sale(qint64 satisNo, QString* error) const
{
    QSqlQuery q(m_db);
    // %1 only puts in the fixed column list; satisNo is bound.
    if (!sql::exec(q, QStringLiteral("SELECT %1 FROM Satislar WHERE SatisNo = ?").arg(HeaderColumns), {satisNo},
                   error)) {
        return std::nullopt;
    }
    // A header that is gone gives nothing, even if lines with its number are left.
    if (!q.next()) {
        sql::setError(error, ReceiptGone);
        return std::nullopt;
    }
    Sale result;
    result.header = readHeader(q);
    // The same query object is reused for the lines; a header without lines still comes back, with
    // an empty list.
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
    // The larger of the AUTOINCREMENT counter and the highest SatisNo still stored. If receipts
    // 119 and 120 were deleted, the counter 120 beats the stored 118, so the answer is 121.
    if (!sql::exec(q,
                   QStringLiteral("SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Satislar'), 0), "
                                  "COALESCE((SELECT MAX(SatisNo) FROM Satislar), 0))"),
                   {}, error) ||
        !q.next()) {
        // A failed or empty read gives 1.
        return 1;
    }
    return q.value(0).toLongLong() + 1;
}

bool SaleStore::hasSalesOn(const QDate& day, QString* error) const
{
    QSqlQuery q(m_db);
    // A sale written with a time of day by another program counts for its day, as in the day's figures.
    if (!sql::exec(q, QStringLiteral("SELECT 1 FROM Satislar WHERE SatisTarihi >= ? AND SatisTarihi < ? LIMIT 1"),
                   {isoDate(day), isoDate(day.addDays(1))}, error))
        return false;
    // LIMIT 1 stops at the first match; the answer is true when any row exists.
    return q.next();
}

Currency SaleStore::spendingOf(qint64 musteriNo, QString* error) const
{
    QSqlQuery q(m_db);
    // A failed read gives a zero amount.
    if (!sql::exec(q, QStringLiteral("SELECT SUM(ToplamTutar) FROM Satislar WHERE MusteriNo = ?"), {musteriNo},
                   error) ||
        !q.next()) {
        return {};
    }
    return sql::readMoney(q.value(0));
}

std::optional<ReturnEffect> SaleStore::lineReturnEffect(qint64 urunSatisNo, QString* error) const
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT SatisNo, UrunSatisTutari FROM SatilanUrunler WHERE UrunSatisNo = ?"),
                   {urunSatisNo}, error)) {
        return std::nullopt;
    }
    if (!q.next()) {
        sql::setError(error, LineGone);
        return std::nullopt;
    }
    ReturnEffect effect;
    effect.SatisNo = q.value(0).toLongLong();
    const Currency lineAmount = sql::readMoney(q.value(1));
    const std::optional<ReturnedReceipt> receipt = returnedReceipt(m_db, effect.SatisNo, error);
    if (!receipt)
        return std::nullopt;
    const Currency left = chargedLeft(*receipt);
    // The line is the receipt's last when the count is 1 or less. For a receipt with 45 left: a 30
    // line among several gives 30, a 50 line gives 45, the last line gives all 45, and a negative
    // line amount leaves takenBack at 0.
    effect.receiptDeleted = receipt->lineCount <= 1;
    // With the last line the receipt goes, and all that is left of its charge with it.
    if (effect.receiptDeleted || lineAmount > left)
        effect.takenBack = left;
    else if (!lineAmount.isNegative())
        effect.takenBack = lineAmount;
    effect.debtor = receipt->debtor;
    return effect;
}

bool SaleStore::returnLine(qint64 urunSatisNo, ReturnEffect* effect, QString* error)
{
    ReturnEffect done;
    const bool ok = Database::transaction(
        m_db,
        [&](QString* failure) {
            // Worked out again inside the transaction, so the amounts written match the rows as
            // they stand at that moment.
            const std::optional<ReturnEffect> found = lineReturnEffect(urunSatisNo, failure);
            if (!found)
                return false;
            done = *found;
            // RaiseStock goes first because its subqueries read the line, which the next statement
            // deletes.
            QList<std::pair<QString, QVariantList>> statements = {
                {RaiseStock, {urunSatisNo, urunSatisNo}},
                {QStringLiteral("DELETE FROM SatilanUrunler WHERE UrunSatisNo = ?"), {urunSatisNo}}};
            // Either the header goes with its last line or its total falls by takenBack.
            if (done.receiptDeleted)
                statements.append({QStringLiteral("DELETE FROM Satislar WHERE SatisNo = ?"), {done.SatisNo}});
            else
                statements.append(
                    {QStringLiteral("UPDATE Satislar SET ToplamTutar = ToplamTutar - ? WHERE SatisNo = ?"),
                     {sql::money(done.takenBack), done.SatisNo}});
            // The debt falls by the same takenBack as the receipt, only for a credit sale's
            // customer.
            if (done.debtor > 0)
                statements.append({LowerDebt, {sql::money(done.takenBack), done.debtor}});
            return execAll(m_db, statements, failure);
        },
        error);
    // effect is written only after a successful commit; on failure it keeps its old contents.
    if (ok && effect)
        *effect = done;
    return ok;
}

std::optional<ReturnEffect> SaleStore::receiptCancelEffect(qint64 satisNo, QString* error) const
{
    const std::optional<ReturnedReceipt> receipt = returnedReceipt(m_db, satisNo, error);
    if (!receipt)
        return std::nullopt;
    ReturnEffect effect;
    effect.SatisNo = satisNo;
    // The whole remaining charge is taken back, and the receipt always goes.
    effect.takenBack = chargedLeft(*receipt);
    effect.receiptDeleted = true;
    effect.debtor = receipt->debtor;
    return effect;
}

bool SaleStore::cancelReceipt(qint64 satisNo, ReturnEffect* effect, QString* error)
{
    ReturnEffect done;
    const bool ok = Database::transaction(
        m_db,
        [&](QString* failure) {
            const std::optional<ReturnEffect> found = receiptCancelEffect(satisNo, failure);
            if (!found)
                return false;
            done = *found;
            QSqlQuery lines(m_db);
            // Every line number is collected first, one RaiseStock each, so the stock rises before
            // the deletes remove the lines the statement reads.
            if (!sql::exec(lines, QStringLiteral("SELECT UrunSatisNo FROM SatilanUrunler WHERE SatisNo = ?"), {satisNo},
                           failure)) {
                return false;
            }
            QList<std::pair<QString, QVariantList>> statements;
            while (lines.next()) {
                const qint64 line = lines.value(0).toLongLong();
                statements.append({RaiseStock, {line, line}});
            }
            // Lines before their header: the per-day totals then take the lines off once, by themselves.
            statements.append({QStringLiteral("DELETE FROM SatilanUrunler WHERE SatisNo = ?"), {satisNo}});
            statements.append({QStringLiteral("DELETE FROM Satislar WHERE SatisNo = ?"), {satisNo}});
            // A cash or card receipt has debtor 0, so no debt changes.
            if (done.debtor > 0)
                statements.append({LowerDebt, {sql::money(done.takenBack), done.debtor}});
            return execAll(m_db, statements, failure);
        },
        error);
    if (ok && effect)
        *effect = done;
    return ok;
}

} // namespace karven
