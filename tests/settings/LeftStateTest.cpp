#include "FakeSerialPorts.h"

#include "platform/SettingsStore.h"
#include "sale/SalePayment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;

namespace {

// What the first test installs and never takes back, as a test that stops at a failed ASSERT would.
ReceiptOutput* const leftOutput = new ReceiptOutput;
const test::FakeSerialPorts* leftPorts = nullptr;
QString realConfigFolder;

} // namespace

TEST(LeftState, ATestStopsWithFakesInstalled)
{
    realConfigFolder = SettingsStore::configDirectory();
    SalePayment::setOutput(leftOutput);
    leftPorts = new test::FakeSerialPorts({QStringLiteral("ttyYOK")}); // never deleted, so never uninstalled
    static QTemporaryDir otherConfig;
    SettingsStore::setConfigDirectory(otherConfig.path());
    ASSERT_EQ(&SalePayment::output(), leftOutput);
}

TEST(LeftState, TheNextTestStartsWithTheRealOnes)
{
    ASSERT_TRUE(leftPorts) << "run with the test before";
    EXPECT_NE(&SalePayment::output(), leftOutput);
    EXPECT_NE(&SerialPortList::current(), leftPorts);
    EXPECT_EQ(SettingsStore::configDirectory(), realConfigFolder);
}
