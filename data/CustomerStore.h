#pragma once

#include "data/Sql.h"
#include "platform/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace karven {

// One row of Musteriler.
struct Customer
{
    qint64 MusteriNo = 0;
    QString AdiSoyadi;
    QString BabaAdi;
    QString SirketAdi;
    QString FaturaAdresi;
    QString TelefonNumarasi;
    QString FaksNumarasi;
    Currency ToplamBorc; // running debt; changed only by relative updates
};

// Customers. They are identified by MusteriNo; names are not unique, and where two match the older one
// (lower MusteriNo) is taken.
class CustomerStore
{
public:
    explicit CustomerStore(const QSqlDatabase& db) : m_db(db) {}

    std::optional<Customer> byId(qint64 musteriNo, QString* error = nullptr) const;
    // A customer a window loaded earlier: like byId, but one that is gone since is a failure too (goneText()).
    std::optional<Customer> existing(qint64 musteriNo, QString* error = nullptr) const;
    // What the user reads when a customer was removed elsewhere (NoCustomer below).
    static QString goneText() { return QStringLiteral("Bu müşteri artık kayıtlı değil."); }
    // The customers whose whole name is name, Turkish letter case ignored, in name order.
    QList<Customer> byName(const QString& name, QString* error = nullptr) const;
    // All customers in Turkish name order.
    QList<Customer> all(QString* error = nullptr) const;
    // All names in Turkish order (a name held by two customers appears twice).
    QStringList allNames(QString* error = nullptr) const;
    // Names containing (or starting with) text, Turkish case-insensitive, in Turkish name order.
    QList<Customer> searchByName(const QString& text, sql::NameMatch match = sql::NameMatch::Contains,
                                 QString* error = nullptr) const;

    // Adds customer (its ToplamBorc as given, 0 for a new card) and sets its MusteriNo.
    bool insert(Customer& customer, QString* error = nullptr);
    // Writes the card's fields of customer.MusteriNo; the debt is not touched.
    bool updateCard(const Customer& customer, QString* error = nullptr);

    // What taking a payment came to.
    enum class Payment { Taken, NoCustomer, AboveDebt, Failed };
    // Lowers the customer's debt by amount and records the payment in Odemeler dated day, in one transaction.
    // The debt is read again inside it, so an amount above what is owed now is refused (AboveDebt) even when
    // a window showed an older, higher debt. Failed sets *error; nothing is written unless Taken.
    Payment takePayment(qint64 musteriNo, Currency amount, const QDate& day, QString* error = nullptr);

    // What removing a customer came to.
    enum class Removal { Removed, NoCustomer, HasDebt, HasCredit, Failed };
    // Removes the customer only while the debt is exactly 0 (checked by the delete itself); the customer's
    // sales and payments stay. HasDebt / HasCredit tell which way a debt that is not 0 points.
    Removal removeSettled(qint64 musteriNo, QString* error = nullptr);

    static bool checkLengths(const Customer& customer, QString* error);

private:
    QList<Customer> list(const QString& where, const QVariantList& values, QString* error) const;

    QSqlDatabase m_db;
};

} // namespace karven
