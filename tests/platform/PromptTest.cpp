#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/QtPrompt.h"

#include "support/RealBoxes.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/X11Display.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

using karven::prompt;
using karven::test::ClosedUnderModal;
using karven::test::closeUnderModal;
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
    // The width and height of the text as laid out, and what it has.
    int textWidth = 0;
    int labelWidth = 0;
    int textHeight = 0;
    int labelHeight = 0;
    bool scrolls = false; // the text taller than the box, which scrolls it
    bool copy = false;    // Ctrl+C pressed in the box, as a user copies its text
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
        if (auto* shown = box->findChild<QTextEdit*>(QStringLiteral("boxText"))) {
            // The text as laid out in the box, against the room it has there.
            seen.textWidth = int(std::ceil(shown->document()->idealWidth()));
            seen.labelWidth = shown->viewport()->width();
            seen.textHeight = int(std::ceil(shown->document()->size().height()));
            seen.labelHeight = shown->viewport()->height();
            seen.scrolls = shown->verticalScrollBar()->isVisible();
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

// A window closed while a box or file dialog of its own shows (a close that lands as the box goes, the end of the
// program closing every window) goes once the box has returned and control is back in the event loop: deleted in the
// box's own loop, it took the box from under its caller ("double free or corruption"), and the caller's code after
// the box ran on a deleted window. So too when the window closed is one the box's window lies in.
TEST(QtPrompt, AWindowClosedUnderItsBoxGoesOnceTheBoxHasReturned)
{
    karven::QtPrompt real;
    const struct
    {
        const char* what;
        std::function<void(QWidget* parent)> show;
    } boxes[] = {
        {"information", [&](QWidget* parent) { real.information(QStringLiteral("Kaydedildi."), parent); }},
        {"warning", [&](QWidget* parent) { real.warning(QStringLiteral("Dikkat"), parent); }},
        {"error", [&](QWidget* parent) { real.error(QStringLiteral("Hata"), parent); }},
        {"question", [&](QWidget* parent) { real.question(QStringLiteral("Emin misiniz ?"), parent); }},
        {"ok or cancel",
         [&](QWidget* parent) { real.okCancel(QStringLiteral("KARVEN"), QStringLiteral("?"), parent); }},
        {"open file",
         [&](QWidget* parent) { real.openFileName(QStringLiteral("Aç"), QDir::currentPath(), QString(), parent); }},
        {"save file",
         [&](QWidget* parent) { real.saveFileName(QStringLiteral("Kaydet"), QDir::currentPath(), QString(), parent); }},
    };
    for (const auto& box : boxes) {
        for (const bool inside : {false, true}) {
            const std::string what = std::string(box.what) + (inside ? ", the window it lies in closed" : "");
            const ClosedUnderModal seen = closeUnderModal(inside, box.show, [](QDialog* shown) { shown->reject(); });
            EXPECT_TRUE(seen.closed && seen.answered) << what;
            EXPECT_TRUE(seen.ownerAfterTheModal) << what;
            EXPECT_TRUE(seen.ownerAfterAnswering) << what;
            EXPECT_TRUE(seen.windowGone) << what;
        }
    }
}

namespace {

// Where a label breaks a line between words: after a blank or a hyphen, before a blank.
bool betweenWords(const QString& text, qsizetype at)
{
    return at <= 0 || at >= text.size() || text.at(at - 1).isSpace() || text.at(at - 1) == u'-' ||
           text.at(at).isSpace();
}

// The runs of letters the box's text breaks within, each from the last place between words before the break to the
// next one after it.
QStringList runsBroken(const QTextEdit& shown)
{
    QStringList broken;
    for (QTextBlock block = shown.document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* laid = block.layout();
        for (int line = 0; line + 1 < laid->lineCount(); ++line) {
            const qsizetype end = laid->lineAt(line).textStart() + laid->lineAt(line).textLength();
            if (betweenWords(text, end))
                continue;
            qsizetype from = end - 1;
            while (!betweenWords(text, from))
                --from;
            qsizetype to = end + 1;
            while (!betweenWords(text, to))
                ++to;
            broken << text.mid(from, to - from);
        }
    }
    return broken;
}

// The lines the box's text takes as laid out.
int linesShown(const QTextEdit& shown)
{
    int lines = 0;
    for (QTextBlock block = shown.document()->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

} // namespace

// On a desktop, where the window system sizes a new window, a box lays its text out as a message box's own label:
// a short message on one line, a long one broken between words at a readable width, a run of letters wider than the
// box (a path) broken within only where it must, a text taller than the screen scrolled inside the box; the box and
// its buttons within the screen, and the text copied from it the text.
TEST(QtPrompt, DISABLED_BoxesReadWholeOnTheDesktop)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString path = QStringLiteral("/home/magaza/Belgeler/KARVEN/yedekler/2026/aralik/") + QString(50, u'ş') +
                         QStringLiteral("/veritabani-yedek-2026-12-14.db");
    QStringList tallLines;
    for (int line = 1; line <= karven::Prompt::BoxLines; ++line)
        tallLines << QStringLiteral("%1 WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW WW").arg(line, 3, 10, QLatin1Char('0'));
    enum class Shape { OneLine, BetweenWords, PathBroken, Scrolled };
    const struct
    {
        const char* what;
        QString text;
        Shape shape;
    } cases[] = {
        {"short", QStringLiteral("Bu Ürün Kayıtlı Değil."), Shape::OneLine},
        {"picture refused",
         QStringLiteral("Fiş tasarımı kaydedilemedi: \"/home/magaza/Resimler/kampanya.jpg\" resmi çok büyük: 8.000 × "
                        "6.000 nokta (en çok 40 milyon nokta). Resmi küçültüp yeniden kaydedin."),
         Shape::BetweenWords},
        {"long path", QStringLiteral("Veritabanı \"%1\" dosyasına yedeklendi.").arg(path), Shape::PathBroken},
        {"taller than the screen at a readable width", tallLines.join(QLatin1Char('\n')), Shape::Scrolled},
    };
    const QString grabs = qEnvironmentVariable("KARVEN_WALK_GRABS");
    karven::QtPrompt real;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool looked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            auto* shown = box ? box->findChild<QTextEdit*>(QStringLiteral("boxText")) : nullptr;
            if (!shown) {
                ADD_FAILURE() << "no box with its text";
                if (box)
                    box->done(0);
                return;
            }
            // As the user sees it: shown, framed and given the keyboard by the window manager.
            EXPECT_TRUE(QTest::qWaitFor([&] { return box->isActiveWindow(); }, 10000));
            looked = true;
            const QRect screen = box->screen()->geometry();
            const int room = shown->viewport()->width();
            const int natural = int(std::ceil(QFontMetricsF(shown->document()->defaultFont())
                                                  .horizontalAdvance(shown->toPlainText().split(u'\n').first())));
            EXPECT_TRUE(screen.contains(box->frameGeometry()))
                << box->frameGeometry().x() << "," << box->frameGeometry().y() << " " << box->frameGeometry().width()
                << "x" << box->frameGeometry().height();
            for (QAbstractButton* button : box->buttons())
                EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
            const QStringList broken = runsBroken(*shown);
            switch (c.shape) {
            case Shape::OneLine:
                EXPECT_GE(room, natural);
                EXPECT_EQ(linesShown(*shown), 1) << room << " pixels for " << natural;
                break;
            case Shape::BetweenWords:
                EXPECT_GT(linesShown(*shown), 1);
                EXPECT_TRUE(broken.isEmpty()) << broken.join(u'|').toStdString() << " in " << room << " pixels";
                // As wide as a message box reads: half the screen, 500 pixels at most, with the box.
                EXPECT_LE(box->width(), std::min(screen.width() / 2, 500));
                EXPECT_GE(room, std::min(screen.width() / 2, 500) / 2);
                break;
            case Shape::PathBroken: {
                const QFontMetricsF metrics(shown->document()->defaultFont());
                EXPECT_FALSE(broken.isEmpty());
                for (const QString& run : broken)
                    EXPECT_GT(metrics.horizontalAdvance(run), room) << run.toStdString();
                break;
            }
            case Shape::Scrolled:
                EXPECT_TRUE(broken.isEmpty()) << broken.join(u'|').toStdString();
                EXPECT_TRUE(shown->verticalScrollBar()->isVisible());
                EXPECT_GT(shown->verticalScrollBar()->maximum(), 0);
                EXPECT_EQ(shown->verticalScrollBar()->value(), 0) << "the text shows from its start";
                break;
            }
            if (!grabs.isEmpty())
                box->screen()->grabWindow(0).save(QStringLiteral("%1/box-%2x%3-%4.png")
                                                      .arg(grabs)
                                                      .arg(screen.width())
                                                      .arg(screen.height())
                                                      .arg(QString::fromLatin1(c.what).replace(u' ', u'-')));
            // Selected whole and copied, as a user copies a name from it.
            QGuiApplication::clipboard()->clear();
            shown->selectAll();
            QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
            // "Tamam" by its key, as the user answers.
            if (!karven::test::xdotoolDid({QStringLiteral("key"), QStringLiteral("Return")}) ||
                !QTest::qWaitFor([&] { return !box->isVisible(); }, 10000)) {
                ADD_FAILURE() << "the box did not take its key";
                box->done(0);
            }
        });
        real.information(c.text, QStringLiteral("KARVEN"), nullptr);
        EXPECT_TRUE(looked);
    }
}

TEST(QtPromptOnX11, BoxesReadWholeOnAWideScreen)
{
    karven::test::runDisabledTestOnX11("QtPrompt", "BoxesReadWholeOnTheDesktop");
}

TEST(QtPromptOnX11, BoxesReadWholeOnTheSmallestScreen)
{
    karven::test::runDisabledTestOnX11("QtPrompt", "BoxesReadWholeOnTheDesktop", QSize(1024, 768));
}
