#pragma once

#include "data/CatalogueListStore.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>

namespace karven {

// The list of a name list's editor: number and name (and a group's VAT rate), read-only, in name order. It keeps
// the last search, so that re-reading after a change shows the same selection of entries.
class CatalogueListModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    CatalogueListModel(const QSqlDatabase& db, CatalogueList list, QObject* parent = nullptr);

    // The entries whose name starts with typed; false and lastError() when the read failed (the list is empty).
    bool search(const QString& typed);
    // The last search again.
    bool reload() { return search(m_typed); }

    const CatalogueEntry* entry(int row) const;
    QString lastError() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QSqlDatabase m_db;
    CatalogueList m_list;
    QString m_typed;
    QString m_error;
    QList<CatalogueEntry> m_entries;
};

} // namespace karven
