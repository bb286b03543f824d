#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/QtPrompt.h"

#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

using karven::prompt;
using karven::test::ScopedScriptedPrompt;
using karven::test::ScriptedPrompt;
using karven::test::testPrompt;
using Kind = karven::test::ScriptedPrompt::Kind;

TEST(ScriptedPrompt, AnswersInOrderAndRecordsEveryBox)
{
    ScopedScriptedPrompt scripted;
    scripted->setNextAnswer(true);
    scripted->setNextAnswer(false);
    scripted->setNextFileName(QStringLiteral("/tmp/yedek.db"));
    scripted->setNextFileName(QString());

    prompt().information(QStringLiteral("Kaydedildi."));
    EXPECT_TRUE(prompt().question(QStringLiteral("Sil"), QStringLiteral("Emin misiniz ?")));
    EXPECT_FALSE(prompt().okCancel(QStringLiteral("KARVEN"), QStringLiteral("Devam ?")));
    EXPECT_EQ(prompt().saveFileName(QStringLiteral("Yedekle"), QStringLiteral("/tmp"), QStringLiteral("*.db")),
              QStringLiteral("/tmp/yedek.db"));
    EXPECT_EQ(prompt().openFileName(QStringLiteral("Aç"), QString(), QStringLiteral("*.sablon")), QString());
    prompt().warning(QStringLiteral("Dikkat"), QStringLiteral("Uyarı"));

    ASSERT_EQ(scripted->shown().size(), 6);
    EXPECT_EQ(scripted->shown()[0].kind, Kind::Information);
    EXPECT_EQ(scripted->shown()[0].title, QStringLiteral("KARVEN"));
    EXPECT_EQ(scripted->shown()[1].kind, Kind::Question);
    EXPECT_EQ(scripted->shown()[1].title, QStringLiteral("Sil"));
    EXPECT_EQ(scripted->shown()[1].text, QStringLiteral("Emin misiniz ?"));
    EXPECT_EQ(scripted->shown()[3].kind, Kind::SaveFile);
    EXPECT_EQ(scripted->shown()[3].directory, QStringLiteral("/tmp"));
    EXPECT_EQ(scripted->shown()[5].title, QStringLiteral("Uyarı"));
    // The default prompt of the test program saw none of it.
    EXPECT_TRUE(testPrompt().shown().isEmpty());
}

TEST(ScriptedPrompt, ABoxWithoutATitleIsTitledKarven)
{
    ScopedScriptedPrompt scripted;
    scripted->setNextAnswer(true);
    QWidget parent;
    prompt().error(QStringLiteral("Hata"), &parent);
    prompt().warning(QStringLiteral("Dikkat"), &parent);
    EXPECT_TRUE(prompt().question(QStringLiteral("Emin misiniz ?"), &parent));
    ASSERT_EQ(scripted->shown().size(), 3);
    for (const ScriptedPrompt::Shown& shown : scripted->shown())
        EXPECT_EQ(shown.title, QStringLiteral("KARVEN")) << shown.text.toStdString();
    EXPECT_EQ(scripted->shown()[2].kind, Kind::Question);
    EXPECT_EQ(scripted->shown()[2].text, QStringLiteral("Emin misiniz ?"));
}

TEST(ScriptedPrompt, UnscriptedQuestionOrDialogFailsTheTestAndAnswersNo)
{
    ScriptedPrompt scripted;
    ScriptedPrompt::Installer installed(scripted);
    bool answer = true;
    EXPECT_NONFATAL_FAILURE(answer = prompt().question(QStringLiteral("KARVEN"), QStringLiteral("Sil ?")),
                            "unscripted question");
    EXPECT_FALSE(answer);
    QString path = QStringLiteral("x");
    EXPECT_NONFATAL_FAILURE(path = prompt().openFileName(QStringLiteral("Aç"), QString(), QString()),
                            "unscripted openFileName");
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(scripted.shown().size(), 2);
}

TEST(Guarded, AnyExceptionBecomesATurkishErrorBoxAndTheProgramGoesOn)
{
    karven::guarded([] { throw std::runtime_error("disk dolu"); });
    karven::guarded([] { throw 42; });
    bool ran = false;
    karven::guarded([&] { ran = true; });

    EXPECT_TRUE(ran);
    ASSERT_EQ(testPrompt().shown().size(), 2);
    for (const ScriptedPrompt::Shown& shown : testPrompt().shown()) {
        EXPECT_EQ(shown.kind, Kind::Error);
        EXPECT_EQ(shown.title, QStringLiteral("KARVEN"));
    }
    EXPECT_EQ(testPrompt().shown()[0].text, QStringLiteral("Beklenmeyen bir hata oluştu: disk dolu"));
    EXPECT_TRUE(testPrompt().shown()[1].text.startsWith(QStringLiteral("Beklenmeyen bir hata oluştu: ")));
}

TEST(Guarded, ConnectedHandlerFailsEveryTimeWithoutEndingTheLoopAndGetsTheSignalArguments)
{
    QCheckBox box;
    QList<bool> seen;
    karven::connectGuarded(&box, &QCheckBox::toggled, &box, [&](bool checked) {
        seen.append(checked);
        throw std::logic_error("olmadı");
    });
    int plainCalls = 0;
    karven::connectGuarded(&box, &QCheckBox::toggled, &box, [&] { ++plainCalls; });

    box.click();
    box.click();

    EXPECT_EQ(seen, (QList<bool>{true, false}));
    EXPECT_EQ(plainCalls, 2);
    EXPECT_EQ(testPrompt().texts(), QStringList(2, QStringLiteral("Beklenmeyen bir hata oluştu: olmadı")));
}

namespace {

struct SeenBox
{
    QString title;
    QString text;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool onTop = false;
    QSize size;
    // The width and height the text needs at least, and what it has.
    int textWidth = 0;
    int labelWidth = 0;
    int textHeight = 0;
    int labelHeight = 0;
    bool copy = false; // Ctrl+C pressed in the box, as a user copies its text
    QString copied;
};

// Answers the next message box by pressing the button with the given caption, and records the box.
void answerNextBox(const QString& button, SeenBox& seen)
{
    QTimer::singleShot(0, [button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is open";
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.size = box->size();
        if (auto* shown = box->findChild<QWidget*>(QStringLiteral("boxText"))) {
            seen.textWidth = shown->minimumSizeHint().width();
            seen.labelWidth = shown->width();
            seen.textHeight = shown->heightForWidth(shown->width());
            seen.labelHeight = shown->height();
        }
        if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS") && seen.copy)
            box->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") + QStringLiteral("/longFileNameBox.png"));
        if (auto* shown = box->findChild<QTextEdit*>(QStringLiteral("boxText")); shown && seen.copy) {
            // As a user selects the whole text with the mouse and copies it.
            QGuiApplication::clipboard()->clear();
            shown->selectAll();
            QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
            seen.copied = QGuiApplication::clipboard()->text();
        }
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons.append(b->text());
            if (b->text() == button)
                target = b;
        }
        if (target)
            target->click();
        else
            box->done(0); // never leave the test hanging on a box
    });
}

} // namespace

TEST(QtPrompt, BoxesShowTurkishButtonsAndPlainTextAndReturnTheAnswer)
{
    karven::QtPrompt real;
    struct Case
    {
        QString press;
        QStringList buttons;
        bool expected;
    };
    const QList<Case> questions = {
        {QStringLiteral("Evet"), {QStringLiteral("Evet"), QStringLiteral("Hayır")}, true},
        {QStringLiteral("Hayır"), {QStringLiteral("Evet"), QStringLiteral("Hayır")}, false},
    };
    for (const Case& c : questions) {
        SeenBox seen;
        answerNextBox(c.press, seen);
        EXPECT_EQ(real.question(QStringLiteral("Satış"), QStringLiteral("<b>Sil</b> & çık ?"), nullptr), c.expected);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.title, QStringLiteral("Satış"));
        EXPECT_EQ(seen.text, QStringLiteral("<b>Sil</b> & çık ?"));
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_TRUE(seen.onTop);
    }

    SeenBox cancel;
    answerNextBox(QStringLiteral("İptal"), cancel);
    EXPECT_FALSE(real.okCancel(QStringLiteral("KARVEN"), QStringLiteral("Devam ?"), nullptr));
    EXPECT_EQ(cancel.buttons, (QStringList{QStringLiteral("Tamam"), QStringLiteral("İptal")}));

    SeenBox info;
    answerNextBox(QStringLiteral("Tamam"), info);
    real.error(QStringLiteral("Hata"), QStringLiteral("KARVEN"), nullptr);
    EXPECT_EQ(info.buttons, QStringList{QStringLiteral("Tamam")});
    EXPECT_EQ(info.text, QStringLiteral("Hata"));
}

TEST(QtPrompt, ABoxShowsABoundedPieceOfAHugeTextAndANormalMessageWhole)
{
    const QString ellipsis(QChar(0x2026));
    const qsizetype lines = karven::Prompt::BoxLines;
    const qsizetype longest = karven::Prompt::BoxLineLength;
    const QString normal = QStringLiteral("Hiçbir ürün kaydedilmedi: 3 satırın hiçbiri yazılamadı.\r\n"
                                          "Kaydedilmeyen satırlar (Excel'deki satır numaraları): 4, 9, 12");
    const QString quoting = QStringLiteral("Sayfa1 B2: sayı olmayan değer: ");
    const QString manyLines = QStringList(lines + 1, QStringLiteral("satır")).join(QLatin1Char('\n'));
    const QString wideLine = QString(300, QLatin1Char('w'));
    struct Case
    {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {normal, normal},
        // A value of thousands of letters, as a damaged file gives it, within a line of the message: the line is
        // cut and the next one still shows.
        {quoting + QString(20000, QLatin1Char('9')) + QStringLiteral("\r\nDosya okunamadı."),
         quoting + QString(longest - quoting.size(), QLatin1Char('9')) + ellipsis +
             QStringLiteral("\r\nDosya okunamadı.")},
        // Lines by the thousand: the first ones, then the cut.
        {QString(1000, QLatin1Char('\n')), QString(lines, QLatin1Char('\n')) + ellipsis},
        {manyLines, QStringList(lines, QStringLiteral("satır")).join(QLatin1Char('\n')) + QLatin1Char('\n') + ellipsis},
        // Exactly as many lines as a box holds, the last ending in a break: nothing is cut.
        {QString(lines, QLatin1Char('\n')), QString(lines, QLatin1Char('\n'))},
        // Long lines fill the box as a whole: the one that reaches its end is cut and ends it.
        {QStringList(10, wideLine).join(QLatin1Char('\n')),
         QStringList(3, wideLine).join(QLatin1Char('\n')) + QLatin1Char('\n') +
             QString(karven::Prompt::BoxLength - 3 * 301, QLatin1Char('w')) + ellipsis},
    };
    karven::QtPrompt real;
    for (const Case& c : cases) {
        SeenBox seen;
        answerNextBox(QStringLiteral("Tamam"), seen);
        real.warning(c.text, QString(1000, QLatin1Char('K')), nullptr);
        EXPECT_EQ(seen.text, c.shown) << c.text.left(40).toStdString();
        EXPECT_EQ(seen.title, QString(longest, QLatin1Char('K')) + ellipsis);
        // The whole box, and the cut at the end of a run of letters, within a screen 768 pixels high.
        EXPECT_LE(seen.size.height(), 768) << c.text.left(40).toStdString();
        EXPECT_LE(seen.textWidth, seen.labelWidth) << c.text.left(40).toStdString();
        EXPECT_LE(seen.textHeight, seen.labelHeight) << c.text.left(40).toStdString();
    }
    // A question quotes its text through the same bound.
    SeenBox asked;
    answerNextBox(QStringLiteral("Evet"), asked);
    EXPECT_TRUE(real.question(QStringLiteral("KARVEN"), QString(20000, QLatin1Char('x')), nullptr));
    EXPECT_EQ(asked.text, QString(longest, QLatin1Char('x')) + ellipsis);
}

// A long file name (a backup's, in a deep folder) wraps within the box, and the box holds it as it is, with no
// invisible letter in it: copied from the box, it names the file.
TEST(QtPrompt, ALongFileNameWrapsInTheBoxAndCopiesWhole)
{
    const QString path = QStringLiteral("/home/magaza/Belgeler/KARVEN/yedekler/2026/aralik/") + QString(50, u'ş') +
                         QStringLiteral("/veritabani-yedek-2026-12-14.db");
    const QString message = QStringLiteral("Veritabanı \"%1\" dosyasına yedeklendi.").arg(path);
    karven::QtPrompt real;
    SeenBox seen;
    seen.copy = true;
    answerNextBox(QStringLiteral("Tamam"), seen);
    real.information(message, QStringLiteral("VERİTABANI YEDEKLE"), nullptr);
    EXPECT_EQ(seen.text, message);
    EXPECT_TRUE(seen.copied.contains(path)) << seen.copied.toStdString();
    EXPECT_FALSE(seen.copied.contains(QChar(0x200B)));
    EXPECT_LE(seen.textWidth, seen.labelWidth);
    EXPECT_LE(seen.textHeight, seen.labelHeight);
    EXPECT_LE(seen.size.width(), 1024);
}
