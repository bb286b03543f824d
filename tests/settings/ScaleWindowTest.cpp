// The scale settings window through its real widgets.
#include "settings/Unitteraziayar.h"

#include "FakeSerialPorts.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "support/FakeScale.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

class ScaleWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the screen at 1366×768 so the window's scaled size and centred position are the
        // same on every machine.
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        // Removes every stored setting so one test's scale choice cannot show up in the next.
        for (const QString& name : m_settings.names())
            m_settings.remove(name);
        // Named like the real settings window. The first test checks that opening the scale window
        // disables it and that closing re-enables it.
        m_settingsWindow.setObjectName(QStringLiteral("formUreticiBilgileriD"));
        m_settingsWindow.show();
    }

    void TearDown() override
    {
        // A test may already have closed the window, and then the QPointer is null. flushDeletes
        // runs the pending deletions before the screen metrics are reset.
        if (m_window)
            m_window->close();
        flushDeletes();
        ScreenMetrics::resetForTesting();
    }

    QWidget* open()
    {
        m_window = TFormterazi::open(&m_settingsWindow);
        // Drops prompts from earlier steps so a test sees only what the window shows after
        // opening.
        testPrompt().clear();
        return m_window;
    }

    SettingsStore m_settings;
    // Listed out of order. The window sorts them as plain strings, so ttyS10 comes before ttyS2
    // and ttyACM0 comes first.
    FakeSerialPorts m_ports{
        {QStringLiteral("ttyUSB0"), QStringLiteral("ttyS10"), QStringLiteral("ttyS2"), QStringLiteral("ttyACM0")}};
    QWidget m_settingsWindow;
    // Becomes null once the window is deleted, which is how the tests tell that a button closed
    // it.
    QPointer<TFormterazi> m_window;
};

} // namespace

TEST_F(ScaleWindowTest, OpensScaledAndEmptyOverTheDisabledSettingsWindow)
{
    m_settings.setValue(QStringLiteral("ACLASPS1"), QStringLiteral("1"));
    m_settings.setValue(QStringLiteral("ACLASPS1Port"), QStringLiteral("ttyS2"));
    m_settings.setValue(QStringLiteral("ACLASPS1Hizi"), QStringLiteral("400"));
    QWidget* window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("TERAZİ AYAR"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // 488 × 233 designed for 1024 wide, scaled to 1366 and centred.
    EXPECT_EQ(window->size(), QSize(651, 311));
    // The factor is 1366/1024, so 488 becomes 651 and 233 becomes 310.8, rounded to 311. Centring
    // gives (1366 − 651)/2 = 357 and (768 − 311)/2 = 228 for the frame's top-left.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(357, 228));
    EXPECT_FALSE(m_settingsWindow.isEnabled());
    EXPECT_TRUE(window->isEnabled());

    // Whatever is stored, the window opens on nothing chosen.
    auto* ports = part<QComboBox>(window, "ComboBox1");
    QStringList listed;
    for (int i = 0; i < ports->count(); ++i)
        listed << ports->itemText(i);
    EXPECT_EQ(listed, (QStringList{"ttyACM0", "ttyS10", "ttyS2", "ttyUSB0"}));
    EXPECT_EQ(ports->currentIndex(), -1);
    EXPECT_TRUE(ports->currentText().isEmpty());
    EXPECT_TRUE(part<QLineEdit>(window, "Edit2")->text().isEmpty());

    // BitBtn4 closes the window without writing anything. flushDeletes lets the deferred deletion
    // run before the pointer is checked.
    click(window, "BitBtn4");
    flushDeletes();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_TRUE(m_settingsWindow.isEnabled());
}

TEST_F(ScaleWindowTest, TheIntervalBoxTakesDigitsAndBackspaceOnly)
{
    QWidget* window = open();
    auto* interval = part<QLineEdit>(window, "Edit2");
    // Only digits survive typing: the letter, the minus, the blank and the comma are dropped,
    // leaving 4005.
    typeInto(interval, QStringLiteral("4a0-0 ,5"));
    EXPECT_EQ(interval->text(), QStringLiteral("4005"));
    QTest::keyClick(interval, Qt::Key_Backspace);
    EXPECT_EQ(interval->text(), QStringLiteral("400"));
    interval->selectAll();
    // Inserting over the selection would give 12x. The whole insert is refused rather than
    // filtered down to 12, so 400 stays.
    interval->insert(QStringLiteral("12x"));
    EXPECT_EQ(interval->text(), QStringLiteral("400")) << "pasting letters is refused too";
}

TEST_F(ScaleWindowTest, ButtonsWriteTheChosenModelPortAndIntervalOrSwitchTheScaleOff)
{
    QWidget* window = open();
    // With no port chosen, nothing is written and only the request for a port is shown.
    click(window, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Lütfen Önce Port Seçiniz")});
    EXPECT_TRUE(m_settings.names().isEmpty());

    choose(window, "ComboBox1", QStringLiteral("ttyS10"));
    type(window, "Edit2", QStringLiteral("250"));
    click(window, "BitBtn2");
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("CAS ER JR TERAZİSİ AKTİF EDİLMİŞTİR."));
    EXPECT_EQ(m_settings.value(QStringLiteral("CASERJR")), QStringLiteral("1"));
    // Choosing CAS ER JR also writes the Aclas PS1 flag as 0.
    EXPECT_EQ(m_settings.value(QStringLiteral("ACLASPS1")), QStringLiteral("0"));
    EXPECT_EQ(m_settings.value(QStringLiteral("CASERJRPort")), QStringLiteral("ttyS10"));
    EXPECT_EQ(m_settings.value(QStringLiteral("CASERJRHizi")), QStringLiteral("250"));

    choose(window, "ComboBox1", QStringLiteral("ttyUSB0"));
    // The interval is left empty and reads back below as 771.
    type(window, "Edit2", QString());
    click(window, "BitBtn5");
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("CAS SW 1 TERAZİSİ AKTİF EDİLMİŞTİR."));
    // ScaleConfig::read turns the stored flags and per-model keys into one model, port and
    // interval.
    ScaleConfig config = ScaleConfig::read();
    EXPECT_EQ(config.model, ScaleModel::CasSw1);
    EXPECT_EQ(config.portName, QStringLiteral("ttyUSB0"));
    EXPECT_EQ(config.intervalMs, 771);

    // The port is still ttyUSB0, so Aclas PS1 is stored with it, as checked after switching off.
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("ACLAS PS1 TERAZİSİ AKTİF EDİLMİŞTİR."));
    // CASSW1 still holds 1, yet read() reports Aclas PS1, so the Aclas flag decides when both are
    // set.
    EXPECT_EQ(ScaleConfig::read().model, ScaleModel::AclasPs1);
    EXPECT_EQ(m_settings.value(QStringLiteral("CASSW1")), QStringLiteral("1")) << "outranked, so left as it was";

    // Switching off needs no port and keeps ports and intervals.
    window->close();
    flushDeletes();
    // Reopened so the port box is empty again, which shows that switching off asks for no port.
    window = open();
    click(window, "BitBtn3");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("TERAZİLER PASİF EDİLİP, DEVREDIŞI BIRAKILMIŞTIR.")});
    EXPECT_FALSE(ScaleConfig::read().model.has_value());
    EXPECT_EQ(m_settings.value(QStringLiteral("CASERJRPort")), QStringLiteral("ttyS10"));
    EXPECT_EQ(m_settings.value(QStringLiteral("ACLASPS1Port")), QStringLiteral("ttyUSB0"));
}

TEST_F(ScaleWindowTest, ThePortBoxTakesATypedDevicePathAndRefusesAnythingElse)
{
    FakeScale pty; // an adapter the system does not list stands in as a pseudo-terminal
    ASSERT_TRUE(pty.isValid());
    QTemporaryDir folder;
    const QString regular = folder.filePath(QStringLiteral("terazi.txt"));
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QWidget* window = open();
    auto* ports = part<QComboBox>(window, "ComboBox1");
    ASSERT_TRUE(ports->isEditable());
    ASSERT_NE(ports->lineEdit(), nullptr);
    // A regular file and a path that does not exist are each refused with one information prompt
    // that starts with the quoted path. No setting is written.
    for (const QString& wrong : {regular, folder.filePath(QStringLiteral("yok"))}) {
        ports->lineEdit()->clear();
        typeInto(ports->lineEdit(), wrong);
        click(window, "BitBtn1");
        // ASSERT ends the test at a wrong count, so the indexing into shown() below stays in
        // range.
        ASSERT_EQ(testPrompt().shown().size(), 1);
        EXPECT_EQ(testPrompt().shown().at(0).kind, ScriptedPrompt::Kind::Information);
        EXPECT_TRUE(testPrompt().texts().at(0).startsWith(QStringLiteral("\"") + wrong + QStringLiteral("\" ")))
            << testPrompt().texts().at(0).toStdString();
        EXPECT_TRUE(m_settings.names().isEmpty());
        testPrompt().clear();
    }

    ports->lineEdit()->clear();
    // The pseudo-terminal's path is accepted although the fake port list does not contain it,
    // unlike the two paths above.
    typeInto(ports->lineEdit(), pty.devicePath());
    type(window, "Edit2", QStringLiteral("300"));
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("ACLAS PS1 TERAZİSİ AKTİF EDİLMİŞTİR.")});
    const ScaleConfig config = ScaleConfig::read();
    EXPECT_EQ(config.model, ScaleModel::AclasPs1);
    EXPECT_EQ(config.portName, pty.devicePath());
    EXPECT_EQ(config.intervalMs, 300);
    EXPECT_EQ(ports->count(), 4) << "a typed path is not added to the list";
}
