#include "platform/Prompt.h"

#include <QDebug>

namespace karven {

namespace {

class LoggingPrompt final : public Prompt
{
public:
    void information(const QString& text, const QString& title, QWidget*) override { log("information", title, text); }
    void warning(const QString& text, const QString& title, QWidget*) override { log("warning", title, text); }
    void error(const QString& text, const QString& title, QWidget*) override { log("error", title, text); }
    bool question(const QString& title, const QString& text, QWidget*) override
    {
        log("question", title, text);
        return false;
    }
    bool okCancel(const QString& title, const QString& text, QWidget*) override
    {
        log("okCancel", title, text);
        return false;
    }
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

private:
    static void log(const char* kind, const QString& title, const QString& text)
    {
        qWarning().noquote() << "prompt without a user interface:" << kind << title << text;
    }
};

Prompt* g_prompt = nullptr;

} // namespace

Prompt& Prompt::prompt()
{
    static LoggingPrompt fallback;
    return g_prompt ? *g_prompt : fallback;
}

void Prompt::setPrompt(Prompt* prompt)
{
    g_prompt = prompt;
}

} // namespace karven
