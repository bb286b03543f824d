#include "shell/logic/ProgramStart.h"

#include "data/Database.h"
#include "data/ShopStore.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

#include <QDir>

namespace karven {

QString openProgramDatabase(const QString& folder)
{
    const OpenResult opened = Database::open(QDir(folder).filePath(Database::fileName()));
    // Another program (another user, or this user with another runtime folder) works on this shop's cart.
    if (opened.inUse)
        return SingleInstance::busyMessage();
    QString error = opened.error;
    if (!error.isEmpty())
        return error;
    // This machine runs one copy, so a flag still set can only be left by a crash.
    if (!ShopStore(Database::connection()).clearCashierFlags(&error)) {
        Database::close();
        return error;
    }
    return QString();
}

QString checkProgramSettings()
{
    for (const auto application : {SettingsStore::Application::Karven, SettingsStore::Application::Lantika,
                                   SettingsStore::Application::System}) {
        QString error;
        if (!SettingsStore(application).checkReadable(&error))
            return error + QStringLiteral("\nDosyayı yedeğinden geri yükleyiniz ya da silip hesapları ve ayarları "
                                          "yeniden giriniz.");
    }
    return QString();
}

} // namespace karven
