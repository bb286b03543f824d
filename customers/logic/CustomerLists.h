#pragma once

#include "data/ListQueries.h"
#include "data/QueryListModel.h"
#include "platform/Currency.h"

#include <QDate>

namespace karven {

// The lists of the customer, payment, sales history and expense windows: each shows exactly the rows its
// window asks for, read afresh from the database.

// Customers with their debt. Column titles differ from window to window; the fields are the same.
class CustomerRowsModel : public QueryListModel
{
    Q_OBJECT

public:
    using Order = lists::CustomerOrder;
    // titles: of MusteriNo, AdiSoyadi, FaturaAdresi, TelefonNumarasi and ToplamBorc; a list that does not show the
    // debt leaves its title out and hides the column debtColumn.
    CustomerRowsModel(const QSqlDatabase& db, const QStringList& titles, Order order, QObject* parent = nullptr);

    static constexpr int debtColumn = 4;

    bool showAll();
    // The customers whose name starts with text, Turkish letter case ignored; "%" and "_" are plain letters.
    bool showNamesStartingWith(const QString& text);

    qint64 musteriNo(int row) const { return keyAt(row); }
    QString name(int row) const;
    Currency debt(int row) const;

private:
    Order m_order;
};

// The sales (receipts) of one customer, or of walk-in customers (MusteriNo 0).
class ReceiptListModel : public QueryListModel
{
    Q_OBJECT

public:
    enum class Order { OldestFirst, NewestFirst };
    // withCustomerColumn: the "Cari No" column after "Fiş No".
    ReceiptListModel(const QSqlDatabase& db, bool withCustomerColumn, Order order, QObject* parent = nullptr);

    bool showCustomer(qint64 musteriNo);
    bool showNone();

    qint64 satisNo(int row) const { return keyAt(row); }

private:
    Order m_order;
};

// The lines of one sale, in the order they were sold.
class SaleLineListModel : public QueryListModel
{
    Q_OBJECT

public:
    explicit SaleLineListModel(const QSqlDatabase& db, QObject* parent = nullptr);

    bool showSale(qint64 satisNo);
    bool showNone();

    qint64 urunSatisNo(int row) const { return keyAt(row); }
};

// The payments of one customer, the newest day first.
class PaymentListModel : public QueryListModel
{
    Q_OBJECT

public:
    explicit PaymentListModel(const QSqlDatabase& db, QObject* parent = nullptr);

    bool showCustomer(qint64 musteriNo);
};

// The expenses in table order: all, or those of a day, of the days since one, or of a period.
class ExpenseListModel : public QueryListModel
{
    Q_OBJECT

public:
    explicit ExpenseListModel(const QSqlDatabase& db, QObject* parent = nullptr);

    bool showAll();
    bool showDay(const QDate& day);
    bool showSince(const QDate& first);
    bool showPeriod(const QDate& first, const QDate& last);

    qint64 kimlik(int row) const { return keyAt(row); }
};

} // namespace karven
