#pragma once

#include "platform/Prompt.h"

namespace karven {

// Message boxes and file dialogs shown to the user: Turkish buttons, plain-text captions and texts, above
// the active window.
class QtPrompt final : public Prompt
{
public:
    QString openFileName(const QString& title, const QString& directory, const QString& filter,
                         QWidget* parent) override;
    QString saveFileName(const QString& title, const QString& directory, const QString& filter,
                         QWidget* parent) override;

    // Makes a process-wide QtPrompt the prompt of the program.
    static void install();

protected:
    void showInformation(const QString& text, const QString& title, QWidget* parent) override;
    void showWarning(const QString& text, const QString& title, QWidget* parent) override;
    void showError(const QString& text, const QString& title, QWidget* parent) override;
    bool askQuestion(const QString& title, const QString& text, QWidget* parent) override;
    bool askOkCancel(const QString& title, const QString& text, QWidget* parent) override;
};

} // namespace karven
