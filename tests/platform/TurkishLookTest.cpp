// The program's Turkish look: the fonts drawn for the families the windows ask for, Qt's own dialogs in
// Turkish, Qt's own number boxes with the decimal comma, and money text that follows none of it.
#include "platform/TurkishLook.h"

#include "platform/Currency.h"
#include "platform/Formats.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace karven;

TEST(TurkishLook, EveryFamilyTheWindowsAskForIsDrawnInItsStandIn)
{
    installFontStandIns();
    const struct
    {
        const char* asked;
        const char* drawn;
    } cases[] = {
        {"Arial", "Liberation Sans"},       {"Arial Black", "Liberation Sans"}, {"MS Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},      {"Verdana", "DejaVu Sans"},         {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& c : cases) {
        const QString asked = QString::fromLatin1(c.asked);
        EXPECT_EQ(fontStandIn(asked), QString::fromLatin1(c.drawn)) << c.asked;
        // What Qt draws and measures: the window's sizes follow it.
        QFont font(asked);
        font.setPixelSize(16);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.drawn)) << c.asked;
    }
    EXPECT_EQ(fontStandIn(QStringLiteral("Liberation Sans Narrow")), QStringLiteral("Liberation Sans Narrow"));
}

TEST(TurkishLook, QtsOwnFileDialogSpeaksTurkish)
{
    QTranslator translator;
    ASSERT_TRUE(loadQtTurkishTranslation(translator)) << "qt6-translations-l10n is not installed";
    QCoreApplication::installTranslator(&translator);
    QFileDialog dialog(nullptr, QStringLiteral("Yedek"), QString(), QStringLiteral("(*.db)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_FALSE(label->text().contains(QLatin1String("Look in")) || label->text().contains(QLatin1String("File")))
            << name << " " << label->text().toStdString();
    }
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    QCoreApplication::removeTranslator(&translator);
}

TEST(TurkishLook, NumberBoxesTakeTheCommaMoneyFollowsOurOwnFormatter)
{
    const QLocale previous;
    installTurkishLook();
    QDoubleSpinBox millimetres;
    millimetres.setSuffix(QStringLiteral(" mm"));
    millimetres.setMaximum(10000);
    EXPECT_EQ(millimetres.text(), QStringLiteral("0,00 mm"));
    millimetres.setValue(1234.5);
    EXPECT_EQ(millimetres.text(), QStringLiteral("1234,50 mm"));
    // A number a grid shows as it stands, without thousands separators.
    QStyledItemDelegate cells;
    EXPECT_EQ(cells.displayText(999999, QLocale()), QStringLiteral("999999"));
    // Money is written and read the same whatever the locale.
    EXPECT_EQ(moneyText(Currency::fromDecimalText(QStringLiteral("1234567.5"))), QStringLiteral("1.234.567,50"));
    const std::optional<Currency> typed = parseAmount(QStringLiteral("1.234,50"));
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->raw(), 12345000);
    QLocale::setDefault(previous);
}
