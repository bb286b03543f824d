#pragma once

#include "platform/Prompt.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace karven::test {

// A prompt for tests: records every box and dialog shown and answers from queues the test fills.
// A question or file dialog that arrives with nothing scripted fails the current test and is answered
// "no" / cancelled.
class ScriptedPrompt final : public Prompt
{
public:
    enum class Kind { Information, Warning, Error, Question, OkCancel, OpenFile, SaveFile };

    struct Shown
    {
        Kind kind;
        QString title;
        QString text;      // the message, or for file dialogs the filter
        QString directory; // file dialogs only
    };

    QString openFileName(const QString& title, const QString& directory, const QString& filter,
                         QWidget* parent) override;
    QString saveFileName(const QString& title, const QString& directory, const QString& filter,
                         QWidget* parent) override;

    // Answers for the next questions and Ok/Cancel boxes, in order (true = "Evet"/"Tamam").
    void setNextAnswer(bool answer) { m_answers.enqueue(answer); }
    // Paths for the next file dialogs, in order; an empty text cancels.
    void setNextFileName(const QString& fileName) { m_fileNames.enqueue(fileName); }

    const QList<Shown>& shown() const { return m_shown; }
    // The texts of every box shown, in order; handy for a one-line check.
    QStringList texts() const;
    // Scripted answers and file names nobody asked for.
    int pendingAnswers() const { return int(m_answers.size() + m_fileNames.size()); }
    void clear();

    // Installs a prompt as the process-wide one for a scope, and puts the previous one back.
    class Installer
    {
    public:
        explicit Installer(Prompt& prompt);
        ~Installer();
        Installer(const Installer&) = delete;
        Installer& operator=(const Installer&) = delete;

    private:
        Prompt* m_previous;
    };

protected:
    // Each records the box with its text as the box shows it.
    void showInformation(const QString& text, const QString& title, QWidget* parent) override;
    void showWarning(const QString& text, const QString& title, QWidget* parent) override;
    void showError(const QString& text, const QString& title, QWidget* parent) override;
    bool askQuestion(const QString& title, const QString& text, QWidget* parent) override;
    bool askOkCancel(const QString& title, const QString& text, QWidget* parent) override;

private:
    bool nextAnswer(Kind kind, const QString& title, const QString& text);
    QString nextFileName(Kind kind, const QString& title, const QString& directory, const QString& filter);

    QList<Shown> m_shown;
    QQueue<bool> m_answers;
    QQueue<QString> m_fileNames;
};

// A ScriptedPrompt installed for the life of this object (a test's own, separate from the default one).
// Leaving scripted answers unused fails the test: the code did not ask what the test expected.
class ScopedScriptedPrompt
{
public:
    ScopedScriptedPrompt() : m_installer(m_prompt) {}
    ~ScopedScriptedPrompt();

    ScriptedPrompt* operator->() { return &m_prompt; }
    ScriptedPrompt& operator*() { return m_prompt; }

private:
    ScriptedPrompt m_prompt;
    ScriptedPrompt::Installer m_installer;
};

const char* kindName(ScriptedPrompt::Kind kind);

} // namespace karven::test
