#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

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

// The stored spelling of name, or an empty text.
QString storedName(const QSettings& settings, const QString& name)
{
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return {};
}

// QSettings reads almost anything as an INI file and takes what it cannot parse as no values at all, so a
// garbled file would look like a shop without accounts. Every line of a settings file is a section, a
// comment or a name with its value, in UTF-8.
bool looksLikeSettings(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']'))
            continue;
        if (line.indexOf(u'=') > 0)
            continue;
        return false;
    }
    return true;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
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

QString SettingsStore::value(const QString& name) const
{
    const QSettings settings(m_path, QSettings::IniFormat);
    const QString key = storedName(settings, name);
    if (key.isEmpty())
        return {};
    return settings.value(key).toString();
}

bool SettingsStore::contains(const QString& name) const
{
    return !storedName(QSettings(m_path, QSettings::IniFormat), name).isEmpty();
}

QStringList SettingsStore::names() const
{
    return QSettings(m_path, QSettings::IniFormat).allKeys();
}

bool SettingsStore::checkReadable(QString* error) const
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(m_path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Ayar dosyası okunamıyor:\n%1").arg(QDir::toNativeSeparators(m_path)));
        return false;
    }
    if (!looksLikeSettings(file.readAll()) || QSettings(m_path, QSettings::IniFormat).status() != QSettings::NoError) {
        setError(error, QStringLiteral("Ayar dosyası bozuk:\n%1").arg(QDir::toNativeSeparators(m_path)));
        return false;
    }
    return true;
}

bool SettingsStore::write(const Changes& changes, QString* error)
{
    const QString failed = QStringLiteral("Ayarlar kaydedilemedi. ");
    QString problem;
    // Rewriting a file QSettings could not read would drop what it holds.
    if (!checkReadable(&problem)) {
        setError(error, failed + problem);
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    const QString notWritable = failed + QStringLiteral("Ayar dosyasına yazılamıyor:\n%1\nKlasörün yazma iznini ve "
                                                        "diskte yer olup olmadığını kontrol ediniz.")
                                             .arg(QDir::toNativeSeparators(m_path));
    if (!QDir().mkpath(folder)) {
        setError(error, notWritable);
        return false;
    }
    // Private to its user; only ever narrowed, so a folder the user made read-only stays so.
    QFile::setPermissions(folder,
                          QFile::permissions(folder) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QSettings settings(m_path, QSettings::IniFormat);
    struct Before
    {
        QString key;
        std::optional<QVariant> value;
    };
    QList<Before> before;
    for (const auto& [name, value] : changes) {
        const QString existing = storedName(settings, name);
        const QString key = existing.isEmpty() ? name : existing;
        before.append({key, existing.isEmpty() ? std::nullopt : std::optional<QVariant>(settings.value(key))});
        if (value)
            settings.setValue(key, *value);
        else
            settings.remove(key);
    }
    // One sync is one rewrite of the file, replaced atomically (QSaveFile).
    settings.sync();
    if (settings.status() == QSettings::NoError) {
        protectFile();
        return true;
    }
    // QSettings keeps unsaved values for the whole process: later reads would show them and the next write
    // of any value would store them too. Put back what the file holds.
    for (auto it = before.crbegin(); it != before.crend(); ++it) {
        if (it->value)
            settings.setValue(it->key, *it->value);
        else
            settings.remove(it->key);
    }
    setError(error, notWritable);
    return false;
}

bool SettingsStore::setValue(const QString& name, const QString& value, QString* error)
{
    return write({{name, value}}, error);
}

bool SettingsStore::remove(const QString& name, QString* error)
{
    if (!contains(name))
        return true;
    return write({{name, std::nullopt}}, error);
}

void SettingsStore::protectFile() const
{
    if (QFile::exists(m_path))
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace karven
