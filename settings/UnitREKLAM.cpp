/*
 * Builds the customer display's settings window: a toggle button, a digits-only seconds field with
 * its save button, close and keyboard buttons, and a note naming the picture folder. The toggle's
 * shown state lives in m_switchOn, which only showSwitch writes; the click lambda records it, lets
 * sSlider1Click branch on it, then shows the opposite. Saving the seconds checks the text with
 * slideSecondsError, stores the setting and, when the display window exists, sets its interval at
 * once. Closing this window by any route makes an open display window reload its adverts.
 */
#include "settings/UnitREKLAM.h"

#include "platform/ExternalProgram.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "settings/CustomerDisplay.h"
#include "settings/Unit2.h"
#include "settings/logic/CustomerDisplayLogic.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace karven {

namespace {

// Design width for the fixed geometries, handed to scaleToScreen in FormCreate.
constexpr int kDesignWidth = 1024;

QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A flat button filling a coloured panel, white bold caption.
QPushButton* panelButton(QWidget* parent, const QString& name, const QString& text, const QColor& colour,
                         const QRect& bounds)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(bounds);
    button->setFont(arial(16, true));
    button->setFlat(true);
    button->setAutoFillBackground(true);
    QPalette p = button->palette();
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(p);
    return button;
}

} // namespace

TFormREKLAM* TFormREKLAM::open(CustomerDisplay& display, QWidget* opener)
{
    return ToolWindow::open<TFormREKLAM>(display, opener);
}

TFormREKLAM::TFormREKLAM(CustomerDisplay& display, QWidget* opener)
    : ToolWindow(opener, QStringLiteral("FormREKLAM"), QStringLiteral("IKINCI EKRAN REKLAM"), QSize(481, 196),
                 Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint),
      m_display(display)
{
    setFont(arial(16));

    sLabel1 = new QLabel(QStringLiteral("İKİNCİ EKRAN\nAÇ / KAPA"), this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setAlignment(Qt::AlignCenter);
    sLabel1->setFont(arial(21));
    sLabel1->setGeometry(8, 6, 129, 52);

    sSlider1 = new QPushButton(this);
    sSlider1->setObjectName(QStringLiteral("sSlider1"));
    sSlider1->setGeometry(8, 62, 129, 49);
    sSlider1->setFont(arial(16, true));
    sSlider1->setAutoFillBackground(true);
    connectGuarded(sSlider1, &QPushButton::clicked, this, [this] {
        // showSwitch(!was) runs whatever sSlider1Click did, including after its early return on a
        // failed write.
        const bool was = m_switchOn;
        sSlider1Click();
        // The switch flips after its handler, which saw the position before the click.
        showSwitch(!was);
    });

    sLabel7 = new QLabel(QStringLiteral("RESİM DEĞİŞİM\nSÜRESİ (SANİYE)"), this);
    sLabel7->setObjectName(QStringLiteral("sLabel7"));
    sLabel7->setAlignment(Qt::AlignCenter);
    sLabel7->setGeometry(150, 6, 160, 52);

    // The validator's pattern also accepts an empty field, so empty text can still reach
    // sBitBtn1Click, where slideSecondsError judges it.
    sEdit2 = new QLineEdit(this);
    sEdit2->setObjectName(QStringLiteral("sEdit2"));
    sEdit2->setGeometry(165, 62, 129, 36);
    sEdit2->setFont(arial(21));
    // Only digits can be typed (the key filter sEdit1KeyPress).
    sEdit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), sEdit2));

    sBitBtn1 = new QPushButton(QStringLiteral("KAYDET"), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setGeometry(165, 102, 129, 33);
    connectGuarded(sBitBtn1, &QPushButton::clicked, this, [this] { sBitBtn1Click(); });

    kapat = panelButton(this, QStringLiteral("kapat"), QStringLiteral("KAPAT"), Qt::red, QRect(326, 6, 147, 61));
    connectGuarded(kapat, &QPushButton::clicked, this, [this] { kapatClick(); });
    sSpeedButton8 = panelButton(this, QStringLiteral("sSpeedButton8"), QStringLiteral("KLAVYE"), QColor(33, 111, 197),
                                QRect(326, 72, 147, 52));
    connectGuarded(sSpeedButton8, &QPushButton::clicked, this, [this] { sSpeedButton8Click(); });

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    // Plain text, so the working directory path in the note is shown as it is and never read as
    // markup; word wrap spreads the long note over the label's 54 pixels.
    Label4->setTextFormat(Qt::PlainText);
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setFont(arial(11));
    // From the switch's left edge to the keyboard panel's right edge.
    Label4->setGeometry(8, 138, 473 - 8, 54);

    // FormCreate fills sSlider1, sEdit2 and Label4, so it runs only after they exist, and text
    // fitting follows once their texts are set.
    FormCreate();
    keepTextsFitted(this);
}

void TFormREKLAM::FormCreate()
{
    scaleToScreen(kDesignWidth);
    centreOnScreen();
    lockOpener();
    // Only the exact on value shows the switch on; any other stored value, empty included, shows
    // it off.
    showSwitch(settings::IkinciEkran.value() == kCustomerDisplayOn);
    const QString seconds = settings::IkinciEkranSure.value();
    // With nothing stored the field stays blank.
    if (!seconds.isEmpty())
        sEdit2->setText(seconds);
    // The folder named is under the working directory as it stands when the window opens.
    Label4->setText(QStringLiteral("NOT: Resimler: ") + QDir::currentPath() +
                    QStringLiteral("/RESIMLER/REKLAM Klasörü içinde bulunmaktadır. jpg/JPG - jpeg/JPEG - bmp/BMP - "
                                   "png/PNG uzantılarını desteklemektedir."));
}

void TFormREKLAM::showSwitch(bool on)
{
    // This flag is what sSlider1Click branches on and what switchOn reports.
    m_switchOn = on;
    sSlider1->setText(on ? QStringLiteral("AÇIK") : QStringLiteral("KAPALI"));
    QPalette p = sSlider1->palette();
    p.setColor(QPalette::Button, on ? QColor(46, 160, 67) : QColor(160, 160, 160));
    p.setColor(QPalette::ButtonText, Qt::white);
    sSlider1->setPalette(p);
}

void TFormREKLAM::sSlider1Click()
{
    QString error;
    if (m_switchOn) {
        // Off always closes the display, whoever opened it, also when the setting could not be written.
        m_display.close();
        // The display is already closed when this write fails; the error is shown and the success
        // message is skipped.
        if (!settings::IkinciEkran.set(kCustomerDisplayOff, &error)) {
            prompt().error(error, this);
            return;
        }
        prompt().information(QStringLiteral("IKINCI EKRAN BAŞARILI BİR ŞEKİLDE DEVRE DIŞI BIRAKILDI."), this);
        return;
    }
    // A failed write is shown as an error, yet the display is still opened below.
    if (!settings::IkinciEkran.set(kCustomerDisplayOn, &error))
        prompt().error(error, this);
    // With one monitor the display opens at the next start that finds a second one.
    m_display.open();
}

void TFormREKLAM::sBitBtn1Click()
{
    const QString text = sEdit2->text();
    // An empty error string means the text is accepted.
    const QString error = slideSecondsError(text);
    if (!error.isEmpty()) {
        prompt().information(error, this);
        return;
    }
    QString failure;
    if (!settings::IkinciEkranSure.set(text, &failure)) {
        prompt().error(failure, this);
        return;
    }
    // Without an open display window only the setting is written.
    if (TForm2* window = m_display.window())
        window->setSlideInterval(slideIntervalMs(text));
    prompt().information(QStringLiteral("IKINCI EKRAN SÜRESİ BAŞARILI BİR ŞEKİLDE KAYDEDİLDİ."), this);
}

void TFormREKLAM::kapatClick()
{
    close();
}

void TFormREKLAM::sSpeedButton8Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

// close() from KAPAT and the title bar's close button both arrive here, so an open display window
// reloads its adverts either way before the base class handles the event.
void TFormREKLAM::closeEvent(QCloseEvent* event)
{
    if (TForm2* window = m_display.window())
        window->reloadAdverts();
    ToolWindow::closeEvent(event);
}

} // namespace karven
