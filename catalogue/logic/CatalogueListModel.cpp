/*
 * Presents one name list as a flat, read-only table whose rows are the entries the store returns
 * for the last search. Each search replaces every row inside a model reset and keeps the typed
 * text for reload. Column 2, the VAT rate, exists only for groups.
 */
#include "catalogue/logic/CatalogueListModel.h"

#include "catalogue/logic/CatalogueListEditing.h"
#include "platform/Formats.h"

namespace karven {

CatalogueListModel::CatalogueListModel(const QSqlDatabase& db, CatalogueList list, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_list(list)
{
}

bool CatalogueListModel::search(const QString& typed)
{
    // The typed text is kept even when the read fails, so reload repeats the same search.
    m_typed = typed;
    m_error.clear();
    // The reset brackets the replacement so that views drop their old indexes. m_error is cleared
    // first, so a successful read leaves no error behind.
    beginResetModel();
    m_entries = CatalogueListStore(m_db, m_list).startingWith(typed, &m_error);
    endResetModel();
    return m_error.isEmpty();
}

const CatalogueEntry* CatalogueListModel::entry(int row) const
{
    // The bounds check lets data() answer an invalid index (row -1) with nothing.
    return row >= 0 && row < m_entries.size() ? &m_entries.at(row) : nullptr;
}

int CatalogueListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent gets no rows, because the table is flat.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int CatalogueListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_list == CatalogueList::Groups ? 3 : 2);
}

QVariant CatalogueListModel::data(const QModelIndex& index, int role) const
{
    const CatalogueEntry* e = entry(index.row());
    if (!e)
        return {};
    if (role == Qt::TextAlignmentRole) {
        // The name column is aligned left; the number and VAT columns are centred.
        return QVariant::fromValue(index.column() == 1 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                       : Qt::Alignment(Qt::AlignCenter));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return QString::number(e->key);
    case 1:
        return e->name;
    case 2:
        // Sizes and colours have no rate, so their column 2 text is empty.
        return e->vatRate ? numberText(*e->vatRate) : QString();
    default:
        return {};
    }
}

QVariant CatalogueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const CatalogueListTexts& texts = catalogueListTexts(m_list);
    switch (section) {
    case 0:
        return texts.keyTitle;
    case 1:
        return texts.nameTitle;
    case 2:
        return VatRateTitle;
    default:
        return {};
    }
}

} // namespace karven
