#pragma once

#include "settings/logic/ScaleSettings.h"

#include <QStringList>

namespace karven::test {

// The serial ports a test machine pretends to have; installed while it lives.
class FakeSerialPorts : public SerialPortList
{
public:
    explicit FakeSerialPorts(QStringList names) : m_names(std::move(names)) { SerialPortList::install(this); }
    ~FakeSerialPorts() override { SerialPortList::install(nullptr); }
    FakeSerialPorts(const FakeSerialPorts&) = delete;
    FakeSerialPorts& operator=(const FakeSerialPorts&) = delete;

    QStringList portNames() const override { return m_names; }

private:
    QStringList m_names;
};

} // namespace karven::test
