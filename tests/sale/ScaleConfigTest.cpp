/*
 * Tests ScaleConfig::read against values placed in SettingsStore: each case goes through readWith,
 * which clears the nine scale value names, stores its own values and reads the config back. Model,
 * port, interval, error and isUsable are then compared. The cases check which model wins when
 * several flags are set, that a flag counts only when it is exactly "1", when the per-model
 * default interval applies, which interval texts are errors, and that value names match whatever
 * their letter case.
 */
#include "sale/logic/ScaleConfig.h"

#include "platform/SettingsStore.h"

#include <QMap>

#include <gtest/gtest.h>

#include <optional>

using karven::ScaleConfig;
using karven::ScaleModel;
using karven::SettingsStore;

namespace {

// The three values stored per model (flag, port and interval) for the three models; readWith
// removes all nine before each read.
const char* const scaleValueNames[] = {"ACLASPS1",    "ACLASPS1Port", "ACLASPS1Hizi", "CASERJR",   "CASERJRPort",
                                       "CASERJRHizi", "CASSW1",       "CASSW1Port",   "CASSW1Hizi"};

// Clears the nine names first, so a value stored by an earlier case cannot decide this one, then
// stores the given values and reads them back through ScaleConfig::read.
ScaleConfig readWith(const QMap<QString, QString>& values)
{
    SettingsStore store;
    for (const char* name : scaleValueNames)
        store.remove(QLatin1String(name));
    for (auto it = values.begin(); it != values.end(); ++it)
        store.setValue(it.key(), it.value());
    return ScaleConfig::read();
}

// One row of the table: the stored values and the expected model, port and interval, and whether
// an error is expected.
struct ConfigCase
{
    const char* what;
    QMap<QString, QString> values;
    std::optional<ScaleModel> model;
    QString port;
    int intervalMs;
    bool error;
};

} // namespace

TEST(ScaleConfig, PrecedencePortsAndIntervals)
{
    // Every model's port is stored in each with() case, so the expected port shows which model
    // won: ttyS0 for AclasPs1, ttyS1 for CasErJr, ttyUSB0 for CasSw1.
    const QMap<QString, QString> ports{{"ACLASPS1Port", "ttyS0"}, {"CASERJRPort", "ttyS1"}, {"CASSW1Port", "ttyUSB0"}};
    const auto with = [&](QMap<QString, QString> values) {
        for (auto it = ports.begin(); it != ports.end(); ++it)
            values.insert(it.key(), it.value());
        return values;
    };
    // Precedence is AclasPs1, then CasErJr, then CasSw1, and only the winning model's interval is
    // read. An absent or all-zero interval gives that model's default, 600, 333 or 771 in these
    // rows. Letters, a decimal point, a trailing blank, a minus sign or a value beyond 32 bits
    // make it an error that still keeps the model and port.
    const ConfigCase cases[] = {
        {"nothing stored", {}, std::nullopt, {}, 0, false},
        {"all off", with({{"ACLASPS1", "0"}, {"CASERJR", "0"}, {"CASSW1", "0"}}), std::nullopt, {}, 0, false},
        {"ACLAS wins over CAS ER JR", with({{"ACLASPS1", "1"}, {"CASERJR", "1"}}), ScaleModel::AclasPs1, "ttyS0", 600,
         false},
        {"CAS ER JR wins over CAS SW1", with({{"ACLASPS1", "0"}, {"CASERJR", "1"}, {"CASSW1", "1"}}),
         ScaleModel::CasErJr, "ttyS1", 333, false},
        {"CAS SW1 alone, default interval", with({{"CASSW1", "1"}}), ScaleModel::CasSw1, "ttyUSB0", 771, false},
        {"own interval", with({{"CASSW1", "1"}, {"CASSW1Hizi", "250"}}), ScaleModel::CasSw1, "ttyUSB0", 250, false},
        {"other models' intervals unused", with({{"CASERJR", "1"}, {"CASERJRHizi", "250"}, {"ACLASPS1Hizi", "abc"}}),
         ScaleModel::CasErJr, "ttyS1", 250, false},
        {"0 means the default", with({{"ACLASPS1", "1"}, {"ACLASPS1Hizi", "0"}}), ScaleModel::AclasPs1, "ttyS0", 600,
         false},
        {"000 means the default", with({{"CASERJR", "1"}, {"CASERJRHizi", "000"}}), ScaleModel::CasErJr, "ttyS1", 333,
         false},
        {"flag must be exactly 1: trailing blank", with({{"ACLASPS1", "1 "}, {"CASSW1", "1"}}), ScaleModel::CasSw1,
         "ttyUSB0", 771, false},
        {"flag must be exactly 1: 01, true",
         with({{"ACLASPS1", "01"}, {"CASERJR", "true"}}),
         std::nullopt,
         {},
         0,
         false},
        {"full device path kept",
         {{"CASERJR", "1"}, {"CASERJRPort", "/dev/pts/5"}},
         ScaleModel::CasErJr,
         "/dev/pts/5",
         333,
         false},
        {"letters", with({{"ACLASPS1", "1"}, {"ACLASPS1Hizi", "abc"}}), ScaleModel::AclasPs1, "ttyS0", 0, true},
        {"decimal", with({{"CASERJR", "1"}, {"CASERJRHizi", "1.5"}}), ScaleModel::CasErJr, "ttyS1", 0, true},
        {"trailing blank", with({{"CASERJR", "1"}, {"CASERJRHizi", "600 "}}), ScaleModel::CasErJr, "ttyS1", 0, true},
        {"negative", with({{"CASSW1", "1"}, {"CASSW1Hizi", "-5"}}), ScaleModel::CasSw1, "ttyUSB0", 0, true},
        {"beyond a 32-bit integer", with({{"CASSW1", "1"}, {"CASSW1Hizi", "99999999999"}}), ScaleModel::CasSw1,
         "ttyUSB0", 0, true},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ScaleConfig config = readWith(c.values);
        EXPECT_EQ(config.model, c.model);
        EXPECT_EQ(config.portName, c.port);
        // An empty error means the read succeeded; the error text is printed when the expectation
        // fails.
        EXPECT_EQ(config.error.isEmpty(), !c.error) << config.error.toStdString();
        if (!c.error) {
            EXPECT_EQ(config.intervalMs, c.intervalMs);
        }
        // isUsable must be true exactly when a model was chosen and no error was found, e.g. the
        // "letters" row has a model but is not usable.
        EXPECT_EQ(config.isUsable(), c.model.has_value() && !c.error);
    }
}

// An unreadable interval's message names the model as shown to the user, quotes the stored text
// and includes the phrase checked below.
TEST(ScaleConfig, UnreadableIntervalNamesModelAndText)
{
    const ScaleConfig config = readWith({{"ACLASPS1", "1"}, {"ACLASPS1Hizi", "abc"}});
    EXPECT_TRUE(config.error.contains(QStringLiteral("ACLAS PS1"))) << config.error.toStdString();
    EXPECT_TRUE(config.error.contains(QStringLiteral("\"abc\""))) << config.error.toStdString();
    EXPECT_TRUE(config.error.contains(QStringLiteral("okuma hızı"))) << config.error.toStdString();
}

TEST(ScaleConfig, ValueNamesIgnoreLetterCase)
{
    // Names stored in lower or mixed case are read like their upper-case forms, so this gives
    // CasErJr on ttyS3 with a 90 ms interval.
    const ScaleConfig config = readWith({{"caserjr", "1"}, {"CaSeRjRpOrT", "ttyS3"}, {"caserjrhizi", "90"}});
    EXPECT_EQ(config.model, ScaleModel::CasErJr);
    EXPECT_EQ(config.portName, QStringLiteral("ttyS3"));
    EXPECT_EQ(config.intervalMs, 90);
}
