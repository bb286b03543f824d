#pragma once

#include <QSqlDatabase>
#include <QString>

namespace karven {

// The customer card's form: name, address and telephone as typed.
struct CustomerCardInput
{
    QString adiSoyadi;
    QString faturaAdresi;
    QString telefonNo;
};

struct CustomerCardSave
{
    enum class Field { None, Name, Address, Phone };
    bool saved = false;
    QString message;
    Field field = Field::None; // the box that takes the focus after a refusal
    qint64 MusteriNo = 0;      // of the customer written
};

// Saves the card: the name, address and telephone must each hold a character (blanks count) and fit their
// columns, checked in that order. correcting is the MusteriNo of the customer loaded for correction, whose
// name, address and telephone are rewritten (debt and other fields kept); 0 adds a new customer with a debt
// of 0 and empty hidden fields.
CustomerCardSave saveCustomerCard(const QSqlDatabase& db, const CustomerCardInput& input, qint64 correcting);

} // namespace karven
