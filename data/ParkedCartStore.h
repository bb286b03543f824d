#pragma once

#include "data/CartStore.h"
#include "platform/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// The three parked carts, BeklemeTablo1..3, one cart line per row. A slot is occupied while its table holds
// a row. Rows keep the line as text: Alan1 UrunNo, Alan3 SatisNo, Alan4 UrunAdi, Alan5 BirimAdedi, Alan6 the
// moment the line was added (ISO date and time), Alan7 BirimSatisFiyati, Alan8 UrunSatisTutari, Alan9
// AlisFiyati (empty when the line has none); decimals with "," and no grouping. Alan2 and Alan10 stay empty.
//
// Parking and recalling each run in one transaction, so a failure in the middle leaves every line in
// exactly one place: in the cart or in the slot.
class ParkedCartStore
{
public:
    static constexpr int SlotCount = 3;

    explicit ParkedCartStore(const QSqlDatabase& db) : m_db(db) {}

    // "BeklemeTablo1".."BeklemeTablo3" for slot 1..3.
    static QString tableName(int slot);

    bool isOccupied(int slot, QString* error = nullptr) const;
    // The parked lines in stored order (UrunSatisNo is 0: the cart gives new numbers on recall).
    QList<CartLine> lines(int slot, QString* error = nullptr) const;
    // Sum of the parked line amounts (Alan8).
    Currency total(int slot, QString* error = nullptr) const;

    // Moves every cart line into the free slot and empties the cart. Refuses an occupied slot and an empty
    // cart with a Turkish message; nothing changes then.
    bool park(int slot, QString* error = nullptr);
    // Replaces the cart's lines by the slot's lines and frees the slot. Refuses a free slot. Any lines in the
    // cart are deleted: the caller asks the cashier first.
    bool recall(int slot, QString* error = nullptr);

    // A cart line as a slot row's Alan1..Alan10, and back; exposed for the checks of the text forms.
    static QStringList rowTexts(const CartLine& line);
    static bool lineFromTexts(const QStringList& texts, CartLine* line, QString* error);

private:
    bool checkSlot(int slot, QString* error) const;

    QSqlDatabase m_db;
};

} // namespace karven
