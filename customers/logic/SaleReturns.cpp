/*
 * Fills the returns window's customer box and words the confirmations for returning a line or
 * cancelling a receipt. A debt sentence is added only when the effect names a positive debtor.
 */
#include "customers/logic/SaleReturns.h"

#include "data/CustomerStore.h"
#include "platform/Formats.h"

namespace karven {

namespace {

QString withDebt(const QString& question, const ReturnEffect& effect)
{
    // A debtor of 0 or below means no customer's debt changes, so the question is left as it is.
    if (effect.debtor <= 0)
        return question;
    // A debtor with nothing taken back is told the debt stays the same rather than told it falls
    // by 0.
    if (effect.takenBack.isZero())
        return question + QStringLiteral("Bu İşlem Müşterinin Borcunu Değiştirmeyecek.");
    return question + QStringLiteral("Bu İşlem Karşılığında Müşterinin Borcu ") + numberText(effect.takenBack) +
           QStringLiteral(" TL Azalacak.");
}

} // namespace

QList<ReturnCustomerEntry> returnCustomerEntries(const QSqlDatabase& db, QString* error)
{
    // The empty entry with number 0 is placed before the read, so it heads the list whatever the
    // read gives.
    QList<ReturnCustomerEntry> entries = {{QString(), 0}};
    for (const Customer& customer : CustomerStore(db).all(error))
        entries.append(
            {customer.AdiSoyadi + QStringLiteral(" (") + customer.BabaAdi + QLatin1Char(')'), customer.MusteriNo});
    return entries;
}

QString lineReturnQuestion(const ReturnEffect& effect)
{
    return withDebt(QStringLiteral("Seçili Stoğu Iade Almak İstediğinizden Emin misiniz ? "), effect);
}

QString receiptCancelQuestion(const ReturnEffect& effect)
{
    return withDebt(QStringLiteral("Seçili Satışı İptal Etmek İstediğinizden Emin misiniz ? "), effect);
}

} // namespace karven
