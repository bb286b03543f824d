/*
 * Holds the program's Prompt, falling back to a LoggingPrompt that writes each request as a
 * warning and answers with an empty file name or false, for runs without a user interface. boxText
 * keeps at most BoxLines lines of a text, each limited to BoxLineLength and all together to
 * BoxLength, and adds an ellipsis when lines remain.
 */
#include "platform/Prompt.h"

#include "platform/QuotedText.h"

#include <QDebug>

namespace karven {

namespace {

class LoggingPrompt final : public Prompt
{
public:
    QString openFileName(const QString& title, const QString& directory, const QString&, QWidget*) override
    {
        log("openFileName", title, directory);
        return {};
    }
    QString saveFileName(const QString& title, const QString& directory, const QString&, QWidget*) override
    {
        log("saveFileName", title, directory);
        return {};
    }

protected:
    void showInformation(const QString& text, const QString& title, QWidget*) override
    {
        log("information", title, text);
    }
    void showWarning(const QString& text, const QString& title, QWidget*) override { log("warning", title, text); }
    void showError(const QString& text, const QString& title, QWidget*) override { log("error", title, text); }
    bool askQuestion(const QString& title, const QString& text, QWidget*) override
    {
        log("question", title, text);
        // Without a user interface every question is declined, never answered yes.
        return false;
    }
    bool askOkCancel(const QString& title, const QString& text, QWidget*) override
    {
        log("okCancel", title, text);
        return false;
    }

private:
    static void log(const char* kind, const QString& title, const QString& text)
    {
        qWarning().noquote() << "prompt without a user interface:" << kind << title << text;
    }
};

// Not owned; null until setPrompt, and setting null brings back the fallback.
Prompt* g_prompt = nullptr;

} // namespace

QString Prompt::boxText(const QString& text)
{
    // Line by line without splitting the whole: a text can hold millions of line breaks as well.
    QString shown;
    qsizetype from = 0;
    for (qsizetype line = 0; line < BoxLines; ++line) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        // end < 0 takes the rest; for "a\r\nb" the first piece is "a\r", written as "a" then
        // "\r\n", and "b" follows on the next turn.
        QStringView piece = QStringView(text).mid(from, end < 0 ? -1 : end - from);
        const bool carriageReturn = piece.endsWith(QLatin1Char('\r'));
        if (carriageReturn)
            piece.chop(1);
        // A line longer than a line may be is cut and the next one follows; one that fills what is left of the
        // whole ends the box.
        const qsizetype room = qMax(BoxLength - shown.size(), qsizetype(0));
        shown += quotedPiece(piece, qMin(BoxLineLength, room));
        // Stops here only when the whole box's limit, not the line limit, cut the piece.
        if (room < BoxLineLength && piece.size() > room)
            return shown;
        if (carriageReturn)
            shown += QLatin1Char('\r');
        if (end < 0)
            return shown;
        shown += QLatin1Char('\n');
        from = end + 1;
    }
    // The ellipsis marks lines left past BoxLines.
    return from < text.size() ? shown + QChar(0x2026) : shown;
}

Prompt& Prompt::prompt()
{
    // Built on first use and kept for the program's lifetime.
    static LoggingPrompt fallback;
    return g_prompt ? *g_prompt : fallback;
}

void Prompt::setPrompt(Prompt* prompt)
{
    g_prompt = prompt;
}

} // namespace karven
