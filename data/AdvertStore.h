#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace karven {

// REKLAM: the advert pictures the customer display shows, listed afresh from the advert folder each time
// the display opens. Only ResimKonum is used; the rows keep the order in which they were listed.
class AdvertStore
{
public:
    // The characters ResimKonum holds: a longer path cannot be listed.
    static constexpr int MaxPathLength = 255;

    explicit AdvertStore(const QSqlDatabase& db) : m_db(db) {}

    // Empties the table and lists paths in their order, all in one transaction.
    bool replaceAll(const QStringList& paths, QString* error = nullptr);
    bool clear(QString* error = nullptr);
    // ResimKonum of every row, in listing order.
    QStringList paths(QString* error = nullptr) const;

private:
    QSqlDatabase m_db;
};

} // namespace karven
