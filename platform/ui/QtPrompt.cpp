#include "platform/ui/QtPrompt.h"

#include "platform/ui/DeletionHold.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WorkProgress.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace karven {

namespace {

QWidget* ownerWindow(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

// The box's text, laid out between words and, where a run of letters is wider than the box (a long path, a damaged
// file's value of digits), within the run, so that it never runs past the box's edge and hides the "…" that cuts it.
// Only the layout breaks the run: the text stays as given, and a name selected and copied from the box is the name.
// Its size is the box's to set (see Box::fitText), from the text and the screen alone.
class BoxText final : public QTextEdit
{
public:
    BoxText(const QString& text, QWidget* parent) : QTextEdit(parent)
    {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setFocusPolicy(Qt::NoFocus); // the box's buttons keep the keyboard
        // It reads as the box's own label: no field, no margin around the text.
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    // The width of the widest line, laid out without breaks.
    int naturalWidth() const
    {
        const std::unique_ptr<QTextDocument> laid(document()->clone());
        QTextOption option = laid->defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        laid->setDefaultTextOption(option);
        return int(std::ceil(laid->idealWidth())) + 1;
    }

    // The width of the widest piece the layout cannot break between words (a run of letters without blanks or
    // hyphens, a long path): no narrower text shows it unbroken.
    int widestRun() const
    {
        const std::unique_ptr<QTextDocument> laid(document()->clone());
        QTextOption option = laid->defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        laid->setDefaultTextOption(option);
        laid->setTextWidth(1);
        laid->size(); // laid out
        qreal widest = 0;
        for (QTextBlock block = laid->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* lines = block.layout();
            for (int line = 0; line < lines->lineCount(); ++line)
                widest = std::max(widest, lines->lineAt(line).naturalTextWidth());
        }
        return int(std::ceil(widest)) + 1;
    }

    int heightAt(int width) const
    {
        const std::unique_ptr<QTextDocument> laid(document()->clone());
        laid->setTextWidth(std::max(1, width));
        return int(std::ceil(laid->size().height()));
    }
};

// Puts the text in the box in place of the box's own label, which breaks only between words. The label keeps the
// text too: the box copies it.
void showWrapping(QMessageBox& box, const QString& text)
{
    box.setText(text);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int at = grid && label ? grid->indexOf(label) : -1;
    if (at < 0)
        return;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    auto* shown = new BoxText(text, &box);
    shown->setObjectName(QStringLiteral("boxText"));
    shown->setFont(label->font());
    shown->document()->setDefaultFont(label->font());
    shown->setContentsMargins(label->contentsMargins());
    QPalette palette = shown->palette();
    palette.setColor(QPalette::Base, box.palette().color(QPalette::Window));
    shown->setPalette(palette);
    grid->addWidget(shown, row, column, rows, columns);
    label->hide();
}

// Room for the window manager's title bar and borders, which a box has only once it shows.
constexpr QSize WindowFrame(16, 64);

// A box whose text is laid out as its own label's would be, at the size the text and the screen give: the width a
// window system hands a new window first is not the text's.
class Box final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (auto* shown = findChild<BoxText*>(); shown && !event->spontaneous())
            fitText(*shown);
        // Sizes the box around its parts and centres it on its window, within the screen.
        QMessageBox::showEvent(event);
    }

private:
    // As a message box's label: as wide as the text up to half the screen (500 pixels at most) with the box; wider,
    // broken between words at that width, or as wide as its widest run of letters up to the widest box the screen
    // takes; a run wider still breaks within. Taller than the screen leaves room for, the text scrolls inside the
    // box and the buttons stay on the screen.
    void fitText(BoxText& shown)
    {
        const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!on)
            return;
        const QRect available = on->availableGeometry();
        // What the box takes beside its text, with a text as large as the screen: neither the buttons nor the icon
        // are that wide or tall.
        shown.setFixedSize(available.size());
        layout()->invalidate();
        const QSize beside = layout()->totalMinimumSize() - available.size();
        const int softLimit = std::min(available.width() / 2, 500) - beside.width();
        const int hardLimit = (available.width() <= 1024 ? available.width() - WindowFrame.width()
                                                         : std::min(available.width() - 480, 1000)) -
                              beside.width();

        const QMargins margins = shown.contentsMargins();
        const int sides = margins.left() + margins.right();
        int width = shown.naturalWidth() + sides;
        if (width > softLimit)
            width = std::max(1, std::min(std::max(softLimit, shown.widestRun() + sides), hardLimit));
        int height = shown.heightAt(width - sides) + margins.top() + margins.bottom();
        const int room = std::max(available.height() - WindowFrame.height() - beside.height(), 1);
        if (height > room) {
            shown.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            width = std::min(width + shown.verticalScrollBar()->sizeHint().width(), std::max(hardLimit, 1));
            height = room;
        }
        shown.setFixedSize(width, height);
    }
};

// Runs a box whose buttons are given as (role, text) in order; returns the index of the pressed one.
// The last button also answers Escape and the window's close button.
int runBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent,
           std::initializer_list<std::pair<QMessageBox::ButtonRole, QString>> buttons)
{
    WorkProgress::keepClosesUnderBoxes();
    const QPointer<QWidget> owner = ownerWindow(parent);
    const int pressed = [&] {
        const DeletionHold held(owner);
        Box box(owner);
        box.setIcon(icon);
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);
        showWrapping(box, text);
        // Dialog-like windows of the program stay on top; the box must not fall behind them.
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        ownWindow(&box, owner);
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
        const DeletionHold held(owner);
        QFileDialog dialog(owner, title, directory, filter);
        ownWindow(&dialog, owner);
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
