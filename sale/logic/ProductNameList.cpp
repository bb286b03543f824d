#include "sale/logic/ProductNameList.h"

#include "data/ProductStore.h"

namespace karven {

namespace {

constexpr int PageSize = 200;

} // namespace

ProductNameList::ProductNameList(const QSqlDatabase& db, QObject* parent) : QAbstractListModel(parent), m_db(db) {}

void ProductNameList::showAll()
{
    restart(QString(), true);
}

void ProductNameList::showContaining(const QString& text)
{
    restart(text, false);
}

void ProductNameList::restart(const QString& text, bool all)
{
    beginResetModel();
    m_text = text;
    m_all = all;
    m_names.clear();
    if (all)
        m_names << QString();
    m_read = 0;
    m_more = all || !text.isEmpty();
    m_error.clear();
    endResetModel();
    // The first page at once: a box shows its list, and a completer its choices, without asking for more.
    fetchMore({});
}

int ProductNameList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant ProductNameList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_names.at(index.row());
}

bool ProductNameList::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more;
}

void ProductNameList::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    QString error;
    const QStringList page = ProductStore(m_db).namePage(m_text, m_read, PageSize, &error);
    if (!error.isEmpty()) {
        m_error = error;
        m_more = false;
        return;
    }
    m_more = page.size() == PageSize;
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_names.size()), int(m_names.size() + page.size()) - 1);
    m_names += page;
    m_read += int(page.size());
    endInsertRows();
}

} // namespace karven
