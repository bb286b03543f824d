#pragma once

#include "data/CartStore.h"
#include "data/GroupStore.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// At most this many flagged groups get a button in the free-price window, the first ones in table order.
constexpr int FreePriceButtonLimit = 20;
constexpr QSize FreePriceButtonSize(120, 90);

// Top left of the button of the k-th flagged group (1-based) in the window's design pixels; nothing for
// k outside 1..20.
std::optional<QPoint> freePriceButtonPosition(int k);

// The purchase price of a free-price line: price − price × Kar / 100, exact to four places (halves to
// even); an empty Kar counts as 0.
Currency freePricePurchasePrice(Currency price, const std::optional<Currency>& kar);

// A price typed into the free-price box: "," for decimals, "." only to group thousands ("1.250"), so
// "12.50" is refused rather than read as 1250. Not negative. On refusal error holds the Turkish message.
std::optional<Currency> parseFreePrice(const QString& text, QString* error = nullptr);

// The cart line of a free-price sale: no product (UrunNo 0), the group's name, quantity 1, the price as
// unit price and amount, and the purchase price from the group's margin.
CartLine freePriceLine(const FreePriceGroup& group, Currency price, qint64 satisNo, const QDateTime& now);

// Sale by group at a typed price.
class FreePriceSale
{
public:
    explicit FreePriceSale(const QSqlDatabase& db) : m_db(db) {}

    // The groups that get a button, at most FreePriceButtonLimit.
    QList<FreePriceGroup> buttonGroups(QString* error = nullptr) const;

    // Adds the free-price line of group kategoriNo at the typed price to the cart. The group's margin is
    // read now, so a change made in the group settings meanwhile counts. False with a Turkish message
    // (nothing added) for a price that does not read or a group that no longer exists.
    bool sell(qint64 kategoriNo, const QString& priceText, CartLine* added = nullptr, QString* error = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace karven
