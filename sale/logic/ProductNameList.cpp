#include "sale/logic/ProductNameList.h"

namespace karven {

namespace {

// Names the list of every product reads when its view scrolls to the end.
constexpr int PageSize = 200;

} // namespace

ProductNameList::ProductNameList(const QSqlDatabase& db, QObject* parent) : QAbstractListModel(parent), m_db(db)
{
    m_nextStep.setSingleShot(true);
    m_nextStep.setInterval(0);
    connect(&m_nextStep, &QTimer::timeout, this, &ProductNameList::searchStep);
}

void ProductNameList::showAll()
{
    restart(QString(), true);
    // The first page at once: a box shows its list without asking for more.
    read(PageSize, PageSize);
}

void ProductNameList::showContaining(const QString& text)
{
    restart(text, false);
    if (text.isEmpty())
        return;
    m_wanted = Screenful;
    searchStep();
}

void ProductNameList::showMore()
{
    if (m_all || m_end || m_wanted > 0)
        return;
    m_wanted = Screenful;
    searchStep();
}

void ProductNameList::restart(const QString& text, bool all)
{
    m_nextStep.stop();
    beginResetModel();
    m_text = text;
    m_all = all;
    m_names.clear();
    if (all)
        m_names << QString();
    m_position = {};
    m_end = !all && text.isEmpty();
    m_wanted = 0;
    m_error.clear();
    endResetModel();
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
    return !parent.isValid() && m_all && !m_end;
}

void ProductNameList::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        read(PageSize, PageSize);
}

bool ProductNameList::read(int count, int lookAt)
{
    QString error;
    const NameListStep step = ProductStore(m_db).nameListStep(m_text, m_position, count, lookAt, &error);
    if (!error.isEmpty()) {
        m_error = error;
        m_end = true;
        return false;
    }
    m_position = step.position;
    m_end = step.end;
    if (!step.names.isEmpty()) {
        beginInsertRows({}, int(m_names.size()), int(m_names.size() + step.names.size()) - 1);
        m_names += step.names;
        endInsertRows();
    }
    return true;
}

void ProductNameList::searchStep()
{
    if (m_wanted <= 0 || m_end)
        return;
    const qsizetype before = m_names.size();
    const bool readOk = read(m_wanted, ProductsPerStep);
    m_wanted -= int(m_names.size() - before);
    if (readOk && m_wanted > 0 && !m_end) {
        m_nextStep.start();
        return;
    }
    m_wanted = 0;
    emit searchSettled();
}

} // namespace karven
