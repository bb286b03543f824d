#include "platform/SettingsStore.h"

#include "platform/FileWriter.h"
#include "platform/QuotedText.h"
#include "platform/ShopDatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>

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

// Every name with its value, as QSettings reads the file at path; nullopt when it cannot read it.
std::optional<QMap<QString, QVariant>> readValues(const QString& path)
{
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    QMap<QString, QVariant> values;
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        values.insert(key, settings.value(key));
    return values;
}

bool writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush() &&
           file.error() == QFileDevice::NoError;
}

// The settings file's new bytes: old with the changes made. QSettings makes them on a private copy and never
// writes the real file, because it reports a write that failed on a full disk as done; what it made is
// parsed again and must hold exactly the old values with the changes. *scratchFailed says whether it failed
// because the system's temporary folder took no copy (read-only, full), not because of the settings.
std::optional<QByteArray> rewritten(const QByteArray& old, const SettingsStore::Changes& changes, bool* scratchFailed)
{
    *scratchFailed = true;
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    const QString copy = scratch.filePath(QStringLiteral("ayarlar.ini"));
    const QString check = scratch.filePath(QStringLiteral("kontrol.ini"));
    // Both copies are written once before anything else, so that a full temporary folder shows here.
    if (!writePlain(copy, old) || !writePlain(check, old))
        return std::nullopt;
    *scratchFailed = false;
    QMap<QString, QVariant> expected;
    {
        QSettings settings(copy, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            return std::nullopt;
        const QStringList keys = settings.allKeys();
        for (const QString& key : keys)
            expected.insert(key, settings.value(key));
        for (const auto& [name, value] : changes) {
            const QString existing = storedName(settings, name);
            const QString key = existing.isEmpty() ? name : existing;
            if (value) {
                settings.setValue(key, *value);
                expected.insert(key, *value);
            } else {
                // As QSettings does: the name goes with the names below it.
                settings.remove(key);
                expected.remove(key);
                for (auto it = expected.begin(); it != expected.end();)
                    it = it.key().startsWith(key + u'/') ? expected.erase(it) : std::next(it);
            }
        }
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readFileWhole(copy);
    if (!bytes || !looksLikeSettings(*bytes))
        return std::nullopt;
    // A path QSettings has never seen, so the bytes are parsed and not taken from its cache.
    if (!writePlain(check, *bytes)) {
        *scratchFailed = true;
        return std::nullopt;
    }
    if (readValues(check) != expected)
        return std::nullopt;
    return bytes;
}

// QSettings in this process takes a file to be unchanged while its size and modification time (to the
// millisecond) are. The file that replaces old gets a later time than old, so the next read sees it.
void keepNewerThan(const QString& replacement, const struct stat& old)
{
    const auto milliseconds = [](const struct timespec& time) {
        return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
    };
    struct stat now;
    const QByteArray path = QFile::encodeName(replacement);
    if (::stat(path.constData(), &now) != 0 || milliseconds(now.st_mtim) > milliseconds(old.st_mtim))
        return;
    const qint64 later = milliseconds(old.st_mtim) + 1;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(later / 1000);
    times[1].tv_nsec = long(later % 1000) * 1000000;
    ::utimensat(AT_FDCWD, path.constData(), times, 0);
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
    if (isShopDatabaseFile(m_path))
        return {};
    const QSettings settings(m_path, QSettings::IniFormat);
    const QString key = storedName(settings, name);
    if (key.isEmpty())
        return {};
    return settings.value(key).toString();
}

bool SettingsStore::contains(const QString& name) const
{
    if (isShopDatabaseFile(m_path))
        return false;
    return !storedName(QSettings(m_path, QSettings::IniFormat), name).isEmpty();
}

QStringList SettingsStore::names() const
{
    if (isShopDatabaseFile(m_path))
        return {};
    return QSettings(m_path, QSettings::IniFormat).allKeys();
}

bool SettingsStore::checkReadable(QString* error) const
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!refuseShopDatabaseFile(m_path, error))
        return false;
    QFile file(m_path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error,
                 QStringLiteral("Ayar dosyası okunamıyor:\n%1").arg(quotedPath(QDir::toNativeSeparators(m_path))));
        return false;
    }
    if (!looksLikeSettings(file.readAll()) || QSettings(m_path, QSettings::IniFormat).status() != QSettings::NoError) {
        setError(error, QStringLiteral("Ayar dosyası bozuk:\n%1").arg(quotedPath(QDir::toNativeSeparators(m_path))));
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
                                             .arg(quotedPath(QDir::toNativeSeparators(m_path)));
    if (!QDir().mkpath(folder)) {
        setError(error, notWritable);
        return false;
    }
    // Private to its user; only ever narrowed, so a folder the user made read-only stays so.
    QFile::setPermissions(folder,
                          QFile::permissions(folder) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    struct stat old;
    const bool existed = ::stat(QFile::encodeName(m_path).constData(), &old) == 0;
    const std::optional<QByteArray> oldBytes = existed ? readFileWhole(m_path) : QByteArray();
    bool scratchFailed = false;
    const std::optional<QByteArray> bytes = oldBytes ? rewritten(*oldBytes, changes, &scratchFailed) : std::nullopt;
    if (!bytes && scratchFailed) {
        setError(error, failed + QStringLiteral("Geçici klasöre yazılamıyor:\n%1\nKlasörün yazma iznini ve diskte yer "
                                                "olup olmadığını kontrol ediniz.")
                                     .arg(quotedPath(QDir::toNativeSeparators(QDir::tempPath()))));
        return false;
    }
    if (!bytes) {
        setError(error, notWritable);
        return false;
    }

    PreparedFile file;
    if (!file.prepare(m_path, *bytes, &problem)) {
        setError(error, failed + problem);
        return false;
    }
    if (existed)
        keepNewerThan(file.temporaryPath(), old);
    if (!file.put(&problem)) {
        setError(error, failed + problem);
        return false;
    }
    protectFile();
    return true;
}

bool SettingsStore::setValue(const QString& name, const QString& value, QString* error)
{
    return write({{name, value}}, error);
}

bool SettingsStore::remove(const QString& name, QString* error)
{
    // A file the store may not read is refused by write, not taken for one without the name.
    if (!isShopDatabaseFile(m_path) && !contains(name))
        return true;
    return write({{name, std::nullopt}}, error);
}

void SettingsStore::protectFile() const
{
    if (QFile::exists(m_path))
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace karven
