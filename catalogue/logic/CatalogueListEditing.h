#pragma once

#include "data/CatalogueListStore.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// What the editor of one name list shows: its window and its messages.
struct CatalogueListTexts
{
    QString objectName;
    QString caption;
    QString groupBox;
    QString nameLabel; // beside the search box and the name box
    QString hint;      // under the list
    QString keyTitle;  // the grid's columns
    QString nameTitle;
    QString nameMissing;
    QString nameExists;
    QString added;
    QString changed;
    QString inUse;
    QString gone; // the entry being changed was deleted meanwhile
};

const CatalogueListTexts& catalogueListTexts(CatalogueList list);

inline const QString VatRateMissing = QStringLiteral("Lütfen Grup KDV Oranını Giriniz.");
inline const QString VatRateTitle = QStringLiteral("Grup KDV Oranı");

// The editor's save: a new entry, or the loaded one (updating) changed.
struct EntrySave
{
    enum class Outcome {
        Saved,   // message says so; the editor clears and re-reads its list
        Refused, // an input is missing or wrong: message, focus on it, nothing written
        Gone,    // the loaded entry no longer exists: message, nothing written
        Failed,  // the database refused: message is the error
    };
    enum class Field { None, Name, VatRate };

    Outcome outcome = Outcome::Failed;
    QString message;
    Field focus = Field::None;
};

// The checks of the save in their order (name, VAT rate for a group, a name another entry has), then the write.
// A group's VAT rate is a percentage from 0 to 100 in the shop's number form ("18", "7,5").
EntrySave saveCatalogueEntry(const QSqlDatabase& db, CatalogueList list, const QString& name, const QString& vatText,
                             std::optional<qint64> updating);

// Deletes an entry unless products use it. Nothing in message when the entry was already gone.
struct EntryDelete
{
    bool deleted = false;
    bool failed = false; // message is the database's error
    QString message;
};
EntryDelete deleteCatalogueEntry(const QSqlDatabase& db, CatalogueList list, qint64 key);

// The message that refuses loading an entry for change: the weighed-goods group (by its exact name) cannot be
// changed. Nothing when it may be loaded.
std::optional<QString> loadRefusal(CatalogueList list, const QString& name);

} // namespace karven
