#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

namespace karven {

// The program's string settings, one INI file per application under <config>/KUVO/.
// Values are text; an absent value reads as the empty text; names match without regard to case.
class SettingsStore
{
public:
    enum class Application { Karven, Lantika, System };

    explicit SettingsStore(Application application = Application::Karven);

    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    // Writes are checked: false, with a Turkish text in *error, when the file could not be written.
    bool setValue(const QString& name, const QString& value, QString* error = nullptr);
    bool remove(const QString& name, QString* error = nullptr);
    QStringList names() const;

    QString filePath() const { return m_path; }

    // The folder that holds KUVO/; tests point it at a temporary folder.
    static void setConfigDirectory(const QString& directory);
    static QString configDirectory();

private:
    QString storedName(const QString& name) const;
    void protectFile() const;
    bool checkWritten(QSettings::Status status, QString* error) const;

    QString m_path;
};

} // namespace karven
