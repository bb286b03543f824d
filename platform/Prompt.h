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

    // What one box shows of a text: at most `BoxLines` lines of at most `BoxLineLength` letters, `BoxLength` in
    // all, each cut visibly with "…". No message of the program comes near, and so bounded a box fits a screen
    // 768 pixels high; a text of millions of letters, as a damaged file can make one, would freeze the window for
    // minutes while the box lays it out.
    static constexpr qsizetype BoxLines = 24;
    static constexpr qsizetype BoxLineLength = 400;
    static constexpr qsizetype BoxLength = 1200;
    static QString boxText(const QString& text);

    void information(const QString& text, const QString& title, QWidget* parent = nullptr)
    {
        showInformation(boxText(text), boxText(title), parent);
    }
    void warning(const QString& text, const QString& title, QWidget* parent = nullptr)
    {
        showWarning(boxText(text), boxText(title), parent);
    }
    void error(const QString& text, const QString& title, QWidget* parent = nullptr)
    {
        showError(boxText(text), boxText(title), parent);
    }
    // The same, titled "KARVEN".
    void information(const QString& text, QWidget* parent = nullptr) { information(text, defaultTitle(), parent); }
    void warning(const QString& text, QWidget* parent = nullptr) { warning(text, defaultTitle(), parent); }
    void error(const QString& text, QWidget* parent = nullptr) { error(text, defaultTitle(), parent); }

    // "Evet"/"Hayır" with the question icon; true for "Evet".
    bool question(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        return askQuestion(boxText(title), boxText(text), parent);
    }
    // The same, titled "KARVEN".
    bool question(const QString& text, QWidget* parent = nullptr) { return question(defaultTitle(), text, parent); }
    // "Tamam"/"İptal"; true for "Tamam".
    bool okCancel(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        return askOkCancel(boxText(title), boxText(text), parent);
    }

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

protected:
    // The boxes as each prompt shows them, given texts already bounded by boxText.
    virtual void showInformation(const QString& text, const QString& title, QWidget* parent) = 0;
    virtual void showWarning(const QString& text, const QString& title, QWidget* parent) = 0;
    virtual void showError(const QString& text, const QString& title, QWidget* parent) = 0;
    virtual bool askQuestion(const QString& title, const QString& text, QWidget* parent) = 0;
    virtual bool askOkCancel(const QString& title, const QString& text, QWidget* parent) = 0;
};

inline Prompt& prompt()
{
    return Prompt::prompt();
}

} // namespace karven
