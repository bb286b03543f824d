/*
 * Reads and writes declared settings through a fresh SettingsStore on each call, and a read falls
 * back to the default when the stored text is empty. SettingsWrite gathers changes in order, then
 * commits them as one store write.
 */
#include "platform/Settings.h"

#include <QDebug>

namespace karven {

QString Setting::value() const
{
    const QString stored = SettingsStore(m_application).value(name());
    return stored.isEmpty() ? defaultValue() : stored;
}

bool Setting::set(const QString& value, QString* error) const
{
    return SettingsStore(m_application).setValue(name(), value, error);
}

bool Setting::remove(QString* error) const
{
    return SettingsStore(m_application).remove(name(), error);
}

SettingsWrite& SettingsWrite::set(const Setting& setting, const QString& value)
{
    m_changes.emplace_back(setting, value);
    return *this;
}

SettingsWrite& SettingsWrite::remove(const Setting& setting)
{
    m_changes.emplace_back(setting, std::nullopt);
    return *this;
}

bool SettingsWrite::commit(QString* error) const
{
    // Nothing to write counts as success, and the file is not touched.
    if (m_changes.empty())
        return true;
    // The first change's file fixes the file that every later change must share.
    const Setting::Application application = m_changes.front().first.application();
    SettingsStore::Changes changes;
    for (const auto& [setting, value] : m_changes) {
        // One file is one atomic write; values of two files cannot be written together.
        if (setting.application() != application) {
            qWarning("settings of two files in one write: %s", qPrintable(setting.name()));
            if (error)
                *error = QStringLiteral("Ayarlar kaydedilemedi.");
            return false;
        }
        // Order is kept, so a later change of the same name wins.
        changes.append({setting.name(), value});
    }
    return SettingsStore(application).write(changes, error);
}

} // namespace karven
