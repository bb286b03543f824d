/*
 * Builds the scale settings window and saves a scale choice through scalesettings. The window has
 * a port box, an interval box and five buttons, all laid out in design pixels, and FormCreate then
 * scales them against DesignWidth. Each activation button passes to scalesettings::activate its
 * model, the trimmed port text, the interval text and every port in the box. tell then shows the
 * returned message as an error or as information, depending on its outcome. FormCreate hands the
 * settings window to OpenerLock together with this window, and closing deletes the window.
 */
#include "settings/Unitteraziayar.h"

#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "settings/SettingsTile.h"
#include "settings/logic/ScaleSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace karven {

namespace {

// Every text in this window uses this bold face, given in pixels before FormCreate scales the
// widget tree.
QFont boldFont(int pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

TFormterazi::TFormterazi(QWidget* settingsWindow)
    : QWidget(settingsWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                  Qt::WindowStaysOnTopHint),
      m_settingsWindow(settingsWindow)
{
    setObjectName(QStringLiteral("Formterazi"));
    setWindowTitle(QStringLiteral("TERAZİ AYAR"));
    // Because closing deletes the window, each open() builds a new one whose port text starts
    // empty.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, settingsColour("clGradientActiveCaption"));
    setPalette(background);
    resize(488, 233);

    auto* port = new QLabel(QStringLiteral("PORT"), this);
    port->setObjectName(QStringLiteral("Label1"));
    port->setGeometry(16, 18, 56, 22);
    port->setFont(boldFont(13));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // An adapter the system does not list (or a pseudo-terminal) is typed as its device path.
    ComboBox1->setEditable(true);
    // A typed path is read back through currentText() and is never added to the list, so the list
    // handed to activate keeps only the ports the system found.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(74, 15, 160, 27);
    ComboBox1->setFont(boldFont(13));

    auto* interval = new QLabel(QStringLiteral("OKUMA HIZI"), this);
    interval->setObjectName(QStringLiteral("Label2"));
    interval->setGeometry(250, 18, 92, 22);
    interval->setFont(boldFont(13));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(344, 15, 128, 27);
    Edit2->setFont(boldFont(13));
    // Digits only, typed or pasted; backspace works as ever.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit2));

    struct Button
    {
        const char* name;
        const char* caption;
        QRect rect;
        void (TFormterazi::*handler)();
    };
    // Each row holds a button's object name, its two-line caption, its rectangle in design pixels
    // and its handler, and the loop below builds every button the same way.
    const Button buttons[] = {
        {"BitBtn1", "ACLAS PS1\nTERAZİ AKTİF ET", QRect(16, 58, 146, 76), &TFormterazi::BitBtn1Click},
        {"BitBtn2", "CAS ER JR\nTERAZİ AKTİF ET", QRect(171, 58, 146, 76), &TFormterazi::BitBtn2Click},
        {"BitBtn5", "CAS SW 1\nTERAZİ AKTİF ET", QRect(326, 58, 146, 76), &TFormterazi::BitBtn5Click},
        {"BitBtn3", "TERAZİ\nPASİF ET", QRect(16, 143, 146, 76), &TFormterazi::BitBtn3Click},
        {"BitBtn4", "KAPAT", QRect(171, 143, 301, 76), &TFormterazi::BitBtn4Click},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.rect);
        button->setFont(boldFont(13));
        // The member pointer is copied out of this local table, which ends with the constructor,
        // so the lambda captures it by value.
        const auto handler = b.handler;
        connectGuarded(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }

    // FormCreate runs only after every child exists, so the scaling of the widget tree reaches all
    // of them.
    FormCreate();
    keepTextsFitted(this);
}

TFormterazi* TFormterazi::open(QWidget* settingsWindow)
{
    auto* window = new TFormterazi(settingsWindow);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TFormterazi::FormCreate()
{
    const QSize screen = ScreenMetrics::primaryScreenSize();
    // If the primary screen reports no width, the window keeps its design sizes.
    if (screen.width() > 0)
        scaleWidgetTree(this, screen.width(), DesignWidth);
    if (m_settingsWindow)
        OpenerLock::lock(m_settingsWindow, this);
    ComboBox1->addItems(sortedPortNames(SerialPortList::current().portNames()));
    // The found ports are listed in sorted order, but none is selected and the edit text is
    // cleared, so the box starts empty instead of on the first port.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->clearEditText();
    // Centring comes last, once the scaled size is known.
    centreOnScreen(this);
}

void TFormterazi::tell(const scalesettings::Result& result)
{
    if (result.outcome == scalesettings::Result::Outcome::Failed)
        prompt().error(result.message, this);
    else
        prompt().information(result.message, this);
}

void TFormterazi::activate(ScaleModel model)
{
    // Every entry in the box goes to activate, not only the chosen one. The interval is passed as
    // typed: the validator allows digits only, and the text may be empty.
    QStringList listed;
    for (int i = 0; i < ComboBox1->count(); ++i)
        listed << ComboBox1->itemText(i);
    tell(scalesettings::activate(model, ComboBox1->currentText().trimmed(), Edit2->text(), listed));
}

void TFormterazi::BitBtn1Click()
{
    activate(ScaleModel::AclasPs1);
}

void TFormterazi::BitBtn2Click()
{
    activate(ScaleModel::CasErJr);
}

void TFormterazi::BitBtn5Click()
{
    activate(ScaleModel::CasSw1);
}

void TFormterazi::BitBtn3Click()
{
    // Deactivating takes no port or interval, and the boxes keep what they show.
    tell(scalesettings::deactivate());
}

void TFormterazi::BitBtn4Click()
{
    close();
}

} // namespace karven
