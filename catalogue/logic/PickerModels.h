#pragma once

#include "data/NameSearch.h"
#include "data/QueryListModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// A read-only list over one table, searched by a name field, that fetches its rows lazily, 256 at a time as the
// grid scrolls, and shows money and quantities in their texts. Each load runs a fresh query with bound values.
class PickerModel : public QueryListModel
{
    Q_OBJECT

public:
    // source: the table, its key (each row's number, not shown) and the name the search looks in.
    PickerModel(const QSqlDatabase& db, NameSearch source, QList<Column> columns, QObject* parent = nullptr);

    // The rows whose name contains text, Turkish letter case ignored; "%" and "_" in text stay literal.
    // What an empty text shows is each list's own.
    virtual bool search(const QString& text) = 0;

protected:
    // Every row by name in Turkish order (rows of one name by key).
    bool showByName();
    // The rows whose name contains text, in the same order.
    bool showNameContaining(const QString& text);
    // The name field of a row; empty outside the list.
    QString nameAt(int row) const;

private:
    NameSearch m_source;
};

// The product list: barcode, name, stock, group and price of Urunler, in Turkish name order.
class ProductListModel : public PickerModel
{
    Q_OBJECT

public:
    explicit ProductListModel(const QSqlDatabase& db, QObject* parent = nullptr);

    // Every product.
    bool showAll();
    // An empty text shows every product.
    bool search(const QString& text) override;

    // UrunNo of a row; 0 outside the list.
    qint64 urunNo(int row) const { return keyAt(row); }
};

// The customer list: number, name, phone, address and debt of Musteriler.
class CustomerListModel : public PickerModel
{
    Q_OBJECT

public:
    explicit CustomerListModel(const QSqlDatabase& db, QObject* parent = nullptr);

    // Every customer by name, as the list opens.
    bool showAllByName();
    // Every customer, the newest (highest number) first.
    bool showNewestFirst();
    // By name; an empty text shows the newest first.
    bool search(const QString& text) override;

    qint64 musteriNo(int row) const { return keyAt(row); }
    QString name(int row) const { return nameAt(row); }
};

} // namespace karven
