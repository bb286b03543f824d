#include "settings/logic/ScaleSettings.h"

#include "platform/SettingsStore.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace karven {

namespace {

const SerialPortList*& installedList()
{
    static const SerialPortList* list = nullptr;
    return list;
}

using Writes = std::initializer_list<std::pair<const char*, const char*>>;

struct Activation
{
    ScaleModel model;
    Writes flags; // in the order they are written
    const char* done;
};

// Each activation clears the flags that would outrank its model at the sale screen; a lower one may stay
// "1" and is then simply not used.
const Activation activations[] = {
    {ScaleModel::AclasPs1, {{"ACLASPS1", "1"}, {"CASERJR", "0"}}, "ACLAS PS1 TERAZİSİ AKTİF EDİLMİŞTİR."},
    {ScaleModel::CasErJr, {{"CASERJR", "1"}, {"ACLASPS1", "0"}}, "CAS ER JR TERAZİSİ AKTİF EDİLMİŞTİR."},
    {ScaleModel::CasSw1, {{"CASSW1", "1"}, {"ACLASPS1", "0"}, {"CASERJR", "0"}}, "CAS SW 1 TERAZİSİ AKTİF EDİLMİŞTİR."},
};

} // namespace

QStringList SerialPortList::portNames() const
{
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    return names;
}

const SerialPortList& SerialPortList::current()
{
    static const SerialPortList system;
    return installedList() ? *installedList() : system;
}

void SerialPortList::install(const SerialPortList* list)
{
    installedList() = list;
}

QStringList sortedPortNames(QStringList names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

namespace scalesettings {

Result activate(ScaleModel model, const QString& port, const QString& interval)
{
    if (port.isEmpty())
        return {Result::Outcome::Refused, QStringLiteral("Lütfen Önce Port Seçiniz")};
    const ScaleModelInfo& info = scaleModelInfo(model);
    if (!scaleIntervalMs(interval, info.defaultIntervalMs)) {
        return {Result::Outcome::Refused,
                QStringLiteral("Okuma hızı \"%1\" geçerli değil. Lütfen milisaniye olarak yalnız rakam "
                               "giriniz (boş ya da 0: terazinin kendi hızı).")
                    .arg(interval)};
    }
    const Activation* activation = std::find_if(std::begin(activations), std::end(activations),
                                                [&](const Activation& a) { return a.model == model; });
    SettingsStore store;
    QString error;
    for (const auto& [name, value] : activation->flags) {
        if (!store.setValue(QLatin1String(name), QLatin1String(value), &error))
            return {Result::Outcome::Failed, error};
    }
    if (!store.setValue(QLatin1String(info.portValue), port, &error) ||
        !store.setValue(QLatin1String(info.intervalValue), interval, &error)) {
        return {Result::Outcome::Failed, error};
    }
    return {Result::Outcome::Saved, QString::fromUtf8(activation->done)};
}

Result deactivate()
{
    SettingsStore store;
    QString error;
    for (const char* flag : {"CASERJR", "CASSW1", "ACLASPS1"}) {
        if (!store.setValue(QLatin1String(flag), QStringLiteral("0"), &error))
            return {Result::Outcome::Failed, error};
    }
    return {Result::Outcome::Saved, QStringLiteral("TERAZİLER PASİF EDİLİP, DEVREDIŞI BIRAKILMIŞTIR.")};
}

} // namespace scalesettings

} // namespace karven
