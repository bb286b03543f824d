#include "shell/logic/ProgramStart.h"

#include "data/Database.h"
#include "data/ShopStore.h"

#include <QDir>

namespace karven {

QString openProgramDatabase(const QString& folder)
{
    QString error = Database::open(QDir(folder).filePath(Database::fileName())).error;
    if (!error.isEmpty())
        return error;
    // This machine runs one copy, so a flag still set can only be left by a crash.
    if (!ShopStore(Database::connection()).clearCashierFlags(&error)) {
        Database::close();
        return error;
    }
    return QString();
}

} // namespace karven
