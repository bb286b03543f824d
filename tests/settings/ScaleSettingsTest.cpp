/*
 * Checks scalesettings::activate and deactivate against the settings store, and reads the result
 * back through ScaleConfig::read as the sale screen would at its next opening. The fixture empties
 * the store before each test, so every stored key comes from the calls under test. flags()
 * condenses the three model switches into one string to compare. Port checks use a pseudo-terminal
 * from FakeScale and a temporary folder holding a plain file. A last test covers the order of
 * sortedPortNames.
 */
#include "settings/logic/ScaleSettings.h"

#include "platform/SettingsStore.h"
#include "sale/logic/ScaleConfig.h"

#include "support/FakeScale.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;

namespace {

// The order here is the order of characters in flags() and in each case's expected flags string.
const char* const flagNames[] = {"ACLASPS1", "CASERJR", "CASSW1"};
// What the port list offered.
const QStringList listed{"ttyS0", "ttyS1", "ttyUSB0", "ttyUSB3"};

class ScaleSettingsTest : public ::testing::Test
{
protected:
    // Removes every stored name, so an empty names() later means nothing was written; the port
    // test calls it again before each case.
    void SetUp() override
    {
        for (const QString& name : m_store.names())
            m_store.remove(name);
    }

    // Starts every button case with all three models switched on, so each call must switch the
    // others itself.
    void allOn()
    {
        for (const char* flag : flagNames)
            m_store.setValue(QLatin1String(flag), QStringLiteral("1"));
    }

    // One character per flag, in flagNames order: the stored value, or "-" when the key is
    // missing. For example, "000" means all three keys are stored as "0", not removed.
    QString flags() const
    {
        QString text;
        for (const char* flag : flagNames)
            text += m_store.contains(QLatin1String(flag)) ? m_store.value(QLatin1String(flag)) : QStringLiteral("-");
        return text;
    }

    SettingsStore m_store;
};

} // namespace

TEST_F(ScaleSettingsTest, EachButtonFromAllOnLeavesExactlyItsModelInUse)
{
    struct Case
    {
        const char* what;
        std::optional<ScaleModel> model; // none: "TERAZİ PASİF ET"
        const char* flags;               // ACLASPS1, CASERJR, CASSW1 afterwards
        const char* message;
    };
    const Case cases[] = {
        {"ACLAS PS1", ScaleModel::AclasPs1, "101", "ACLAS PS1 TERAZİSİ AKTİF EDİLMİŞTİR."},
        {"CAS ER JR", ScaleModel::CasErJr, "011", "CAS ER JR TERAZİSİ AKTİF EDİLMİŞTİR."},
        {"CAS SW 1", ScaleModel::CasSw1, "001", "CAS SW 1 TERAZİSİ AKTİF EDİLMİŞTİR."},
        {"PASİF", std::nullopt, "000", "TERAZİLER PASİF EDİLİP, DEVREDIŞI BIRAKILMIŞTIR."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        allOn();
        // Only activation takes a port, an interval text and the listed ports; deactivate takes
        // none.
        const scalesettings::Result result =
            c.model ? scalesettings::activate(*c.model, QStringLiteral("ttyUSB0"), {}, listed)
                    : scalesettings::deactivate();
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        EXPECT_EQ(flags(), QLatin1String(c.flags));
        // What the sale screen will read at its next opening.
        const ScaleConfig config = ScaleConfig::read();
        // ScaleConfig::read gives no model after the passive button, and the activated model
        // otherwise.
        EXPECT_EQ(config.model, c.model);
        if (c.model) {
            EXPECT_EQ(config.portName, QStringLiteral("ttyUSB0"));
            // An empty interval text leads to the model's default interval from scaleModelInfo.
            EXPECT_EQ(config.intervalMs, scaleModelInfo(*c.model).defaultIntervalMs);
        }
    }
}

TEST_F(ScaleSettingsTest, TheChosenModelGetsItsPortAndIntervalAndSwitchingOffKeepsThem)
{
    ASSERT_TRUE(
        scalesettings::activate(ScaleModel::CasErJr, QStringLiteral("ttyS1"), QStringLiteral("250"), listed).ok());
    ASSERT_TRUE(
        scalesettings::activate(ScaleModel::CasSw1, QStringLiteral("ttyUSB3"), QStringLiteral("0"), listed).ok());
    // Only the last activation is the model in use.
    ScaleConfig config = ScaleConfig::read();
    EXPECT_EQ(config.model, ScaleModel::CasSw1);
    EXPECT_EQ(config.portName, QStringLiteral("ttyUSB3"));
    // The store keeps "0" as typed, and the read value is the model's own interval.
    EXPECT_EQ(config.intervalMs, 771) << "0 stands for the model's own interval";
    // The earlier model's port and interval stay under its own keys after another model is
    // activated.
    EXPECT_EQ(m_store.value(QStringLiteral("CASERJRPort")), QStringLiteral("ttyS1"));
    EXPECT_EQ(m_store.value(QStringLiteral("CASERJRHizi")), QStringLiteral("250"));

    // Switching off clears the model in use, but each model's port and interval keys remain.
    ASSERT_TRUE(scalesettings::deactivate().ok());
    EXPECT_FALSE(ScaleConfig::read().model.has_value());
    EXPECT_EQ(m_store.value(QStringLiteral("CASSW1Port")), QStringLiteral("ttyUSB3"));
    EXPECT_EQ(m_store.value(QStringLiteral("CASSW1Hizi")), QStringLiteral("0"));
    EXPECT_EQ(m_store.value(QStringLiteral("CASERJRHizi")), QStringLiteral("250"));
}

TEST_F(ScaleSettingsTest, WithoutAPortOrWithAnUnusableIntervalNothingIsWritten)
{
    struct Case
    {
        const char* port;
        const char* interval;
        const char* message;
    };
    // An empty port is refused before the interval is read, even when the interval is not a
    // number. An interval is refused when it has letters, is negative, or lies beyond the int
    // range.
    const Case cases[] = {
        {"", "", "Lütfen Önce Port Seçiniz"},
        {"", "abc", "Lütfen Önce Port Seçiniz"},
        {"ttyS0", "12a", "Okuma hızı \"12a\" geçerli değil."},
        {"ttyS0", "-5", "Okuma hızı \"-5\" geçerli değil."},
        {"ttyS0", "99999999999", "Okuma hızı \"99999999999\" geçerli değil."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        const scalesettings::Result result =
            scalesettings::activate(ScaleModel::AclasPs1, QLatin1String(c.port), QLatin1String(c.interval), listed);
        EXPECT_EQ(result.outcome, scalesettings::Result::Outcome::Refused);
        EXPECT_TRUE(result.message.startsWith(QString::fromUtf8(c.message))) << result.message.toStdString();
        // A refusal writes no key at all, not even a flag.
        EXPECT_TRUE(m_store.names().isEmpty());
    }
    // 2147483647, the largest int, is still accepted.
    EXPECT_TRUE(
        scalesettings::activate(ScaleModel::AclasPs1, QStringLiteral("ttyS0"), QStringLiteral("2147483647"), listed)
            .ok());
}

TEST_F(ScaleSettingsTest, APortTheListDoesNotOfferMustBeACharacterDevice)
{
    test::FakeScale pty; // a pseudo-terminal: a character device no port list shows
    ASSERT_TRUE(pty.isValid());
    QTemporaryDir folder;
    const QString regular = folder.filePath(QStringLiteral("terazi"));
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // This hint ends every port refusal in the cases below.
    const QString hint = QStringLiteral(" Lütfen listeden bir port seçiniz ya da terazinin bağlı olduğu aygıtın tam "
                                        "yolunu yazınız (örneğin /dev/ttyUSB0).");
    struct Case
    {
        QString port;
        QString refusal; // empty: saved
    };
    // Names the list offers, and character devices, are saved as typed. A plain file or a folder
    // is refused as not a serial device, and a missing path as not found.
    const Case cases[] = {
        {pty.devicePath(), {}},
        {QStringLiteral("/dev/null"), {}}, // a character device, though no scale: the port's own open tells
        {QStringLiteral("ttyUSB0"), {}},   // listed: as the system names it, whether /dev has it or not
        {regular, QStringLiteral("\"%1\" bir seri port aygıtı değil.").arg(regular) + hint},
        {folder.path(), QStringLiteral("\"%1\" bir seri port aygıtı değil.").arg(folder.path()) + hint},
        {folder.filePath(QStringLiteral("yok")),
         QStringLiteral("\"%1\" aygıtı bulunamadı.").arg(folder.filePath(QStringLiteral("yok"))) + hint},
        // A bare name the list does not offer is looked for where the serial port would open it.
        {QStringLiteral("ttyKARVEN9"), QStringLiteral("\"/dev/ttyKARVEN9\" aygıtı bulunamadı.") + hint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        // Saved cases write keys, so the store is emptied before each case.
        SetUp();
        const scalesettings::Result result = scalesettings::activate(ScaleModel::CasErJr, c.port, {}, listed);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(result.ok()) << result.message.toStdString();
            EXPECT_EQ(ScaleConfig::read().portName, c.port);
        } else {
            EXPECT_EQ(result.outcome, scalesettings::Result::Outcome::Refused);
            EXPECT_EQ(result.message, c.refusal);
            EXPECT_TRUE(m_store.names().isEmpty());
        }
    }
}

TEST(PortListTest, PortsAreSortedAsTextWithoutRegardToCase)
{
    // The comparison ignores case and reads digits as text, so "com10" comes before "COM2" and
    // "ttyS10" before "ttyS2".
    EXPECT_EQ(sortedPortNames({"COM2", "com10", "ttyUSB0", "COM1", "ttyS10", "ttyS2", "TTYACM0"}),
              (QStringList{"COM1", "com10", "COM2", "TTYACM0", "ttyS10", "ttyS2", "ttyUSB0"}));
    EXPECT_TRUE(sortedPortNames({}).isEmpty());
}
