#pragma once

#include "platform/SingleInstance.h"

#include <QString>

#include <memory>

namespace karven {

// The lock beside a shop database ("veritabani.db.lock"): one program per database.

// The lock of the program's connection, held while that connection is open on its file.
std::unique_ptr<SingleInstance>& programLock();
// The lock file of the database at databasePath.
QString lockPathOf(const QString& databasePath);
// Takes the lock beside path; null with the Turkish text, and *inUse when another program holds it.
std::unique_ptr<SingleInstance> lockDatabase(const QString& path, QString* error, bool* inUse);
// Lets go of a lock taken for a file that then failed; a lock file made only for it goes too.
void dropLock(std::unique_ptr<SingleInstance>& lock);

} // namespace karven
