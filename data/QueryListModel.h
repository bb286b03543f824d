#pragma once

#include "data/ListQuery.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QVariantList>

namespace karven {

// A read-only list of one table's rows that fetches them lazily, 256 at a time as the grid scrolls, and shows
// money, quantities and dates in their texts. Each load runs a fresh query with bound values; each row also
// carries its key, which is not shown.
class QueryListModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    enum class Kind { Text, Number, Money, Quantity, Date };
    struct Column
    {
        QString field;
        QString title;
        Kind kind = Kind::Text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    // rows: what reload() reads until the first load.
    QueryListModel(const QSqlDatabase& db, ListQuery rows, QList<Column> columns, QObject* parent = nullptr);

    // Runs "SELECT <columns>, <key> FROM <table><rest>" with values bound; false and lastErrorText() on failure,
    // the list then empty.
    bool load(const ListQuery& query);
    // The last load again, with the rows as they are now.
    bool reload();

    // The key of a row; 0 outside the list.
    qint64 keyAt(int row) const;
    // The row of a key among the rows fetched so far, fetching more until it is found; -1 when it is not listed.
    int rowOf(qint64 key);
    // A field of a row as stored; an invalid value outside the list.
    QVariant valueAt(int row, const QString& field) const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The last load's error (Turkish); empty when it ran.
    QString lastErrorText() const { return m_error; }

protected:
    const QSqlDatabase& database() const { return m_db; }

private:
    QSqlDatabase m_db;
    QList<Column> m_columns;
    ListQuery m_query;
    QString m_error;
};

} // namespace karven
