/*
 * Converts cart lines to and from rows of ten text fields and moves them between the cart and
 * three slot tables. rowTexts and lineFromTexts are the two directions of one mapping, so a field
 * index changed in one must change in the other. park reads the cart through CartStore, writes one
 * row per line and empties the cart. recall reads the slot through lines(), refills the cart and
 * deletes the slot's rows. Both run their steps inside Database::transaction.
 */
#include "data/ParkedCartStore.h"

#include "data/Database.h"
#include "data/Sql.h"
#include "platform/Formats.h"

#include <QSqlQuery>

namespace karven {

namespace {

// Alan1..Alan10 of a slot row, held at list positions 0..9.
constexpr int FieldCount = 10;

QString decimalText(Currency value)
{
    return numberText(value);
}

QString decimalText(const std::optional<Currency>& value)
{
    // An absent value becomes an empty text, which readDecimal turns back into an absent value.
    return value ? numberText(*value) : QString();
}

// An empty text is an empty field; anything else must be a number as written by decimalText.
bool readDecimal(const QString& text, std::optional<Currency>* value)
{
    if (text.isEmpty()) {
        value->reset();
        return true;
    }
    *value = parseAmount(text);
    // Text that parseAmount cannot read fails the whole line instead of becoming zero.
    return value->has_value();
}

bool readInteger(const QString& text, qint64* value)
{
    // An empty field reads as 0, so an empty Alan1 or Alan3 gives UrunNo or SatisNo 0 rather than
    // an error.
    if (text.isEmpty()) {
        *value = 0;
        return true;
    }
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

} // namespace

QString ParkedCartStore::tableName(int slot)
{
    return QStringLiteral("BeklemeTablo%1").arg(slot);
}

bool ParkedCartStore::checkSlot(int slot, QString* error) const
{
    if (slot >= 1 && slot <= SlotCount)
        return true;
    sql::setError(error, QStringLiteral("Bekleme yeri %1 yok.").arg(slot));
    return false;
}

QStringList ParkedCartStore::rowTexts(const CartLine& line)
{
    // Starts as ten empty texts, so positions 1 and 9 are never set and stay empty.
    QStringList t(FieldCount);
    t[0] = QString::number(line.UrunNo);
    t[2] = QString::number(line.SatisNo);
    t[3] = line.UrunAdi;
    t[4] = decimalText(line.BirimAdedi);
    t[5] = isoDateTime(line.UrunAciklamasi);
    t[6] = decimalText(line.BirimSatisFiyati);
    t[7] = decimalText(line.UrunSatisTutari);
    t[8] = decimalText(line.AlisFiyati);
    return t;
}

bool ParkedCartStore::lineFromTexts(const QStringList& texts, CartLine* line, QString* error)
{
    CartLine l;
    std::optional<Currency> quantity, price, amount;
    // The text count must be exactly FieldCount. Positions 1 and 9 are never read, and neither are
    // 3 and 5 at this point: those two cannot fail.
    const bool ok = texts.size() == FieldCount && readInteger(texts[0], &l.UrunNo) &&
                    readInteger(texts[2], &l.SatisNo) && readDecimal(texts[4], &quantity) &&
                    readDecimal(texts[6], &price) && readDecimal(texts[7], &amount) &&
                    readDecimal(texts[8], &l.AlisFiyati);
    // *line is written only after every field has been read, so a failed read leaves the caller's
    // line untouched.
    if (!ok) {
        sql::setError(error, QStringLiteral("Bekleyen satır okunamadı."));
        return false;
    }
    l.UrunAdi = texts[3];
    l.UrunAciklamasi = sql::readDateTime(texts[5]);
    // An empty Alan5, Alan7 or Alan8 becomes Currency(). An empty Alan9 keeps AlisFiyati absent,
    // because it is read straight into the line's optional.
    l.BirimAdedi = quantity.value_or(Currency());
    l.BirimSatisFiyati = price.value_or(Currency());
    l.UrunSatisTutari = amount.value_or(Currency());
    *line = l;
    return true;
}

bool ParkedCartStore::isOccupied(int slot, QString* error) const
{
    if (!checkSlot(slot, error))
        return false;
    QSqlQuery q(m_db);
    // Returns false both for a free slot and for a failed read; only the error text tells the two
    // apart.
    return sql::exec(q, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tableName(slot)), {}, error) && q.next();
}

QList<CartLine> ParkedCartStore::lines(int slot, QString* error) const
{
    QList<CartLine> result;
    if (!checkSlot(slot, error))
        return result;
    QSqlQuery q(m_db);
    // Forward-only, because the rows are read once, in order.
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT Alan1, Alan2, Alan3, Alan4, Alan5, Alan6, Alan7, Alan8, Alan9, Alan10 "
                                  "FROM %1 ORDER BY Kimlik")
                       .arg(tableName(slot)),
                   {}, error)) {
        return result;
    }
    while (q.next()) {
        QStringList texts;
        for (int i = 0; i < FieldCount; ++i)
            texts << q.value(i).toString();
        CartLine line;
        // One unreadable row makes the whole slot read as empty, with the error set, so a caller
        // never gets some of the lines.
        if (!lineFromTexts(texts, &line, error))
            return {};
        result << line;
    }
    return result;
}

Currency ParkedCartStore::total(int slot, QString* error) const
{
    Currency sum;
    // On a failed read, lines() gives nothing, so the sum is zero and only error shows the
    // failure.
    for (const CartLine& line : lines(slot, error))
        sum += line.UrunSatisTutari;
    return sum;
}

bool ParkedCartStore::park(int slot, QString* error)
{
    if (!checkSlot(slot, error))
        return false;
    return Database::transaction(
        m_db,
        [&](QString* workError) {
            // isOccupied's false is ambiguous, so the error text is checked before occupied is
            // trusted.
            const bool occupied = isOccupied(slot, workError);
            if (!workError->isEmpty())
                return false;
            if (occupied) {
                *workError = QStringLiteral("Bu bekleme yeri dolu.");
                return false;
            }
            CartStore cart(m_db);
            // The cart is read only after the slot is known to be free, so a refusal never reads
            // the cart.
            const QList<CartLine> cartLines = cart.lines(workError);
            if (!workError->isEmpty())
                return false;
            if (cartLines.isEmpty()) {
                *workError = QStringLiteral("Beklemeye Alınacak Ürünler Listesi Boş.");
                return false;
            }
            QSqlQuery q(m_db);
            const QString insert = QStringLiteral("INSERT INTO %1 (Alan1, Alan2, Alan3, Alan4, Alan5, Alan6, Alan7, "
                                                  "Alan8, Alan9, Alan10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                       .arg(tableName(slot));
            for (const CartLine& line : cartLines) {
                QVariantList values;
                for (const QString& text : rowTexts(line))
                    values << text;
                // The same query object and text serve every line; only the bound values change.
                if (!sql::exec(q, insert, values, workError))
                    return false;
            }
            // The cart is emptied last, after every row is in the slot, inside the same
            // transaction.
            return cart.clear(workError);
        },
        error);
}

bool ParkedCartStore::recall(int slot, QString* error)
{
    if (!checkSlot(slot, error))
        return false;
    return Database::transaction(
        m_db,
        [&](QString* workError) {
            // lines() gives an empty list both on failure and for a free slot, so the error text
            // is checked first.
            const QList<CartLine> parked = lines(slot, workError);
            if (!workError->isEmpty())
                return false;
            if (parked.isEmpty()) {
                *workError = QStringLiteral("Bu bekleme yerinde bekleyen ürün yok.");
                return false;
            }
            CartStore cart(m_db);
            // The cart is cleared before the slot's lines are added, so the recalled cart holds
            // only the slot's lines, in stored order.
            if (!cart.clear(workError))
                return false;
            for (CartLine line : parked) {
                if (!cart.add(line, workError))
                    return false;
            }
            QSqlQuery q(m_db);
            // The slot is emptied only after every line has gone back into the cart, which frees
            // it for park.
            return sql::exec(q, QStringLiteral("DELETE FROM %1").arg(tableName(slot)), {}, workError);
        },
        error);
}

} // namespace karven
