/*
 * Checks the port and reading interval typed for a scale, then stores a model's activation in one
 * settings write; deactivate sets all three model flags to "0" in one write. A port is accepted
 * when the system listed it. Otherwise the port is turned into a device path with typedPortDevice
 * and must exist as a character device. The port list comes from SerialPortList::current, which
 * returns the installed list while one is set and the QSerialPortInfo list otherwise. activate
 * refuses before writing anything: it checks the port, then the interval, and only then looks up
 * the model's row in the activations table.
 */
#include "settings/logic/ScaleSettings.h"

#include "platform/QuotedText.h"
#include "platform/Settings.h"

#include <QFile>
#include <QSerialPortInfo>

#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace karven {

namespace {

// A function-local static holds the installed pointer. It is returned by reference so install can
// assign through it and current can read it. It starts as nullptr, which means the system list.
const SerialPortList*& installedList()
{
    static const SerialPortList* list = nullptr;
    return list;
}

using Writes = std::initializer_list<std::pair<const Setting*, const char*>>;

// One row for each model that can be activated: the flags to write and the message shown once they
// are stored.
struct Activation
{
    ScaleModel model;
    Writes flags; // in the order they are written
    const char* done;
};

// Each activation clears the flags that would outrank its model at the sale screen; a lower one may stay
// "1" and is then simply not used.
const Activation activations[] = {
    {ScaleModel::AclasPs1,
     {{&settings::ACLASPS1, "1"}, {&settings::CASERJR, "0"}},
     "ACLAS PS1 TERAZİSİ AKTİF EDİLMİŞTİR."},
    {ScaleModel::CasErJr,
     {{&settings::CASERJR, "1"}, {&settings::ACLASPS1, "0"}},
     "CAS ER JR TERAZİSİ AKTİF EDİLMİŞTİR."},
    {ScaleModel::CasSw1,
     {{&settings::CASSW1, "1"}, {&settings::ACLASPS1, "0"}, {&settings::CASERJR, "0"}},
     "CAS SW 1 TERAZİSİ AKTİF EDİLMİŞTİR."},
};

} // namespace

// Asks the system on each call, so an adapter plugged in later shows up the next time the list is
// read.
QStringList SerialPortList::portNames() const
{
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    return names;
}

const SerialPortList& SerialPortList::current()
{
    // A plain SerialPortList, whose portNames is the QSerialPortInfo query above.
    static const SerialPortList system;
    // The installed list is not owned, so it must outlive its installation or be replaced with
    // nullptr first.
    return installedList() ? *installedList() : system;
}

void SerialPortList::install(const SerialPortList* list)
{
    installedList() = list;
}

QStringList sortedPortNames(QStringList names)
{
    // The comparison is on text, so "COM10" sorts before "COM2" because '1' < '2'. The stable sort
    // keeps names that differ only in case, such as "com1" and "COM1", in their given order.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString typedPortDevice(const QString& port)
{
    // For example "ttyUSB0" gives "/dev/ttyUSB0", and "/dev/ttyS1" stays as typed.
    return port.startsWith(QLatin1Char('/')) ? port : QStringLiteral("/dev/") + port;
}

QString portProblem(const QString& port, const QStringList& listedPorts)
{
    if (port.isEmpty())
        return QStringLiteral("Lütfen Önce Port Seçiniz");
    // A listed name is accepted as it stands, without looking at the device.
    if (listedPorts.contains(port))
        return {};
    const QString device = typedPortDevice(port);
    const QString hint = QStringLiteral(" Lütfen listeden bir port seçiniz ya da terazinin bağlı olduğu aygıtın tam "
                                        "yolunu yazınız (örneğin /dev/ttyUSB0).");
    struct stat info
    {
    };
    // Any stat failure is reported as "not found", whatever the reason. stat follows symbolic
    // links, so a link to a tty is judged by its target.
    if (::stat(QFile::encodeName(device).constData(), &info) != 0)
        return QStringLiteral("\"%1\" aygıtı bulunamadı.").arg(quotedPath(device)) + hint;
    // Regular files, directories and FIFOs are refused here, even though they exist.
    if (!S_ISCHR(info.st_mode))
        return QStringLiteral("\"%1\" bir seri port aygıtı değil.").arg(quotedPath(device)) + hint;
    return {};
}

namespace scalesettings {

Result activate(ScaleModel model, const QString& port, const QString& interval, const QStringList& listedPorts)
{
    // The port is checked first, so a bad port is refused before the interval is looked at.
    if (const QString problem = portProblem(port, listedPorts); !problem.isEmpty())
        return {Result::Outcome::Refused, problem};
    const ScaleModelInfo& info = scaleModelInfo(model);
    // Only whether the interval can be read is checked, using the model's default. The text stored
    // later is the interval as typed, not the parsed number.
    if (!scaleIntervalMs(interval, info.defaultIntervalMs)) {
        return {Result::Outcome::Refused,
                QStringLiteral("Okuma hızı \"%1\" geçerli değil. Lütfen milisaniye olarak yalnız rakam "
                               "giriniz (boş ya da 0: terazinin kendi hızı).")
                    .arg(quotedPiece(interval))};
    }
    // activate relies on every model it is given having a row in activations.
    const Activation* activation = std::find_if(std::begin(activations), std::end(activations),
                                                [&](const Activation& a) { return a.model == model; });
    // Flags, port and interval in one write: a failure leaves the scale as it was, never half switched.
    SettingsWrite write;
    // The flags are written in table order: the model's own flag first, then the ones it outranks.
    for (const auto& [flag, value] : activation->flags)
        write.set(*flag, QLatin1String(value));
    // Port and interval go to the model's own keys from ScaleModelInfo, so each model keeps its
    // own port and interval.
    write.set(*info.port, port).set(*info.interval, interval);
    QString error;
    // On a failed commit, commit's error text goes straight to the user with the Failed outcome.
    if (!write.commit(&error))
        return {Result::Outcome::Failed, error};
    return {Result::Outcome::Saved, QString::fromUtf8(activation->done)};
}

Result deactivate()
{
    QString error;
    const QString off = QStringLiteral("0");
    // All three flags go in one write. The port and interval keys are left as they are.
    if (!SettingsWrite()
             .set(settings::CASERJR, off)
             .set(settings::CASSW1, off)
             .set(settings::ACLASPS1, off)
             .commit(&error))
        return {Result::Outcome::Failed, error};
    return {Result::Outcome::Saved, QStringLiteral("TERAZİLER PASİF EDİLİP, DEVREDIŞI BIRAKILMIŞTIR.")};
}

} // namespace scalesettings

} // namespace karven
