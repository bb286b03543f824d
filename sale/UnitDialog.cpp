/*
 * Builds the receipt question window and turns its outcome into exactly one answered signal. The
 * constructor lays out an inner panel with the three lines of ReceiptQuestionText and three
 * buttons, each of which goes to answer(). closeEvent covers every other way of closing by
 * reporting Kapat. m_answered guards both paths, so the signal fires once even though answer()
 * itself calls close(). open() makes a fresh dialog for each question, connects the caller's
 * callback to the signal and shows the dialog; DialogReceiptAsker only forwards to open().
 */
#include "sale/UnitDialog.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace karven {

namespace {

// Arial, 16 px, bold: the font shared by every label and button of the dialog.
QFont dialogFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

QLabel* dialogLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so the payment, total and discount lines are shown exactly as given and never
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(dialogFont());
    label->setGeometry(rect);
    return label;
}

QPushButton* dialogButton(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(dialogFont());
    button->setGeometry(rect);
    return button;
}

} // namespace

TFormDialog::TFormDialog(const ReceiptQuestionText& text, QWidget* opener)
    : ToolWindow(opener, QStringLiteral("FormDialog"), QStringLiteral("KARVEN"), QSize(408, 223))
{
    // The highlight-coloured frame around the inner panel.
    setBackground(palette().color(QPalette::Highlight));

    // Inset 8 px on each side of the 408x223 window (8+392+8 = 408, 8+207+8 = 223), so the
    // highlight background shows as an 8 px frame.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 392, 207);
    Panel1->setAutoFillBackground(true);
    QPalette inner = Panel1->palette();
    // The application's window colour, not the dialog's palette, whose background was set to the
    // highlight just above.
    inner.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    Panel1->setPalette(inner);

    Label1 = dialogLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Müşteri Adı :"), QRect(14, 8, 370, 44));
    Label3 = dialogLabel(Panel1, QStringLiteral("Label3"), QStringLiteral("Toplam Tutar :"), QRect(14, 56, 370, 24));
    Label4 = dialogLabel(Panel1, QStringLiteral("Label4"), QStringLiteral("İndirim :"), QRect(14, 82, 370, 24));
    Label5 = dialogLabel(Panel1, QStringLiteral("Label5"), QStringLiteral("Yazdırmak ister misiniz?"),
                         QRect(14, 112, 370, 24));
    BitBtn3 = dialogButton(Panel1, QStringLiteral("BitBtn3"), QStringLiteral("EVET"), QRect(14, 146, 116, 50));
    BitBtn1 = dialogButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("HAYIR"), QRect(138, 146, 116, 50));
    BitBtn2 = dialogButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("KAPAT"), QRect(262, 146, 116, 50));
    // Only Label1 wraps: the payment line may hold several lines.
    Label1->setWordWrap(true);

    connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // FormCreate: the opener waits, the window follows the screen width, its parts are rounded.
    lockOpener();
    scaleToScreen(DesignWidth);
    // The panel and all three buttons get the same rounding; the window itself uses the default
    // clip.
    const RoundedClip rounded{2, 2, 2, 2, 50};
    for (QWidget* part : std::initializer_list<QWidget*>{Panel1, BitBtn3, BitBtn1, BitBtn2})
        applyRoundedClip(part, rounded);
    applyRoundedClip(this, RoundedClip{});
    centreOnScreen();

    // Line breaks of the payment line are shown as line breaks, without the carriage return.
    QString paymentLine = text.paymentLine;
    // For example "A\r\nB" becomes "A\nB", two lines with no stray carriage return.
    paymentLine.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Label1->setText(paymentLine);
    Label3->setText(text.totalLine);
    Label4->setText(text.discountLine);
    keepTextsFitted(this);
}

TFormDialog* TFormDialog::open(const ReceiptQuestionText& text, QWidget* opener,
                               std::function<void(ReceiptAnswer)> answered)
{
    auto* dialog = new TFormDialog(text, opener);
    // With an empty callback nothing is connected; the dialog still shows and answers into
    // nothing.
    if (answered)
        connect(dialog, &TFormDialog::answered, dialog, [answered](ReceiptAnswer answer) { answered(answer); });
    dialog->showOnTop();
    return dialog;
}

void TFormDialog::BitBtn3Click()
{
    answer(ReceiptAnswer::Evet);
}

void TFormDialog::BitBtn1Click()
{
    answer(ReceiptAnswer::Hayir);
}

void TFormDialog::BitBtn2Click()
{
    answer(ReceiptAnswer::Kapat);
}

void TFormDialog::answer(ReceiptAnswer choice)
{
    // A second press, or a press after a close, does nothing.
    if (m_answered)
        return;
    m_answered = true;
    // The opener is enabled before the sale goes on, as the receipt preview needs it.
    hide();
    emit answered(choice);
    // By now m_answered is set, so the closeEvent this triggers does not report Kapat a second
    // time.
    close();
}

void TFormDialog::closeEvent(QCloseEvent* event)
{
    // Closed by any other way than a button: nothing is posted.
    if (!m_answered) {
        // The flag is set before the emit, so a receiver that closes the window again cannot cause
        // a second answer.
        m_answered = true;
        hide();
        emit answered(ReceiptAnswer::Kapat);
    }
    // The base close handling runs on every path, answered or not.
    ToolWindow::closeEvent(event);
}

void DialogReceiptAsker::ask(const ReceiptQuestionText& text, QWidget* opener,
                             std::function<void(ReceiptAnswer)> answered)
{
    // The window is not kept here; its answer arrives only through the callback.
    TFormDialog::open(text, opener, std::move(answered));
}

} // namespace karven
