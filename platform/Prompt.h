#pragma once

#include <QString>

class QWidget;

namespace karven {

// Every message box, question and file dialog of the program goes through this interface, so that tests
// can script the answers and read what was shown. The real one lives in platform/ui (QtPrompt); a null
// parent means the active window.
class Prompt
{
public:
    virtual ~Prompt() = default;

    // The title of a box that names no other: the program's own.
    static QString defaultTitle() { return QStringLiteral("KARVEN"); }

    virtual void information(const QString& text, const QString& title, QWidget* parent = nullptr) = 0;
    virtual void warning(const QString& text, const QString& title, QWidget* parent = nullptr) = 0;
    virtual void error(const QString& text, const QString& title, QWidget* parent = nullptr) = 0;
    // The same, titled "KARVEN".
    void information(const QString& text, QWidget* parent = nullptr) { information(text, defaultTitle(), parent); }
    void warning(const QString& text, QWidget* parent = nullptr) { warning(text, defaultTitle(), parent); }
    void error(const QString& text, QWidget* parent = nullptr) { error(text, defaultTitle(), parent); }

    // "Evet"/"Hayır" with the question icon; true for "Evet".
    virtual bool question(const QString& title, const QString& text, QWidget* parent = nullptr) = 0;
    // The same, titled "KARVEN".
    bool question(const QString& text, QWidget* parent = nullptr) { return question(defaultTitle(), text, parent); }
    // "Tamam"/"İptal"; true for "Tamam".
    virtual bool okCancel(const QString& title, const QString& text, QWidget* parent = nullptr) = 0;

    // The chosen path, or an empty text when the user cancelled.
    virtual QString openFileName(const QString& title, const QString& directory, const QString& filter,
                                 QWidget* parent = nullptr) = 0;
    virtual QString saveFileName(const QString& title, const QString& directory, const QString& filter,
                                 QWidget* parent = nullptr) = 0;

    // The process-wide prompt. Until one is installed a prompt that only logs (answers "no" and
    // "cancelled") stands in, so nothing can block on a box nobody sees.
    static Prompt& prompt();
    // Not owned; nullptr goes back to the logging stand-in.
    static void setPrompt(Prompt* prompt);
};

inline Prompt& prompt()
{
    return Prompt::prompt();
}

} // namespace karven
