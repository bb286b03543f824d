#pragma once

#include "data/GroupStore.h"
#include "platform/ui/ToolWindow.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QTableView;

namespace karven {

// The groups as the free-price settings grid shows them: "Grup Adı" (read-only), "Aktif" (FiyatlaSat)
// and "Kar". Edits are written at once; a value that does not read is refused with a Turkish message.
// Groups can be neither added nor removed here.
class FreePriceGroupModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { GrupAdi, Aktif, Kar, ColumnCount };

    explicit FreePriceGroupModel(const QSqlDatabase& db, QObject* parent = nullptr);

    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QSqlDatabase m_db;
    QList<FreePriceGroup> m_groups;
};

// "SERBEST SATIŞ GRUP": switches the groups' free-price flag and sets their margin. The free-price window
// that opened it stays disabled meanwhile; its buttons follow the new settings when it is opened again.
class TFormFIYATLASATGRUP : public ToolWindow
{
    Q_OBJECT
public:
    static TFormFIYATLASATGRUP* open(const QSqlDatabase& db, QWidget* opener);

    TFormFIYATLASATGRUP(const QSqlDatabase& db, QWidget* opener);

    FreePriceGroupModel* model() const { return m_model; }

private:
    FreePriceGroupModel* m_model = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label1 = nullptr;
};

} // namespace karven
