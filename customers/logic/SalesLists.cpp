/*
 * Shows receipts or their lines from a QSqlQueryModel that SalesHistoryStore fills. This class
 * only formats each cell by its column's kind and takes the header titles from its own column
 * list. A failed load empties the model, so no rows from an earlier load stay on screen.
 */
#include "customers/logic/SalesLists.h"

#include "data/ColumnValues.h"
#include "data/SalesHistoryStore.h"
#include "platform/Formats.h"

namespace karven {

SalesListModel::SalesListModel(const QSqlDatabase& db, QList<Column> columns, QObject* parent)
    : QSqlQueryModel(parent), m_db(db), m_columns(std::move(columns))
{
}

bool SalesListModel::loadSales(const std::optional<DateRange>& period, QString* error)
{
    // An empty period becomes an empty day range, which means every receipt.
    const std::optional<DayRange> days =
        period ? std::optional<DayRange>(DayRange{period->first, period->last}) : std::nullopt;
    return loaded(SalesHistoryStore(m_db).showReceipts(*this, days, error));
}

bool SalesListModel::loadLines(qint64 satisNo, QString* error)
{
    return loaded(SalesHistoryStore(m_db).showReceiptLines(*this, satisNo, error));
}

bool SalesListModel::loaded(bool shown)
{
    if (!shown)
        clear();
    return shown;
}

qint64 SalesListModel::keyAt(int row) const
{
    // Any row outside 0 to rowCount()-1 gives -1.
    if (row < 0 || row >= rowCount())
        return -1;
    return QSqlQueryModel::data(index(row, 0)).toLongLong();
}

QVariant SalesListModel::data(const QModelIndex& index, int role) const
{
    // Columns past the end of m_columns have no kind and show nothing in any role.
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const Kind kind = m_columns.at(index.column()).kind;
    if (role == Qt::TextAlignmentRole) {
        const bool figure = kind == Kind::Money || kind == Kind::Quantity;
        // Money and quantity columns are right aligned, text and date columns are left aligned,
        // and all of them are centred vertically.
        return int((figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    const QVariant value = QSqlQueryModel::data(index, Qt::DisplayRole);
    switch (kind) {
    case Kind::Money:
        return moneyText(sql::readMoney(value));
    case Kind::Quantity:
        return numberText(sql::readMoney(value));
    case Kind::Date: {
        const QString text = value.toString();
        // Only the first ten characters are parsed, so a time part is dropped. Text that is not an
        // ISO date is shown unchanged.
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        return day.isValid() ? dateText(day) : text;
    }
    case Kind::Text:
        break;
    }
    return value.toString();
}

QVariant SalesListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    // Vertical headers, other roles and sections past the column list fall back to the query's own
    // headers.
    return QSqlQueryModel::headerData(section, orientation, role);
}

} // namespace karven
