#include "platform/ui/QtPrompt.h"

#include "platform/ui/WindowManager.h"
#include "platform/ui/WorkProgress.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace karven {

namespace {

QWidget* ownerWindow(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

// A run of letters with no place to break (a damaged file's value of digits) would run past the box's edge and
// hide the "…" that cuts it: it gets an invisible place to break (U+200B) every `RunLetters` letters, which fit
// the box at any screen width.
QString breakableText(const QString& text)
{
    constexpr qsizetype RunLetters = 60;
    QString result;
    result.reserve(text.size() + text.size() / RunLetters);
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (!c.isLowSurrogate() && run++ == RunLetters) {
            result += QChar(0x200B);
            run = 1;
        }
        result += c;
    }
    return result;
}

// Runs a box whose buttons are given as (role, text) in order; returns the index of the pressed one.
// The last button also answers Escape and the window's close button.
int runBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent,
           std::initializer_list<std::pair<QMessageBox::ButtonRole, QString>> buttons)
{
    WorkProgress::keepClosesUnderBoxes();
    const QPointer<QWidget> owner = ownerWindow(parent);
    const int pressed = [&] {
        QMessageBox box(owner);
        box.setIcon(icon);
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);
        box.setText(breakableText(text));
        // Dialog-like windows of the program stay on top; the box must not fall behind them.
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        QList<QAbstractButton*> added;
        for (const auto& [role, caption] : buttons)
            added.append(box.addButton(caption, role));
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
        box.setEscapeButton(added.last());
        box.exec();
        return int(added.indexOf(box.clickedButton()));
    }();
    activateAgain(owner);
    return pressed;
}

// Icons and type names from what a file is and its name alone. Qt's own provider reads each listed file to
// guess its type; reading the shop's database file and closing it again would drop SQLite's locks on it.
class NameOnlyIconProvider final : public QAbstractFileIconProvider
{
public:
    // Made once in the window thread: the dialog's model asks for icons from a thread of its own.
    NameOnlyIconProvider()
    {
        QStyle* style = QApplication::style();
        m_icons = {style->standardIcon(QStyle::SP_ComputerIcon), style->standardIcon(QStyle::SP_DesktopIcon),
                   style->standardIcon(QStyle::SP_TrashIcon),    style->standardIcon(QStyle::SP_DriveNetIcon),
                   style->standardIcon(QStyle::SP_DriveHDIcon),  style->standardIcon(QStyle::SP_DirIcon),
                   style->standardIcon(QStyle::SP_FileIcon)};
    }

    QIcon icon(IconType type) const override
    {
        static_assert(Computer == 0 && File == 6);
        return m_icons.value(int(type));
    }

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Sürücü");
        if (info.isDir())
            return QStringLiteral("Klasör");
        const QString suffix = info.suffix();
        // The kind column is narrow: the extension says it.
        return suffix.isEmpty() ? QStringLiteral("Dosya") : suffix.toUpper();
    }

private:
    QList<QIcon> m_icons;
};

// Qt's own dialog (a desktop's native one would read the files itself), given the provider above and
// told not to follow links or look for folder icons in the folders.
QString runFileDialog(QFileDialog::AcceptMode mode, const QString& title, const QString& directory,
                      const QString& filter, QWidget* parent)
{
    static NameOnlyIconProvider icons;
    WorkProgress::keepClosesUnderBoxes();
    const QPointer<QWidget> owner = ownerWindow(parent);
    const QStringList chosen = [&] {
        QFileDialog dialog(owner, title, directory, filter);
        dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks |
                          QFileDialog::DontUseCustomDirectoryIcons);
        dialog.setIconProvider(&icons);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    }();
    // The work the choice starts (a read under its progress) runs in the window the user sees in front.
    activateAgain(owner);
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

void QtPrompt::showInformation(const QString& text, const QString& title, QWidget* parent)
{
    runBox(QMessageBox::Information, title, text, parent, {{QMessageBox::AcceptRole, QStringLiteral("Tamam")}});
}

void QtPrompt::showWarning(const QString& text, const QString& title, QWidget* parent)
{
    runBox(QMessageBox::Warning, title, text, parent, {{QMessageBox::AcceptRole, QStringLiteral("Tamam")}});
}

void QtPrompt::showError(const QString& text, const QString& title, QWidget* parent)
{
    runBox(QMessageBox::Critical, title, text, parent, {{QMessageBox::AcceptRole, QStringLiteral("Tamam")}});
}

bool QtPrompt::askQuestion(const QString& title, const QString& text, QWidget* parent)
{
    return runBox(QMessageBox::Question, title, text, parent,
                  {{QMessageBox::YesRole, QStringLiteral("Evet")}, {QMessageBox::NoRole, QStringLiteral("Hayır")}}) ==
           0;
}

bool QtPrompt::askOkCancel(const QString& title, const QString& text, QWidget* parent)
{
    return runBox(QMessageBox::Question, title, text, parent,
                  {{QMessageBox::AcceptRole, QStringLiteral("Tamam")},
                   {QMessageBox::RejectRole, QStringLiteral("İptal")}}) == 0;
}

QString QtPrompt::openFileName(const QString& title, const QString& directory, const QString& filter, QWidget* parent)
{
    return runFileDialog(QFileDialog::AcceptOpen, title, directory, filter, parent);
}

QString QtPrompt::saveFileName(const QString& title, const QString& directory, const QString& filter, QWidget* parent)
{
    return runFileDialog(QFileDialog::AcceptSave, title, directory, filter, parent);
}

void QtPrompt::install()
{
    static QtPrompt instance;
    Prompt::setPrompt(&instance);
    // A close of a window under a box, or under any modal window of the program, lands once the box is gone.
    WorkProgress::keepClosesUnderBoxes();
}

} // namespace karven
