/*
 * Reads and writes product rows of Urunler as Product values, and builds list models and paged
 * name lists over them. Columns fixes the read order that readProduct depends on. WrittenColumns
 * and writtenValues fix the write order that insert and update depend on. Name searches go through
 * NameSearch::products(), calling prepare before condition or order so that the name columns are
 * current. insert and update write the row and refresh the name order and search columns in one
 * transaction.
 */
#include "data/ProductStore.h"

#include "data/Database.h"
#include "data/NameSearch.h"
#include "platform/TurkishText.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include <algorithm>

namespace karven {

namespace {

// readProduct reads these by position 0..21, and readListing adds a column 22 after them. "LIMIT"
// is quoted because LIMIT is an SQL keyword.
const QString Columns = QStringLiteral(
    "UrunNo, UstKategori, UrunAdi, UrunAciklamasi, KategoriNo, UreticiNo, SeriNumarasi, SonKullanmaTarihi, "
    "StoktakiBirimMiktari, BirimAlisFiyati, BirimSatisFiyati, BarkodFiyat2, GrupAdi, URUN_RESIM, HIZLIBUTON_NO, "
    "BUTON_RENK, BirimSatisFiyati2, \"LIMIT\", marka, model, renk, beden");

// "Çay (500 g)": the name and the description, as a list offers a product.
const QString EntrySql = QStringLiteral("UrunAdi || ' (' || COALESCE(UrunAciklamasi, '') || ')'");

// A row of a query over Columns: a QSqlQuery on it or a QSqlRecord of it.
template <typename Row> Product readProduct(const Row& q)
{
    // Works unchanged for a QSqlQuery and a QSqlRecord, since both are read only through
    // value(index).
    Product p;
    p.UrunNo = q.value(0).toLongLong();
    p.UstKategori = q.value(1).toInt();
    p.UrunAdi = q.value(2).toString();
    p.UrunAciklamasi = q.value(3).toString();
    p.KategoriNo = q.value(4).toInt();
    p.UreticiNo = q.value(5).toInt();
    p.SeriNumarasi = q.value(6).toString();
    p.SonKullanmaTarihi = sql::readDateTime(q.value(7));
    p.StoktakiBirimMiktari = sql::readMoney(q.value(8));
    p.BirimAlisFiyati = sql::readMoney(q.value(9));
    p.BirimSatisFiyati = sql::readMoney(q.value(10));
    p.BarkodFiyat2 = sql::readMoney(q.value(11));
    p.GrupAdi = q.value(12).toString();
    p.URUN_RESIM = q.value(13).toString();
    p.HIZLIBUTON_NO = q.value(14).toString();
    p.BUTON_RENK = q.value(15).toString();
    p.BirimSatisFiyati2 = sql::readMoney(q.value(16));
    p.LIMIT = sql::readMoney(q.value(17));
    p.marka = q.value(18).toString();
    p.model = q.value(19).toString();
    p.renk = q.value(20).toString();
    p.beden = q.value(21).toString();
    // Records whether each of these NULL-able columns was NULL in the row: stock, purchase price,
    // sale price, second sale price and LIMIT.
    p.storedEmpty = {q.value(8).isNull(), q.value(9).isNull(), q.value(10).isNull(), q.value(16).isNull(),
                     q.value(17).isNull()};
    return p;
}

// Values of every column but UrunNo, in Columns order.
QVariantList writtenValues(const Product& p)
{
    // 21 values, UrunNo excluded, in the exact order of WrittenColumns; insert binds them in that
    // order and update pairs them with its assignments.
    return {p.UstKategori,
            p.UrunAdi,
            p.UrunAciklamasi,
            p.KategoriNo,
            p.UreticiNo,
            p.SeriNumarasi,
            sql::dateTime(p.SonKullanmaTarihi),
            sql::money(p.StoktakiBirimMiktari),
            sql::money(p.BirimAlisFiyati),
            sql::money(p.BirimSatisFiyati),
            sql::money(p.BarkodFiyat2),
            p.GrupAdi,
            p.URUN_RESIM,
            p.HIZLIBUTON_NO,
            p.BUTON_RENK,
            sql::money(p.BirimSatisFiyati2),
            sql::money(p.LIMIT),
            p.marka,
            p.model,
            p.renk,
            p.beden};
}

// Must list the same 21 columns in the same order as writtenValues. update splits this text on ",
// " to build its assignments.
const QString WrittenColumns = QStringLiteral(
    "UstKategori, UrunAdi, UrunAciklamasi, KategoriNo, UreticiNo, SeriNumarasi, SonKullanmaTarihi, "
    "StoktakiBirimMiktari, BirimAlisFiyati, BirimSatisFiyati, BarkodFiyat2, GrupAdi, URUN_RESIM, HIZLIBUTON_NO, "
    "BUTON_RENK, BirimSatisFiyati2, \"LIMIT\", marka, model, renk, beden");

// Lists of values are read in chunks of this many, each well below SQLite's limit of bound values.
constexpr qsizetype InListChunk = 500;

// "?, ?, ?": count placeholders for an IN list.
QString inListPlaceholders(qsizetype count)
{
    // For count 3 this gives "?, ?, " + "?" = "?, ?, ?". Zero gives an empty text, so callers skip
    // empty lists.
    return count > 0 ? QStringLiteral("?, ").repeated(count - 1) + QStringLiteral("?") : QString();
}

// The button filter repeats the unique index's condition so that the index serves it.
const QString ButtonWhere = QStringLiteral("HIZLIBUTON_NO = ? AND HIZLIBUTON_NO <> ''");

// Holds clauses and values in step, so the nth value binds the nth placeholder in the joined text.
struct Condition
{
    QStringList clauses;
    QVariantList values;

    void add(const QString& clause, const QVariant& value)
    {
        clauses << clause;
        values << value;
    }
    QString where() const
    {
        // Starts with a space so that it can be appended directly after "FROM Urunler".
        return clauses.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clauses.join(QStringLiteral(" AND "));
    }
};

// The base and the narrowing both add clauses, which are then ANDed together.
Condition listingCondition(const ProductListing& listing)
{
    Condition c;
    switch (listing.base) {
    case ProductListing::Base::All:
        break;
    case ProductListing::Base::NameStartsWith:
        // An empty start adds no clause, which lists every product, as All does.
        if (!listing.nameStart.isEmpty())
            c.add(sql::likeClause(QStringLiteral("UrunAdi")),
                  sql::likePattern(listing.nameStart, sql::NameMatch::StartsWith));
        break;
    case ProductListing::Base::Attributes: {
        const ProductListing::Attributes& a = listing.attributes;
        const std::pair<const char*, const QString*> patterns[] = {
            {"GrupAdi", &a.group}, {"beden", &a.size}, {"renk", &a.colour}, {"marka", &a.brand}, {"model", &a.model}};
        for (const auto& [column, pattern] : patterns) {
            // The typed text is bound as the LIKE pattern itself, so any % or _ in it acts as a
            // wildcard.
            if (!pattern->isEmpty())
                c.add(QString::fromLatin1(column) + QStringLiteral(" LIKE ?"), *pattern);
        }
        break;
    }
    }
    switch (listing.narrowing) {
    case ProductListing::Narrowing::None:
        break;
    case ProductListing::Narrowing::Barcode:
        // Exact equality, unlike the LIKE patterns of the base.
        c.add(QStringLiteral("SeriNumarasi = ?"), listing.narrowedTo);
        break;
    case ProductListing::Narrowing::Group:
        c.add(QStringLiteral("GrupAdi = ?"), listing.narrowedTo);
        break;
    }
    return c;
}

// In name order: the grid shows them so, and readListing puts them in group order where a listing wants that.
// more: columns read after Columns.
QString listingSql(const Condition& condition, const QString& more = QString())
{
    // more is pasted directly after Columns, so it must begin with ", ".
    return QStringLiteral("SELECT %1%2 FROM Urunler%3 ORDER BY %4")
        .arg(Columns, more, condition.where(), NameSearch::products().order());
}

} // namespace

bool ProductListing::Attributes::isEmpty() const
{
    return group.isEmpty() && size.isEmpty() && colour.isEmpty() && brand.isEmpty() && model.isEmpty();
}

bool ProductStore::showListing(QSqlQueryModel& model, const ProductListing& listing, QString* error) const
{
    // Not forward-only: a list model moves back and forth over the rows it has fetched.
    const Condition condition = listingCondition(listing);
    QSqlQuery q(m_db);
    // The placeholders come only from the condition, so condition.values binds all of them.
    if (!sql::exec(q, listingSql(condition), condition.values, error))
        return false;
    model.setQuery(std::move(q));
    return true;
}

bool ProductStore::showEntries(QSqlQueryModel& model, QString* error) const
{
    const NameSearch names = NameSearch::products();
    // prepare must run before order(), because the order reads the name columns it brings up to
    // date.
    names.prepare(m_db);
    QSqlQuery q(m_db);
    // Model column 0 is the entry text and column 1 is UrunNo.
    if (!sql::exec(q, QStringLiteral("SELECT %1, UrunNo FROM Urunler ORDER BY %2").arg(EntrySql, names.order()), {},
                   error)) {
        return false;
    }
    model.setQuery(std::move(q));
    return true;
}

bool ProductStore::showEntriesStartingWith(QSqlQueryModel& model, const QString& typed, int limit, QString* error) const
{
    const NameSearch names = NameSearch::products();
    names.prepare(m_db);
    const sql::SqlCondition starts = names.condition(typed, sql::NameMatch::StartsWith);
    QVariantList values = starts.values;
    // Bound after the condition's values to match the final LIMIT ? placeholder. The max keeps a
    // negative limit away from SQLite, where a negative LIMIT means no limit at all.
    values << std::max(0, limit);
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("SELECT %1, UrunNo FROM Urunler WHERE %2 ORDER BY %3 LIMIT ?")
                       .arg(EntrySql, starts.sql, names.order()),
                   values, error)) {
        return false;
    }
    model.setQuery(std::move(q));
    return true;
}

qint64 ProductStore::byEntry(const QString& entry, QString* error) const
{
    QSqlQuery q(m_db);
    // Matches the exact text EntrySql builds. Among products sharing a name and description, the
    // smallest UrunNo wins, and 0 means none or failure.
    if (!sql::exec(q, QStringLiteral("SELECT UrunNo FROM Urunler WHERE %1 = ? ORDER BY UrunNo LIMIT 1").arg(EntrySql),
                   {entry}, error) ||
        !q.next()) {
        return 0;
    }
    return q.value(0).toLongLong();
}

QList<Product> ProductStore::listing(const ProductListing& listing, QString* error,
                                     const std::function<bool()>& keepGoing) const
{
    // An empty list both on failure and when keepGoing stopped the read.
    return listingRows<Product>(
               listing, [](const Product& product) { return product; }, error, keepGoing)
        .value_or(QList<Product>());
}

bool ProductStore::readListing(const ProductListing& listing,
                               const std::function<bool(const Product&, const GroupKey& group)>& take,
                               QString* error) const
{
    const Condition condition = listingCondition(listing);
    const sql::UnmappedReads unmapped(m_db);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Column 22, GrupAdi IS NULL, lets the group key tell a NULL group from an empty one, since
    // both read as an empty GrupAdi.
    if (!sql::exec(q, listingSql(condition, QStringLiteral(", GrupAdi IS NULL")), condition.values, error))
        return false;
    const bool grouped = listing.order == ProductListing::Order::ByGroupThenName;
    while (q.next()) {
        const Product product = readProduct(q);
        // Without group order the key stays default. A false from take stops the read and returns
        // false without setting error.
        if (!take(product, grouped ? GroupKey{q.value(22).toBool(), product.GrupAdi} : GroupKey{}))
            return false;
    }
    // next() returns false both at the end and on a failed step, so lastError decides which one
    // happened.
    if (q.lastError().isValid()) {
        if (error)
            *error = sql::failureText(q);
        return false;
    }
    return true;
}

bool ProductStore::groupBefore(const GroupKey& a, const GroupKey& b)
{
    // As SQLite orders GrupAdi COLLATE TURKCE: NULL first; the collation gives 0 for equal texts alone.
    if (a.null != b.null)
        return a.null;
    return turkishCompare(a.name, b.name) < 0;
}

std::optional<qint64> ProductStore::listingCount(const ProductListing& listing, QString* error) const
{
    const Condition condition = listingCondition(listing);
    QSqlQuery q(m_db);
    // Uses the same condition as the listing but has no ORDER BY, since only the count is needed.
    if (!sql::exec(q, QStringLiteral("SELECT COUNT(*) FROM Urunler%1").arg(condition.where()), condition.values,
                   error) ||
        !q.next()) {
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

Product ProductStore::fromRecord(const QSqlRecord& record)
{
    // For a record of a query over Columns, such as a row of the model that showListing fills.
    return readProduct(record);
}

std::optional<Product> ProductStore::first(const QString& where, const QVariantList& values, QString* error) const
{
    QSqlQuery q(m_db);
    // where is SQL text pasted into the query, and values bind its placeholders. The smallest
    // matching UrunNo wins.
    if (!sql::exec(q, QStringLiteral("SELECT %1 FROM Urunler WHERE %2 ORDER BY UrunNo LIMIT 1").arg(Columns, where),
                   values, error)) {
        return std::nullopt;
    }
    // A missing row and a failed read both give nothing; error tells them apart.
    if (!q.next())
        return std::nullopt;
    return readProduct(q);
}

QList<Product> ProductStore::list(const QString& where, const QVariantList& values, const QString& order,
                                  QString* error) const
{
    QList<Product> products;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q, QStringLiteral("SELECT %1 FROM Urunler WHERE %2 ORDER BY %3").arg(Columns, where, order), values,
                   error)) {
        // A failed read returns an empty list, so only error separates failure from no match.
        return products;
    }
    while (q.next())
        products << readProduct(q);
    return products;
}

std::optional<Product> ProductStore::byBarcode(const QString& barcode, QString* error) const
{
    return first(QStringLiteral("SeriNumarasi = ?"), {barcode}, error);
}

std::optional<Product> ProductStore::byId(qint64 urunNo, QString* error) const
{
    return first(QStringLiteral("UrunNo = ?"), {urunNo}, error);
}

// Turns a miss into a message, so a caller gets a text on every nothing: the read's own error, or
// "no longer registered".
std::optional<Product> ProductStore::existing(qint64 urunNo, QString* error) const
{
    QString failure;
    std::optional<Product> product = byId(urunNo, &failure);
    if (!product && failure.isEmpty())
        failure = QStringLiteral("Bu ürün artık kayıtlı değil.");
    sql::setError(error, failure);
    return product;
}

std::optional<Product> ProductStore::byButton(int buttonNo, QString* error) const
{
    // Bound as text, because ButtonWhere compares it with HIZLIBUTON_NO as text.
    return first(ButtonWhere, {QString::number(buttonNo)}, error);
}

std::optional<Product> ProductStore::byName(const QString& name, QString* error) const
{
    const NameSearch names = NameSearch::products();
    names.prepare(m_db);
    // Whole match through NameSearch, so letter case is ignored as NameSearch describes; the
    // smallest UrunNo among equal names wins.
    const sql::SqlCondition where = names.condition(name, sql::NameMatch::Whole);
    return first(where.sql, where.values, error);
}

QList<Product> ProductStore::withButtonsShown(QString* error) const
{
    QList<Product> products;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Reads only the fields a button shows; the other Product fields keep their defaults. The
    // numeric CAST puts "9" before "10", and text that is not a number casts to 0 and sorts first.
    if (!sql::exec(q,
                   QStringLiteral("SELECT UrunNo, UrunAdi, BirimSatisFiyati, BirimSatisFiyati2, URUN_RESIM, "
                                  "HIZLIBUTON_NO, BUTON_RENK FROM Urunler WHERE HIZLIBUTON_NO <> '' "
                                  "ORDER BY CAST(HIZLIBUTON_NO AS INTEGER), UrunNo"),
                   {}, error)) {
        return products;
    }
    while (q.next()) {
        Product p;
        p.UrunNo = q.value(0).toLongLong();
        p.UrunAdi = q.value(1).toString();
        p.BirimSatisFiyati = sql::readMoney(q.value(2));
        p.BirimSatisFiyati2 = sql::readMoney(q.value(3));
        p.URUN_RESIM = q.value(4).toString();
        p.HIZLIBUTON_NO = q.value(5).toString();
        p.BUTON_RENK = q.value(6).toString();
        products << std::move(p);
    }
    return products;
}

QList<Product> ProductStore::withButtons(QString* error) const
{
    // The same order as withButtonsShown, but with full rows.
    return list(QStringLiteral("HIZLIBUTON_NO <> ''"), {}, QStringLiteral("CAST(HIZLIBUTON_NO AS INTEGER), UrunNo"),
                error);
}

QList<Product> ProductStore::inGroup(const QString& group, QString* error) const
{
    return list(QStringLiteral("GrupAdi = ?"), {group}, QStringLiteral("UrunNo"), error);
}

QList<Product> ProductStore::searchByName(const QString& text, sql::NameMatch match, QString* error) const
{
    const NameSearch names = NameSearch::products();
    names.prepare(m_db);
    const sql::SqlCondition where = names.condition(text, match);
    return list(where.sql, where.values, names.order(), error);
}

QStringList ProductStore::allNames(QString* error) const
{
    // The key index gives the names in Turkish order; that order puts only equal names side by side, so a repeat
    // is always the name just read. (DISTINCT would build a temporary tree of every name.)
    const NameSearch search = NameSearch::products();
    search.prepare(m_db);
    QStringList names;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q, QStringLiteral("SELECT UrunAdi FROM Urunler WHERE UrunAdi <> '' ORDER BY %1").arg(search.order()),
                   {}, error)) {
        return names;
    }
    while (q.next()) {
        QString name = q.value(0).toString();
        // Comparing only with the last name kept is enough, because equal names arrive side by
        // side.
        if (names.isEmpty() || names.constLast() != name)
            names << std::move(name);
    }
    return names;
}

NameListStep ProductStore::nameListStep(const QString& text, const NameListPosition& from, int count, int lookAt,
                                        QString* error) const
{
    const NameSearch search = NameSearch::products();
    search.prepare(m_db);
    NameListStep step;
    step.position = from;
    // At least one entry is wanted, and at least as many rows as that are looked at: count 0 and
    // lookAt 5 become 1 and 5, while count 20 and lookAt 10 become 20 and 20.
    count = std::max(count, 1);
    lookAt = std::max(lookAt, count);

    // Just after from in the name order. The index on UrunAdiSira gives the order from there on; names with an
    // equal key (a few, differing in letter case or accents) are sorted among themselves. Nameless products,
    // whose key is null, come first.
    sql::SqlCondition after{QStringLiteral("1"), {}};
    // Resuming inside the nameless rows: the rest of them by UrunNo, then every row that has a
    // key.
    if (from.started && from.sortKey.isNull()) {
        after = {QStringLiteral("(UrunAdiSira IS NULL AND UrunNo > ? OR UrunAdiSira IS NOT NULL)"), {from.urunNo}};
    } else if (from.started) {
        // Resuming after (key, name under TURKCE, UrunNo): a greater key, or an equal key with a
        // later name, or an equal name with a greater UrunNo. The >= lets the key index start the
        // scan.
        after = {QStringLiteral("UrunAdiSira >= ? AND (UrunAdiSira > ? OR UrunAdi COLLATE TURKCE > ? OR "
                                "(UrunAdi COLLATE TURKCE = ? AND UrunNo > ?))"),
                 {from.sortKey, from.sortKey, from.name, from.name, from.urunNo}};
    }

    const QString folded = turkishFold(text);
    QString sqlText;
    QVariantList values;
    int limit = count;
    const QString index = search.indexQuery(text);
    bool fewCandidates = false;
    // The probe stops counting at lookAt + 1. With lookAt 200, a count of 201 means many
    // candidates, so the names are walked; a count of 150 goes through the index.
    if (!text.isEmpty() && !index.isEmpty()) {
        // A text the trigram index narrows to a few products is looked up through it; one that many names hold
        // is found quickly by walking the names in order.
        QSqlQuery probe(m_db);
        if (!sql::exec(probe,
                       QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM UrunAdiDizini WHERE UrunAdiDizini MATCH ? "
                                      "LIMIT ?)"),
                       {index, lookAt + 1}, error) ||
            !probe.next()) {
            return step;
        }
        fewCandidates = probe.value(0).toInt() <= lookAt;
    }
    if (text.isEmpty()) {
        // With no text, every row matches, so column 3 is the constant 1.
        sqlText = QStringLiteral("SELECT UrunAdiSira, UrunAdi, UrunNo, 1, BirimSatisFiyati, SeriNumarasi FROM Urunler "
                                 "WHERE %1 ORDER BY %2 LIMIT ?")
                      .arg(after.sql, search.order());
        values = after.values;
    } else if (fewCandidates) {
        // The candidates first (CROSS JOIN keeps that order of the loops), then sorted: never a walk of the names.
        sqlText = QStringLiteral("SELECT UrunAdiSira, UrunAdi, UrunNo, 1, BirimSatisFiyati, SeriNumarasi FROM "
                                 "(SELECT rowid AS Aday FROM UrunAdiDizini WHERE UrunAdiDizini MATCH ?) "
                                 "CROSS JOIN Urunler ON UrunNo = Aday "
                                 "WHERE instr(UrunAdiArama, ?) > 0 AND %1 ORDER BY %2 LIMIT ?")
                      .arg(after.sql, search.order());
        // Only candidates whose folded name contains the folded text come back, so every row read
        // is a match and the limit stays count.
        values = QVariantList{index, folded} + after.values;
    } else {
        sqlText = QStringLiteral("SELECT UrunAdiSira, UrunAdi, UrunNo, instr(UrunAdiArama, ?) > 0, BirimSatisFiyati, "
                                 "SeriNumarasi FROM Urunler WHERE %1 ORDER BY %2 LIMIT ?")
                      .arg(after.sql, search.order());
        values = QVariantList{folded} + after.values;
        // Column 3 marks matches, and at most lookAt rows are looked at in one step, so a rare
        // text cannot walk every name.
        limit = lookAt;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q, sqlText, values + QVariantList{limit}, error))
        return step;
    int looked = 0;
    bool full = false;
    while (!full && q.next()) {
        ++looked;
        // The position moves over every row read, matches or not, so the next step resumes after
        // the last row looked at even when none matched.
        step.position = {true, q.value(0), q.value(1).toString(), q.value(2).toLongLong()};
        if (q.value(3).toBool()) {
            step.entries.append(
                {step.position.urunNo, step.position.name, sql::readMoney(q.value(4)), q.value(5).toString()});
            full = step.entries.size() == count;
        }
    }
    // The list ended only if no page was filled and the query gave fewer rows than its limit.
    // Walking with lookAt 200 and count 20, 200 rows holding 5 matches gives end false; 120 rows
    // gives end true.
    step.end = !full && looked < limit;
    // A failure here discards the whole step, including its position.
    if (!markSharedNames(step.entries, error))
        return {};
    return step;
}

bool ProductStore::markSharedNames(QList<NameListEntry>& entries, QString* error) const
{
    // After the read, for the entries it gave alone: inside it, the look-up would run for every product it sorts.
    if (entries.isEmpty())
        return true;
    QVariantList numbers;
    // All numbers go into one IN list, with no chunking.
    for (const NameListEntry& entry : entries)
        numbers << entry.urunNo;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT UrunNo FROM Urunler AS Bu WHERE UrunNo IN (%1) AND EXISTS (SELECT 1 FROM "
                                  "Urunler AS Ayni WHERE Ayni.UrunAdiSira = Bu.UrunAdiSira AND Ayni.UrunAdi = "
                                  "Bu.UrunAdi AND Ayni.UrunNo <> Bu.UrunNo)")
                       .arg(inListPlaceholders(numbers.size())),
                   numbers, error)) {
        return false;
    }
    QSet<qint64> shared;
    while (q.next())
        shared.insert(q.value(0).toLongLong());
    for (NameListEntry& entry : entries)
        entry.nameShared = shared.contains(entry.urunNo);
    return true;
}

bool ProductStore::barcodeTaken(const QString& barcode, qint64 exceptUrunNo, QString* error) const
{
    QSqlQuery q(m_db);
    // exceptUrunNo lets a product being edited keep its own barcode. A failed read also returns
    // false, with error set.
    if (!sql::exec(q, QStringLiteral("SELECT 1 FROM Urunler WHERE SeriNumarasi = ? AND UrunNo <> ? LIMIT 1"),
                   {barcode, exceptUrunNo}, error)) {
        return false;
    }
    return q.next();
}

bool ProductStore::checkLengths(const Product& p, QString* error)
{
    // Stops at the first field that is too long: 50 for the name and 255 for the others.
    return sql::checkLength(p.UrunAdi, 50, QStringLiteral("Ürün adı"), error) &&
           sql::checkLength(p.UrunAciklamasi, 255, QStringLiteral("Ürün açıklaması"), error) &&
           sql::checkLength(p.SeriNumarasi, 255, QStringLiteral("Barkod"), error) &&
           sql::checkLength(p.GrupAdi, 255, QStringLiteral("Grup adı"), error) &&
           sql::checkLength(p.URUN_RESIM, 255, QStringLiteral("Resim yolu"), error) &&
           sql::checkLength(p.HIZLIBUTON_NO, 255, QStringLiteral("Hızlı buton numarası"), error) &&
           sql::checkLength(p.BUTON_RENK, 255, QStringLiteral("Buton rengi"), error) &&
           sql::checkLength(p.marka, 255, QStringLiteral("Marka"), error) &&
           sql::checkLength(p.model, 255, QStringLiteral("Model"), error) &&
           sql::checkLength(p.renk, 255, QStringLiteral("Renk"), error) &&
           sql::checkLength(p.beden, 255, QStringLiteral("Beden"), error);
}

bool ProductStore::insert(Product& product, QString* error, NameColumns names)
{
    // Checked before the transaction, so too long a field never writes anything.
    if (!checkLengths(product, error))
        return false;
    qint64 urunNo = 0;
    // The name's order and search columns are written with the row.
    const bool ok = Database::transaction(
        m_db,
        [&](QString* failure) {
            QSqlQuery q(m_db);
            // 20 "?, " plus one "?" makes 21 placeholders, one per value of writtenValues.
            const QString placeholders = QStringLiteral("?, ").repeated(20) + QStringLiteral("?");
            if (!sql::exec(q, QStringLiteral("INSERT INTO Urunler (%1) VALUES (%2)").arg(WrittenColumns, placeholders),
                           writtenValues(product), failure)) {
                return false;
            }
            // Read right after the insert, before the refresh runs statements of its own.
            urunNo = q.lastInsertId().toLongLong();
            // With NameColumns::Later the row is written without its name order and search
            // columns, and refreshProductNameColumns is left to a later call.
            return names == NameColumns::Later || refreshProductNameColumns(m_db, failure);
        },
        error);
    if (ok)
        product.UrunNo = urunNo;
    return ok;
}

bool ProductStore::update(const Product& product, QString* error)
{
    if (!checkLengths(product, error))
        return false;
    QStringList assignments;
    // Built from WrittenColumns, so the assignments follow writtenValues' order; UrunNo is
    // appended last for the WHERE.
    for (const QString& column : WrittenColumns.split(QStringLiteral(", ")))
        assignments << column + QStringLiteral(" = ?");
    QVariantList values = writtenValues(product);
    values << product.UrunNo;
    return Database::transaction(
        m_db,
        [&](QString* failure) {
            QSqlQuery q(m_db);
            if (!sql::exec(q, QStringLiteral("UPDATE Urunler SET %1 WHERE UrunNo = ?").arg(assignments.join(u", ")),
                           values, failure)) {
                return false;
            }
            // A missing UrunNo fails the transaction, so the name refresh never runs for it.
            if (q.numRowsAffected() != 1) {
                *failure = QStringLiteral("Ürün bulunamadı (Ürün No %1).").arg(product.UrunNo);
                return false;
            }
            return refreshProductNameColumns(m_db, failure);
        },
        error);
}

bool ProductStore::remove(qint64 urunNo, QString* error)
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("DELETE FROM Urunler WHERE UrunNo = ?"), {urunNo}, error))
        return false;
    // No row deleted means no such product, which is reported as an error.
    if (q.numRowsAffected() != 1) {
        sql::setError(error, QStringLiteral("Ürün bulunamadı (Ürün No %1).").arg(urunNo));
        return false;
    }
    return true;
}

bool ProductStore::addStock(qint64 urunNo, Currency delta, QString* error)
{
    QSqlQuery q(m_db);
    // A NULL stock counts as 0, and a negative delta subtracts. There is no row-count check, so an
    // unknown UrunNo changes nothing and still returns true.
    return sql::exec(q,
                     QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = COALESCE(StoktakiBirimMiktari, 0) + ? "
                                    "WHERE UrunNo = ?"),
                     {sql::money(delta), urunNo}, error);
}

bool ProductStore::updateImported(qint64 urunNo, const QString& name, Currency purchase, Currency sale,
                                  const std::optional<Currency>& stock, QString* error)
{
    if (!sql::checkLength(name, 50, QStringLiteral("Ürün adı"), error))
        return false;
    QSqlQuery q(m_db);
    // COALESCE keeps the stored stock when the bound stock is NULL, and replaces it otherwise.
    if (!sql::exec(q,
                   QStringLiteral("UPDATE Urunler SET UrunAdi = ?, BirimAlisFiyati = ?, BirimSatisFiyati = ?, "
                                  "StoktakiBirimMiktari = COALESCE(?, StoktakiBirimMiktari) WHERE UrunNo = ?"),
                   {name, sql::money(purchase), sql::money(sale), sql::money(stock), urunNo}, error)) {
        return false;
    }
    if (q.numRowsAffected() != 1) {
        sql::setError(error, QStringLiteral("Ürün bulunamadı (Ürün No %1).").arg(urunNo));
        return false;
    }
    return true;
}

QHash<QString, ProductPrices> ProductStore::byBarcodes(const QStringList& barcodes, QString* error) const
{
    QHash<QString, ProductPrices> found;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // 1200 barcodes are read in three chunks of 500, 500 and 200. An empty list runs no query.
    for (qsizetype start = 0; start < barcodes.size(); start += InListChunk) {
        const QStringList part = barcodes.mid(start, InListChunk);
        QVariantList values;
        for (const QString& barcode : part)
            values << barcode;
        if (!sql::exec(q,
                       QStringLiteral("SELECT SeriNumarasi, UrunNo, UrunAdi, BirimSatisFiyati, BirimSatisFiyati2 "
                                      "FROM Urunler WHERE SeriNumarasi IN (%1) ORDER BY UrunNo")
                           .arg(inListPlaceholders(part.size())),
                       values, error)) {
            // A failure in any chunk drops the results of the earlier chunks too.
            return {};
        }
        while (q.next()) {
            const QString barcode = q.value(0).toString();
            // Rows come in UrunNo order, so a barcode that several products share keeps its
            // smallest UrunNo. Barcodes that are not found are simply absent.
            if (!found.contains(barcode)) {
                found.insert(barcode, ProductPrices{q.value(1).toLongLong(), q.value(2).toString(),
                                                    sql::readMoney(q.value(3)), sql::readMoney(q.value(4))});
            }
        }
    }
    return found;
}

QHash<qint64, Product> ProductStore::labelsByIds(const QList<qint64>& urunNos, QString* error) const
{
    QHash<qint64, Product> found;
    found.reserve(urunNos.size());
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    for (qsizetype start = 0; start < urunNos.size(); start += InListChunk) {
        const QList<qint64> part = urunNos.mid(start, InListChunk);
        QVariantList values;
        values.reserve(part.size());
        for (const qint64 urunNo : part)
            values << urunNo;
        if (!sql::exec(q,
                       QStringLiteral("SELECT UrunNo, UrunAdi, SeriNumarasi, BirimAlisFiyati, BirimSatisFiyati, "
                                      "StoktakiBirimMiktari FROM Urunler WHERE UrunNo IN (%1)")
                           .arg(inListPlaceholders(part.size())),
                       values, error)) {
            return {};
        }
        while (q.next()) {
            // Fills only the fields a label needs; ids with no product are absent from the result.
            Product p;
            p.UrunNo = q.value(0).toLongLong();
            p.UrunAdi = q.value(1).toString();
            p.SeriNumarasi = q.value(2).toString();
            p.BirimAlisFiyati = sql::readMoney(q.value(3));
            p.BirimSatisFiyati = sql::readMoney(q.value(4));
            p.StoktakiBirimMiktari = sql::readMoney(q.value(5));
            found.insert(p.UrunNo, std::move(p));
        }
    }
    return found;
}

QList<ProductPrices> ProductStore::salePrices(const std::optional<int>& kategoriNo, QString* error,
                                              const std::function<bool()>& keepGoing) const
{
    QList<ProductPrices> prices;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // With no category every product is read; otherwise only KategoriNo equal to it.
    const QString where = kategoriNo ? QStringLiteral("WHERE KategoriNo = ?") : QString();
    const QVariantList values = kategoriNo ? QVariantList{*kategoriNo} : QVariantList{};
    if (!sql::exec(q,
                   QStringLiteral("SELECT UrunNo, UrunAdi, BirimSatisFiyati, BirimSatisFiyati2 FROM Urunler %1 "
                                  "ORDER BY UrunNo")
                       .arg(where),
                   values, error)) {
        return prices;
    }
    while (q.next()) {
        prices << ProductPrices{q.value(0).toLongLong(), q.value(1).toString(), sql::readMoney(q.value(2)),
                                sql::readMoney(q.value(3))};
        // Checked after each row; a stop returns no prices at all.
        if (keepGoing && !keepGoing())
            return {};
    }
    return prices;
}

bool ProductStore::setSalePrices(qint64 urunNo, Currency first, Currency second, QString* error)
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("UPDATE Urunler SET BirimSatisFiyati = ?, BirimSatisFiyati2 = ? WHERE UrunNo = ?"),
                   {sql::money(first), sql::money(second), urunNo}, error)) {
        return false;
    }
    // Both sale prices change together, or neither does, in one statement; an unknown UrunNo is
    // reported as an error.
    if (q.numRowsAffected() != 1) {
        sql::setError(error, QStringLiteral("Ürün bulunamadı (Ürün No %1).").arg(urunNo));
        return false;
    }
    return true;
}

} // namespace karven
