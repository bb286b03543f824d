#pragma once

#include "sale/logic/ScaleConfig.h"

#include <QString>
#include <QStringList>

namespace karven {

// The serial ports the machine lists, for the scale settings' port list. The system's list unless a test
// installed its own.
class SerialPortList
{
public:
    virtual ~SerialPortList() = default;
    virtual QStringList portNames() const;

    static const SerialPortList& current();
    // Not owned; nullptr puts the system's list back.
    static void install(const SerialPortList* list);
};

// Sorted as text without regard to letter case, as the port list shows them ("COM10" before "COM2").
QStringList sortedPortNames(QStringList names);

// A port typed by hand rather than chosen from the list: where the serial port will open it (a full path as
// typed, a bare name under /dev).
QString typedPortDevice(const QString& port);
// Why the port cannot serve a scale, or the empty text: a port the system listed serves; any other must be a
// character device (a serial adapter, a pseudo-terminal).
QString portProblem(const QString& port, const QStringList& listedPorts);

// What the scale settings' buttons write; the sale screen reads it the next time it is opened.
namespace scalesettings {

struct Result
{
    enum class Outcome { Saved, Refused, Failed }; // refused: nothing written, the input was not usable
    Outcome outcome = Outcome::Failed;
    QString message; // what the user is told

    bool ok() const { return outcome == Outcome::Saved; }
};

// One model's button: its flags (the model "1", those it must outrank "0"), then its port and interval as
// given. Nothing is written without a usable port (see portProblem; listedPorts is what the port list offered)
// or with an interval that is not a number of milliseconds.
Result activate(ScaleModel model, const QString& port, const QString& interval, const QStringList& listedPorts);
// "TERAZİ PASİF ET": every flag "0"; ports and intervals stay.
Result deactivate();

} // namespace scalesettings

} // namespace karven
