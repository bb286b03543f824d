/*
 * Validates the customer card and writes it through CustomerStore, reporting the outcome in one
 * CustomerCardSave. All three fields are first checked for being empty, then for length, so the
 * first failing check names the field to focus. Store errors set only the message, leaving field
 * None and saved false.
 */
#include "customers/logic/CustomerCard.h"

#include "data/ColumnValues.h"
#include "data/CustomerStore.h"

namespace karven {

CustomerCardSave saveCustomerCard(const QSqlDatabase& db, const CustomerCardInput& input, qint64 correcting)
{
    using Field = CustomerCardSave::Field;
    CustomerCardSave result;
    // Fills the message and the field, then returns a copy of result as the refusal.
    const auto refuse = [&result](const QString& message, Field field) {
        result.message = message;
        result.field = field;
        return result;
    };
    if (input.adiSoyadi.isEmpty())
        return refuse(QStringLiteral("Lütfen Müşteri Adını Giriniz."), Field::Name);
    if (input.faturaAdresi.isEmpty())
        return refuse(QStringLiteral("Lütfen Adresi Giriniz."), Field::Address);
    if (input.telefonNo.isEmpty())
        return refuse(QStringLiteral("Lütfen Telefon No yu Giriniz."), Field::Phone);
    QString tooLong;
    if (!sql::checkLength(input.adiSoyadi, 50, QStringLiteral("Cari adı"), &tooLong))
        return refuse(tooLong, Field::Name);
    if (!sql::checkLength(input.faturaAdresi, 255, QStringLiteral("Adres"), &tooLong))
        return refuse(tooLong, Field::Address);
    if (!sql::checkLength(input.telefonNo, 30, QStringLiteral("Telefon numarası"), &tooLong))
        return refuse(tooLong, Field::Phone);

    CustomerStore store(db);
    QString error;
    // The existing record is loaded so that the fields this card does not show are written back
    // unchanged.
    if (correcting > 0) {
        std::optional<Customer> customer = store.existing(correcting, &error);
        if (!customer) {
            result.message = error;
            return result;
        }
        customer->AdiSoyadi = input.adiSoyadi;
        customer->FaturaAdresi = input.faturaAdresi;
        customer->TelefonNumarasi = input.telefonNo;
        if (!store.updateCard(*customer, &error)) {
            result.message = error;
            return result;
        }
        result.message = QStringLiteral("Müşteri Başarıyla Güncellendi.");
        result.MusteriNo = correcting;
    } else {
        Customer customer;
        customer.AdiSoyadi = input.adiSoyadi;
        customer.FaturaAdresi = input.faturaAdresi;
        customer.TelefonNumarasi = input.telefonNo;
        if (!store.insert(customer, &error)) {
            result.message = error;
            return result;
        }
        result.message = QStringLiteral("Yeni Müşteri Kaydedildi.");
        // Reports whatever number customer.MusteriNo holds after insert.
        result.MusteriNo = customer.MusteriNo;
    }
    // Reached only after a successful update or insert.
    result.saved = true;
    return result;
}

} // namespace karven
