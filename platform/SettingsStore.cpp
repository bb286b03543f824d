#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace karven {

namespace {

QString& configDirOverride()
{
    static QString dir;
    return dir;
}

QString applicationName(SettingsStore::Application application)
{
    switch (application) {
    case SettingsStore::Application::Karven:
        return QStringLiteral("KARVEN1_5");
    case SettingsStore::Application::Lantika:
        return QStringLiteral("LANTIKA");
    case SettingsStore::Application::System:
        return QStringLiteral("System");
    }
    return {};
}

} // namespace

SettingsStore::SettingsStore(Application application)
{
    const QString folder = configDirectory() + QStringLiteral("/KUVO");
    m_path = folder + QLatin1Char('/') + applicationName(application) + QStringLiteral(".ini");
}

void SettingsStore::setConfigDirectory(const QString& directory)
{
    configDirOverride() = directory;
}

QString SettingsStore::configDirectory()
{
    if (!configDirOverride().isEmpty())
        return configDirOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsStore::storedName(const QString& name) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return {};
}

QString SettingsStore::value(const QString& name) const
{
    const QString key = storedName(name);
    if (key.isEmpty())
        return {};
    return QSettings(m_path, QSettings::IniFormat).value(key).toString();
}

bool SettingsStore::contains(const QString& name) const
{
    return !storedName(name).isEmpty();
}

bool SettingsStore::setValue(const QString& name, const QString& value, QString* error)
{
    const QString existing = storedName(name);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile::setPermissions(QFileInfo(m_path).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSettings::Status status = QSettings::NoError;
    {
        QSettings settings(m_path, QSettings::IniFormat);
        settings.setValue(existing.isEmpty() ? name : existing, value);
        settings.sync();
        status = settings.status();
    }
    protectFile();
    return checkWritten(status, error);
}

bool SettingsStore::remove(const QString& name, QString* error)
{
    const QString existing = storedName(name);
    if (existing.isEmpty())
        return true;
    QSettings::Status status = QSettings::NoError;
    {
        QSettings settings(m_path, QSettings::IniFormat);
        settings.remove(existing);
        settings.sync();
        status = settings.status();
    }
    protectFile();
    return checkWritten(status, error);
}

bool SettingsStore::checkWritten(QSettings::Status status, QString* error) const
{
    if (status == QSettings::NoError)
        return true;
    if (error)
        *error = QStringLiteral("Ayarlar dosyasına yazılamadı:\n%1").arg(QDir::toNativeSeparators(m_path));
    return false;
}

QStringList SettingsStore::names() const
{
    return QSettings(m_path, QSettings::IniFormat).allKeys();
}

void SettingsStore::protectFile() const
{
    if (QFile::exists(m_path))
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace karven
