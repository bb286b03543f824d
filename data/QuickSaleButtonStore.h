#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace karven {

// The quick-sale button columns of one product.
struct ButtonFields
{
    qint64 UrunNo = 0;
    QString HIZLIBUTON_NO; // "2".."449", empty = on no button
    QString URUN_RESIM;    // the button picture file, empty = none
    QString BUTON_RENK;    // colour text, empty = the default colour
};

// The button columns of Urunler as the button menu, the assignment, the pictures and the colour editor write
// them. Reads return nothing when no row matches; a read that fails also sets *error. Callers put changes of
// several rows into one Database::transaction.
class QuickSaleButtonStore
{
public:
    explicit QuickSaleButtonStore(const QSqlDatabase& db) : m_db(db) {}

    std::optional<ButtonFields> byId(qint64 urunNo, QString* error = nullptr) const;
    // The product that carries button number (as stored, e.g. "37"); the unique index allows one.
    std::optional<ButtonFields> onButton(const QString& number, QString* error = nullptr) const;
    // Products whose picture path contains fileName (letter case ignored); callers compare the full paths.
    QList<ButtonFields> picturesNamed(const QString& fileName, QString* error = nullptr) const;
    // Every picture path a product names, each once; empty with *error set when the read failed.
    QStringList picturePaths(QString* error = nullptr) const;

    // Writes the three button columns of fields.UrunNo; false when the product no longer exists. A product
    // without a picture gets the empty text in URUN_RESIM, never NULL.
    bool write(const ButtonFields& fields, QString* error = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace karven
