/*
 * Shows the rows of one SQL query in a grid. reload selects each column's field plus the key field
 * from the table, followed by the rest clause with its bound values. It then hands the query to
 * QSqlQueryModel, which fetches rows as the view scrolls. load swaps the query before reloading.
 * keyAt and rowOf find rows by the key, and data turns raw values into display text according to
 * each column's kind.
 */
#include "data/QueryListModel.h"

#include "data/Sql.h"
#include "platform/Formats.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace karven {

QueryListModel::QueryListModel(const QSqlDatabase& db, ListQuery rows, QList<Column> columns, QObject* parent)
    : QSqlQueryModel(parent), m_db(db), m_columns(std::move(columns)), m_query(std::move(rows))
{
}

bool QueryListModel::load(const ListQuery& query)
{
    m_query = query;
    return reload();
}

bool QueryListModel::reload()
{
    QStringList fields;
    for (const Column& column : m_columns)
        fields << column.field;
    // The key goes last, so its record index equals m_columns.size(): with two columns it is index
    // 2, which keyAt reads and columnCount keeps out of view.
    fields << m_query.key;
    // The model seeks in its query, so it is not forward-only; rows still arrive as the grid asks for them.
    QSqlQuery query(m_db);
    m_error.clear();
    if (!sql::exec(query, QStringLiteral("SELECT %1 FROM %2%3").arg(fields.join(u", "), m_query.table, m_query.rest),
                   m_query.values, &m_error)) {
        // On failure the model is emptied, so no rows of an earlier query stay on screen; m_error
        // holds the reason.
        clear();
        return false;
    }
    setQuery(std::move(query));
    return true;
}

qint64 QueryListModel::keyAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return record(row).value(int(m_columns.size())).toLongLong();
}

int QueryListModel::rowOf(qint64 key)
{
    for (int row = 0;; ++row) {
        if (row >= rowCount()) {
            if (!canFetchMore())
                return -1;
            // A key that is absent makes this fetch every remaining row before -1 is returned.
            fetchMore();
            if (row >= rowCount())
                return -1;
        }
        if (keyAt(row) == key)
            return row;
    }
}

QVariant QueryListModel::valueAt(int row, const QString& field) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return record(row).value(field);
}

int QueryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryListModel::data(const QModelIndex& index, int role) const
{
    // Edit values and fields past the shown columns pass through unformatted.
    if (!index.isValid() || index.column() >= m_columns.size() || role == Qt::EditRole)
        return QSqlQueryModel::data(index, role);
    const Column& column = m_columns.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    if (role != Qt::DisplayRole)
        return {};
    const QVariant value = QSqlQueryModel::data(index, Qt::DisplayRole);
    // A NULL shows as empty text rather than as a formatted zero.
    if (value.isNull())
        return QString();
    switch (column.kind) {
    case Kind::Money:
        return moneyText(sql::readMoney(value));
    case Kind::Quantity:
        return numberText(sql::readMoney(value));
    case Kind::Date:
        return dateText(sql::readDate(value));
    case Kind::Number:
    case Kind::Text:
        break;
    }
    return value.toString();
}

QVariant QueryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QSqlQueryModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    // Headers are centred whatever their column's alignment is.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

} // namespace karven
