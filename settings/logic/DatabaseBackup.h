#pragma once

#include "data/Database.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// "VERİTABANI YEDEKLE": a copy of the database in use under the name chosen in the save dialog, with the
// day appended.
namespace backup {

// The dialog's first offer, in the working folder, and its filter.
QString defaultBaseName(); // "veritabani"
QString dialogFilter();

// The chosen name (as a full path), the day as "dd.MM.yyyy" and ".db". A ".db" typed at the end of the
// name is not doubled: "yedek.db" on 5 December 2026 gives "yedek05.12.2026.db".
QString fileName(const QString& chosen, const QDate& day);

struct Result
{
    bool ok = false;
    bool cancelled = false; // stopped through the progress: no backup was written
    QString target;         // the backup file
    QString message;        // what the user is told; a backup taken names its file
};

// Takes the backup (see Database::backup, also for progress) and says how it went. An empty chosen name does
// nothing and says nothing: the dialog was cancelled.
Result run(const QSqlDatabase& db, const QString& chosen, const QDate& day,
           const Database::BackupProgress& progress = {});

} // namespace backup

} // namespace karven
