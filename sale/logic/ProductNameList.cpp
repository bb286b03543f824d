/*
 * Pages and searches the name list through ProductStore::nameListStep, which returns a batch of
 * entries, a resume position and an end flag. restart clears all state inside a model reset. read
 * appends one batch with row-insert notifications. searchStep repeats read through a zero-interval
 * single-shot timer until m_wanted names are found or the end is reached, then emits
 * searchSettled.
 */
#include "sale/logic/ProductNameList.h"

#include "platform/Formats.h"

namespace karven {

namespace {

// Names the list of every product reads when its view scrolls to the end.
constexpr int PageSize = 200;

// A row as the list shows it: a name that several products share tells which of them it is.
QString rowText(const NameListEntry& entry)
{
    if (!entry.nameShared)
        return entry.name;
    // Example: a shared name "ELMA" with barcode "123" shows as "ELMA — <money text> — Barkod:
    // 123"; with an empty barcode it stops after the price.
    const QString withPrice = QStringLiteral("%1 — %2").arg(entry.name, moneyText(entry.price));
    return entry.barcode.isEmpty() ? withPrice : QStringLiteral("%1 — Barkod: %2").arg(withPrice, entry.barcode);
}

} // namespace

ProductNameList::ProductNameList(const QSqlDatabase& db, QObject* parent) : QAbstractListModel(parent), m_db(db)
{
    // A zero-interval single shot runs the next step once the event loop has handled pending
    // events such as keys, and restart can cancel it with stop().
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
    // restart has already marked an empty text as ended, so returning here leaves no rows and no
    // pending search.
    if (text.isEmpty())
        return;
    m_wanted = Screenful;
    searchStep();
}

void ProductNameList::showMore()
{
    // It is ignored for the all-products list, which pages through fetchMore. It is also ignored
    // after the end and while a search is still running, so requests do not pile up.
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
    m_entries.clear();
    // The all-products list begins with a default entry as its first row.
    if (all)
        m_entries.append(NameListEntry());
    m_position = {};
    // m_end starts true only for an empty search text, which keeps searchStep and showMore from
    // reading.
    m_end = !all && text.isEmpty();
    m_wanted = 0;
    m_error.clear();
    endResetModel();
}

int ProductNameList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ProductNameList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const NameListEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return rowText(entry);
    case Qt::EditRole:
        return entry.name;
    case ProductNumberRole:
        return entry.urunNo;
    default:
        return {};
    }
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
    // A failed read ends the list, so neither fetchMore nor the search asks again; the text stays
    // for lastErrorText.
    if (!error.isEmpty()) {
        m_error = error;
        m_end = true;
        return false;
    }
    m_position = step.position;
    m_end = step.end;
    // Rows are inserted only for a non-empty batch, since Qt's beginInsertRows needs last >=
    // first.
    if (!step.entries.isEmpty()) {
        beginInsertRows({}, int(m_entries.size()), int(m_entries.size() + step.entries.size()) - 1);
        m_entries += step.entries;
        endInsertRows();
    }
    return true;
}

void ProductNameList::searchStep()
{
    if (m_wanted <= 0 || m_end)
        return;
    const qsizetype before = m_entries.size();
    const bool readOk = read(m_wanted, ProductsPerStep);
    // m_wanted drops by the rows this read added. Example: with 15 wanted and 6 found among 1000
    // products, 9 are still wanted and another step is scheduled.
    m_wanted -= int(m_entries.size() - before);
    if (readOk && m_wanted > 0 && !m_end) {
        m_nextStep.start();
        return;
    }
    // Reached on the end, an error or enough names. Zeroing m_wanted makes isSearching false and
    // lets showMore start again.
    m_wanted = 0;
    emit searchSettled();
}

} // namespace karven
