/*
 * Records each shown box in m_shown and answers questions and file dialogs from two queues, in
 * order. An empty queue fails the test through googletest and gives "no" or an empty name.
 * Installer swaps the process-wide prompt for its scope and puts back the one it found.
 * ScopedScriptedPrompt fails the test if any scripted answer or name is left unused when it ends.
 */
#include "ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace karven::test {

const char* kindName(ScriptedPrompt::Kind kind)
{
    switch (kind) {
    case ScriptedPrompt::Kind::Information:
        return "information";
    case ScriptedPrompt::Kind::Warning:
        return "warning";
    case ScriptedPrompt::Kind::Error:
        return "error";
    case ScriptedPrompt::Kind::Question:
        return "question";
    case ScriptedPrompt::Kind::OkCancel:
        return "okCancel";
    case ScriptedPrompt::Kind::OpenFile:
        return "openFileName";
    case ScriptedPrompt::Kind::SaveFile:
        return "saveFileName";
    }
    // Reached only for a value outside the enum's named cases.
    return "?";
}

void ScriptedPrompt::showInformation(const QString& text, const QString& title, QWidget*)
{
    m_shown.append({Kind::Information, title, text, {}});
}

void ScriptedPrompt::showWarning(const QString& text, const QString& title, QWidget*)
{
    m_shown.append({Kind::Warning, title, text, {}});
}

void ScriptedPrompt::showError(const QString& text, const QString& title, QWidget*)
{
    m_shown.append({Kind::Error, title, text, {}});
}

bool ScriptedPrompt::askQuestion(const QString& title, const QString& text, QWidget*)
{
    return nextAnswer(Kind::Question, title, text);
}

bool ScriptedPrompt::askOkCancel(const QString& title, const QString& text, QWidget*)
{
    return nextAnswer(Kind::OkCancel, title, text);
}

QString ScriptedPrompt::openFileName(const QString& title, const QString& directory, const QString& filter, QWidget*)
{
    return nextFileName(Kind::OpenFile, title, directory, filter);
}

QString ScriptedPrompt::saveFileName(const QString& title, const QString& directory, const QString& filter, QWidget*)
{
    return nextFileName(Kind::SaveFile, title, directory, filter);
}

QStringList ScriptedPrompt::texts() const
{
    QStringList result;
    // File dialogs contribute their filter here, since Shown.text holds it for them.
    for (const Shown& s : m_shown)
        result.append(s.text);
    return result;
}

// Also drops unused scripted answers, so pendingAnswers() becomes 0 and a ScopedScriptedPrompt no
// longer flags them.
void ScriptedPrompt::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_fileNames.clear();
}

bool ScriptedPrompt::nextAnswer(Kind kind, const QString& title, const QString& text)
{
    // Recorded before the queue is checked, so an unscripted question still appears in shown().
    m_shown.append({kind, title, text, {}});
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unscripted " << kindName(kind) << " \"" << title.toStdString() << "\": \""
                      << text.toStdString() << "\"";
        return false;
    }
    return m_answers.dequeue();
}

QString ScriptedPrompt::nextFileName(Kind kind, const QString& title, const QString& directory, const QString& filter)
{
    // The filter goes into text and the directory into directory.
    m_shown.append({kind, title, filter, directory});
    if (m_fileNames.isEmpty()) {
        ADD_FAILURE() << "unscripted " << kindName(kind) << " \"" << title.toStdString() << "\"";
        return {};
    }
    return m_fileNames.dequeue();
}

// The previous prompt is read before the switch, so nested installers restore in reverse order of
// construction.
ScriptedPrompt::Installer::Installer(Prompt& prompt) : m_previous(&Prompt::prompt())
{
    Prompt::setPrompt(&prompt);
}

ScriptedPrompt::Installer::~Installer()
{
    Prompt::setPrompt(m_previous);
}

ScopedScriptedPrompt::~ScopedScriptedPrompt()
{
    EXPECT_EQ(m_prompt.pendingAnswers(), 0) << "scripted answers were never asked for";
}

} // namespace karven::test
