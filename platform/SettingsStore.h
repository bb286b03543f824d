#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace karven {

// The program's string settings, one INI file per application under <config>/KUVO/.
// Values are text; an absent value reads as the empty text; names match without regard to case.
// The program reaches its values through the key table in platform/Settings.h; this is the store below it.
// A settings file that is one of the shop database's files by another name is never opened (that would drop
// SQLite's locks): it reads as holding no values, and checkReadable and every write refuse it.
class SettingsStore
{
public:
    enum class Application { Karven, Lantika, System };

    explicit SettingsStore(Application application = Application::Karven);

    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    QStringList names() const;

    // Values written together, in one rewrite of the file that replaces it whole: after a crash either all of
    // them are stored or none. A value of nullopt removes the name. On failure nothing is stored, the values
    // read as before and *error says why (Turkish).
    using Changes = QList<std::pair<QString, std::optional<QString>>>;
    bool write(const Changes& changes, QString* error = nullptr);
    bool setValue(const QString& name, const QString& value, QString* error = nullptr);
    bool remove(const QString& name, QString* error = nullptr);

    // False, with a Turkish text naming the file, when the file exists but cannot be read or is not a
    // settings file. A missing file is fine: it is the first start.
    bool checkReadable(QString* error = nullptr) const;

    QString filePath() const { return m_path; }

    // The folder that holds KUVO/; tests point it at a temporary folder.
    static void setConfigDirectory(const QString& directory);
    static QString configDirectory();

private:
    void protectFile() const;

    QString m_path;
};

} // namespace karven
