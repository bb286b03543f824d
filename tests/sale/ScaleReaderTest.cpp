/*
 * Tests ScaleReader, which polls a scale over a serial port and turns its answer into a gramaj
 * text and a weight. The static cutWeight and weightFromGramaj are checked on their own. The other
 * tests drive a reader against a FakeScale through setUp, then wait on the event loop until
 * gramaj() shows the expected text. They check that each request is a single "$" and that repeated
 * setUp with the same config keeps port and timer. They also check that a failure is reported once
 * until close, that close stops polling and frees the port, and that a lost port stops polling
 * with one failed signal.
 */
#include "sale/logic/ScaleReader.h"

#include "support/FakeScale.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using karven::Currency;
using karven::ScaleConfig;
using karven::ScaleModel;
using karven::ScaleReader;
using karven::ScaleWeight;
using karven::test::FakeScale;

namespace {

// Generous: the waits end as soon as the condition holds.
constexpr int WaitMs = 15000;
// Short, so the waits end soon; nothing depends on it.
constexpr int TestIntervalMs = 10;

// A port that does not exist, of this test program alone: the serial port locks a port's name while it opens it,
// and the same name tried by the other session's program at that moment is "in use" instead of "not found".
QString missingPort(const char* name)
{
    // E.g. the name "ttyX" in process 4321 gives "ttyX-4321".
    return QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

// Builds a config without going through settings and with no error set, so setUp sees only the
// model, port and interval given.
ScaleConfig configFor(ScaleModel model, const QString& port, int intervalMs = TestIntervalMs)
{
    ScaleConfig config;
    config.model = model;
    config.portName = port;
    config.intervalMs = intervalMs;
    return config;
}

// qWaitFor keeps processing events, so the reader's timer and port signals run while waiting;
// false means the text did not appear within WaitMs.
bool waitForGramaj(const ScaleReader& reader, const QString& expected)
{
    return QTest::qWaitFor([&] { return reader.gramaj() == expected; }, WaitMs);
}

} // namespace

TEST(ScaleReader, CutsEachModelsWindow)
{
    struct Case
    {
        ScaleModel model;
        const char* answer;
        const char* gramaj;
    };
    // CasErJr takes six characters from index 2, AclasPs1 seven from index 3, and CasSw1 the first
    // six. A shorter answer gives what is left, and nothing when the start lies past its end; e.g.
    // "AB" gives "" for CasErJr but "AB" for CasSw1.
    const Case cases[] = {
        {ScaleModel::CasErJr, "ABCDEFGHIJ", "CDEFGH"},
        {ScaleModel::AclasPs1, "ABCDEFGHIJ", "DEFGHIJ"},
        {ScaleModel::CasSw1, "ABCDEFGHIJ", "ABCDEF"},
        {ScaleModel::CasErJr, "ABCDE", "CDE"},
        {ScaleModel::AclasPs1, "ABCDE", "DE"},
        {ScaleModel::CasSw1, "ABCDE", "ABCDE"},
        {ScaleModel::CasErJr, "AB", ""},
        {ScaleModel::AclasPs1, "AB", ""},
        {ScaleModel::CasSw1, "AB", "AB"},
        {ScaleModel::CasSw1, "", ""},
        // Two answers within one interval: the window is taken from the first, nothing is trimmed.
        {ScaleModel::CasErJr, "ABCDEFGHIJKLMNOPQRST", "CDEFGH"},
        {ScaleModel::AclasPs1, "ST,  1.250kg", "  1.250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // With "ST,  1.250kg", AclasPs1 takes indexes 3 to 9, the two blanks and "1.250", leaving
        // the comma before and "kg" after out.
        EXPECT_EQ(ScaleReader::cutWeight(c.model, QByteArray(c.answer)), QLatin1String(c.gramaj));
    }
}

TEST(ScaleReader, WeightFromGramaj)
{
    struct Case
    {
        const char* gramaj;
        std::optional<qint64> raw; // ten-thousandths
        bool error;
    };
    // "1.250" gives raw 12500 and "012.5 " gives 125000; comma and point both serve as the decimal
    // mark, and blanks are accepted at the ends and after a sign but not inside the number. Past
    // four decimals it rounds half to even: 0.12345 ties on 1234 and stays even, 0.12355 ties on
    // 1235 and goes to 1236, and 0.123451 is above the tie and gives 1235.
    const Case cases[] = {
        {"", std::nullopt, false}, // no reading: the line takes the multiplier
        {"1.250", 12500, false},
        {"1,250", 12500, false},
        {"  0.512", 5120, false},
        {"012.5 ", 125000, false},
        {"3", 30000, false},
        {".5", 5000, false},
        {"-0.150", -1500, false},
        {"+  1.250", 12500, false}, // a sign, then the scale's padding
        {"- 0,5", -5000, false},
        {"0.12345", 1234, false}, // beyond four decimals: halves to even
        {"0.12355", 1236, false},
        {"0.123451", 1235, false},
        {"      ", std::nullopt, true},
        {"1.2.3", std::nullopt, true},
        {"1,250.5", std::nullopt, true},
        {"12a", std::nullopt, true},
        {"1 250", std::nullopt, true},
        {"-", std::nullopt, true},
        {"ABCDEF", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gramaj);
        const ScaleWeight weight = ScaleReader::weightFromGramaj(QLatin1String(c.gramaj));
        // ASSERT rather than EXPECT, so raw() is never read from an empty optional.
        ASSERT_EQ(weight.quantity.has_value(), c.raw.has_value());
        if (c.raw) {
            EXPECT_EQ(weight.quantity->raw(), *c.raw);
        }
        EXPECT_EQ(!weight.error.isEmpty(), c.error) << weight.error.toStdString();
    }
    // The message quotes the unreadable text and includes the phrase checked below.
    const QString error = ScaleReader::weightFromGramaj(QStringLiteral("12a")).error;
    EXPECT_TRUE(error.contains(QStringLiteral("\"12a\""))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("ağırlık"))) << error.toStdString();
}

TEST(ScaleReader, PollsEachModelOverItsPort)
{
    struct Case
    {
        ScaleModel model;
        const char* timer;
        const char* gramaj;
    };
    // Each model polls on its own named timer, which the test finds by objectName; the answer
    // "ABCDEFGHIJ" is cut by the same windows as in CutsEachModelsWindow.
    const Case cases[] = {
        {ScaleModel::CasErJr, "Timer1", "CDEFGH"},
        {ScaleModel::AclasPs1, "Timer2", "DEFGHIJ"},
        {ScaleModel::CasSw1, "Timer3", "ABCDEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        FakeScale scale("ABCDEFGHIJ");
        ASSERT_TRUE(scale.isValid());
        ScaleReader reader;
        // Records every gramajChanged, so its last argument can be checked against the cut text.
        QSignalSpy changed(&reader, &ScaleReader::gramajChanged);
        EXPECT_EQ(reader.setUp(configFor(c.model, scale.devicePath())), QString());
        EXPECT_TRUE(reader.isPolling());
        EXPECT_NE(reader.findChild<QTimer*>(QLatin1String(c.timer)), nullptr);

        ASSERT_TRUE(waitForGramaj(reader, QLatin1String(c.gramaj))) << reader.gramaj().toStdString();
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.last().at(0).toString(), QLatin1String(c.gramaj));
        // The request is the bare "$": no line end, nothing else.
        EXPECT_FALSE(scale.received().isEmpty());
        // received() must be one "$" per request the fake counted, so any other byte or a line end
        // would break the equality.
        EXPECT_EQ(scale.received(), QByteArray(scale.requests(), '$'));
    }
}

TEST(ScaleReader, ReadingFollowsTheScaleAndSilenceShowsNoWeight)
{
    FakeScale scale("ST,  1.250kg");
    ASSERT_TRUE(scale.isValid());
    ScaleReader reader;
    ASSERT_EQ(reader.setUp(configFor(ScaleModel::AclasPs1, scale.devicePath())), QString());

    ASSERT_TRUE(waitForGramaj(reader, QStringLiteral("  1.250")));
    // The cut text "  1.250" becomes raw 12500.
    EXPECT_EQ(reader.weight().quantity, Currency::fromRaw(12500));

    scale.setAnswer("ST,  0.730kg");
    ASSERT_TRUE(waitForGramaj(reader, QStringLiteral("  0.730")));
    EXPECT_EQ(reader.weight().quantity, Currency::fromRaw(7300));

    // A scale that stops answering must not leave its last weight for the next weighed line.
    scale.setAnswer(QByteArray());
    // An empty answer cuts to an empty gramaj, which weightFromGramaj turns into no quantity and
    // no error, as in the "" row above.
    ASSERT_TRUE(waitForGramaj(reader, QString()));
    EXPECT_FALSE(reader.weight().quantity.has_value());
    EXPECT_TRUE(reader.weight().error.isEmpty());
}

TEST(ScaleReader, RepeatedSetUpKeepsThePortAndReopensOnlyForAnotherPort)
{
    FakeScale first("ABCDEFGHIJ");
    FakeScale second("0123456789");
    ASSERT_TRUE(first.isValid() && second.isValid());
    ScaleReader reader;

    const ScaleConfig config = configFor(ScaleModel::CasSw1, first.devicePath(), 60000);
    ASSERT_EQ(reader.setUp(config), QString());
    const QTimer* timer = reader.findChild<QTimer*>(QStringLiteral("Timer3"));
    QSerialPort* port = reader.findChild<QSerialPort*>();
    ASSERT_TRUE(timer && port);
    // The timer id and port handle are recorded, and the aboutToClose spy catches any close, so
    // the second setUp with the same config can be shown to keep both the port and the timer.
    const int timerId = timer->timerId();
    const qintptr handle = port->handle();
    QSignalSpy closed(port, &QIODevice::aboutToClose);

    // The opening repeats the construction's set-up: nothing is reopened or restarted.
    ASSERT_EQ(reader.setUp(config), QString());
    EXPECT_TRUE(reader.isPolling());
    EXPECT_EQ(reader.portName(), first.devicePath());
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_EQ(port->handle(), handle);
    EXPECT_EQ(timer->timerId(), timerId);
    // The port is still held exactly once: a second reader cannot take it.
    ScaleReader other;
    // The message is not empty because the first reader still holds the port.
    EXPECT_FALSE(other.setUp(configFor(ScaleModel::CasSw1, first.devicePath())).isEmpty());
    EXPECT_FALSE(other.isPolling());

    // Changed settings between the two: the reader moves to the new port and releases the old one.
    ASSERT_EQ(reader.setUp(configFor(ScaleModel::CasErJr, second.devicePath())), QString());
    EXPECT_EQ(reader.portName(), second.devicePath());
    // The interval follows the new config, not the 60000 of the first.
    EXPECT_EQ(reader.intervalMs(), TestIntervalMs);
    // "0123456789" cut by CasErJr's window from index 2 gives "234567".
    ASSERT_TRUE(waitForGramaj(reader, QStringLiteral("234567")));
    ScaleReader third;
    // A third reader can open the first path, so the move released it.
    EXPECT_EQ(third.setUp(configFor(ScaleModel::CasSw1, first.devicePath())), QString());
    EXPECT_TRUE(third.isPolling());

    // Moved to a port that fails: the old port's reading is no longer the weight.
    EXPECT_FALSE(reader.setUp(configFor(ScaleModel::CasErJr, missingPort("/dev/pts/karven-yok"))).isEmpty());
    EXPECT_FALSE(reader.isPolling());
    EXPECT_EQ(reader.gramaj(), QString());
}

TEST(ScaleReader, NoActiveModelSetsNothingUp)
{
    ScaleReader reader;
    // A default ScaleConfig chooses no model: setUp reports nothing and does not poll.
    EXPECT_EQ(reader.setUp(ScaleConfig()), QString());
    EXPECT_FALSE(reader.isPolling());
    EXPECT_EQ(reader.gramaj(), QString());
}

TEST(ScaleReader, FailuresAreReportedOncePerOpening)
{
    struct Case
    {
        const char* what;
        ScaleConfig config;
        QString mentions;
    };
    // Carries an error the way read leaves it for an unreadable interval; setUp must return a
    // message mentioning the interval and must not poll.
    ScaleConfig badInterval = configFor(ScaleModel::AclasPs1, QStringLiteral("ttyS0"));
    badInterval.error = QStringLiteral("ACLAS PS1 terazisinin okuma hızı \"abc\" geçerli bir sayı değil.");
    const QString missingPath = missingPort("/dev/pts/karven-yok");
    const QString missingName = missingPort("ttyKARVENYOK");
    // Messages for a port that cannot be opened quote its name, while "no port chosen" expects a
    // fixed phrase.
    const Case cases[] = {
        {"missing device path", configFor(ScaleModel::CasErJr, missingPath), u'"' + missingPath + u'"'},
        {"missing port name", configFor(ScaleModel::CasErJr, missingName), u'"' + missingName + u'"'},
        {"no port chosen", configFor(ScaleModel::CasSw1, QString()), QStringLiteral("port seçilmemiş")},
        {"unreadable interval", badInterval, QStringLiteral("okuma hızı")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScaleReader reader;
        const QString error = reader.setUp(c.config);
        EXPECT_TRUE(error.contains(c.mentions)) << error.toStdString();
        EXPECT_FALSE(reader.isPolling());
        // The sale screen's opening meets the same failure again: the user has already been told.
        EXPECT_EQ(reader.setUp(c.config), QString());
        EXPECT_FALSE(reader.isPolling());
        // A later opening of the sale screen tells again.
        reader.close();
        // The repeated message equals the first one word for word.
        EXPECT_EQ(reader.setUp(c.config), error);
    }
}

TEST(ScaleReader, FailureGoneByTheOpeningSetsUpThen)
{
    FakeScale scale("ABCDEFGHIJ");
    ASSERT_TRUE(scale.isValid());
    ScaleReader holder;
    ASSERT_EQ(holder.setUp(configFor(ScaleModel::CasSw1, scale.devicePath())), QString());

    ScaleReader reader;
    const ScaleConfig config = configFor(ScaleModel::CasSw1, scale.devicePath());
    // The holder still has the port, so this setUp fails with the busy message.
    const QString busy = reader.setUp(config);
    EXPECT_TRUE(busy.contains(QStringLiteral("başka bir program"))) << busy.toStdString();
    holder.close();
    // The earlier failure does not hold back a later success: once the port is free, the same
    // config opens and polls.
    EXPECT_EQ(reader.setUp(config), QString());
    EXPECT_TRUE(reader.isPolling());
    EXPECT_TRUE(waitForGramaj(reader, QStringLiteral("ABCDEF")));
}

TEST(ScaleReader, ClosingStopsPollingKeepsTheReadingAndReleasesThePort)
{
    FakeScale scale("ABCDEFGHIJ");
    ASSERT_TRUE(scale.isValid());
    ScaleReader reader;
    ASSERT_EQ(reader.setUp(configFor(ScaleModel::CasErJr, scale.devicePath())), QString());
    ASSERT_TRUE(waitForGramaj(reader, QStringLiteral("CDEFGH")));

    // close keeps the last gramaj but stops the timer and releases the port.
    reader.close();
    EXPECT_FALSE(reader.isPolling());
    EXPECT_EQ(reader.gramaj(), QStringLiteral("CDEFGH"));
    QCoreApplication::processEvents(); // requests sent before closing
    // The count is taken after pending events have run, so only what poll sends afterwards could
    // change it, and poll after close must send nothing.
    const int requests = scale.requests();
    reader.poll();
    QCoreApplication::processEvents();
    EXPECT_EQ(scale.requests(), requests);

    ScaleReader next;
    // Opening the same path again succeeds, so close released the port.
    EXPECT_EQ(next.setUp(configFor(ScaleModel::CasErJr, scale.devicePath())), QString());
}

TEST(ScaleReader, LostPortStopsPollingWithOneMessage)
{
    auto scale = std::make_unique<FakeScale>("ABCDEFGHIJ");
    ASSERT_TRUE(scale->isValid());
    const QString path = scale->devicePath();
    ScaleReader reader;
    QSignalSpy failed(&reader, &ScaleReader::failed);
    ASSERT_EQ(reader.setUp(configFor(ScaleModel::CasSw1, path)), QString());
    ASSERT_TRUE(waitForGramaj(reader, QStringLiteral("ABCDEF")));

    // hangUp drops the fake's side; the reader must notice it on its own and emit failed.
    scale->hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, WaitMs));
    EXPECT_FALSE(reader.isPolling());
    // Unlike close, losing the port clears the last reading.
    EXPECT_EQ(reader.gramaj(), QString());
    const QString error = failed.first().at(0).toString();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("bağlantı kesildi"))) << error.toStdString();
    // A poll after the loss must not emit a second failed signal.
    reader.poll();
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.size(), 1);
}

TEST(ScaleReader, PortNamedAsTheSystemListsIt)
{
    FakeScale scale("ABCDEFGHIJ");
    ASSERT_TRUE(scale.isValid());
    ASSERT_TRUE(scale.devicePath().startsWith(QStringLiteral("/dev/")));
    // Strips "/dev/", so setUp is handed the short form, and it must still open the device.
    const QString listedName = scale.devicePath().mid(5); // "pts/3", as "ttyUSB0" is listed
    ScaleReader reader;
    ASSERT_EQ(reader.setUp(configFor(ScaleModel::CasSw1, listedName)), QString());
    EXPECT_TRUE(waitForGramaj(reader, QStringLiteral("ABCDEF")));
}
