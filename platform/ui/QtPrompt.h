#pragma once

#include "platform/Prompt.h"

namespace karven {

// Message boxes and file dialogs shown to the user: Turkish buttons, plain-text captions and texts, above
// the active window.
class QtPrompt final : public Prompt
{
public:
    void information(const QString& text, const QString& title, QWidget* parent) override;
    void warning(const QString& text, const QString& title, QWidget* parent) override;
    void error(const QString& text, const QString& title, QWidget* parent) override;
    bool question(const QString& title, const QString& text, QWidget* parent) override;
    bool okCancel(const QString& title, const QString& text, QWidget* parent) override;
    QString openFileName(const QString& title, const QString& directory, const QString& filter,
                         QWidget* parent) override;
    QString saveFileName(const QString& title, const QString& directory, const QString& filter,
                         QWidget* parent) override;

    // Makes a process-wide QtPrompt the prompt of the program.
    static void install();
};

} // namespace karven
