/*
 * Shows a checked article's name and price in large type, then closes itself. open() beeps first
 * and then builds the window. The constructor lays out a gradient background, the name, the price,
 * a note, a ✕ label and a hidden KAPAT button. It then shapes the window and starts a single-shot
 * timer. The timer, the ✕ and the button all end in close(), and closeEvent stops the timer, so it
 * cannot fire after the window was closed by hand.
 */
#include "sale/UnitFiyatGor.h"

#include "platform/Beeper.h"
#include "platform/Formats.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "sale/SaleKeyPanel.h"
#include "sale/logic/PriceCheck.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace karven {

TFormFiyatGor* TFormFiyatGor::open(const QString& urunAdi, Currency price, QWidget* saleScreen)
{
    // The beep sounds before the window is built.
    Beeper::instance().beep(PriceCheck::BeepHz, PriceCheck::BeepMs);
    return ToolWindow::open<TFormFiyatGor>(urunAdi, price, saleScreen);
}

TFormFiyatGor::TFormFiyatGor(const QString& urunAdi, Currency price, QWidget* saleScreen)
    : ToolWindow(saleScreen, QStringLiteral("FormFiyatGor"), QStringLiteral("FİYAT GÖR"), QSize(956, 636))
{

    // The background: a calm gradient in place of a picture, so the price stands out.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 956, 636);
    Image1->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 #fdfdfd, stop:1 #d7e4f2);"));

    UrunAdi = new QLabel(this);
    UrunAdi->setObjectName(QStringLiteral("UrunAdi"));
    UrunAdi->setTextFormat(Qt::PlainText);
    UrunAdi->setGeometry(6, 6, 949, 277);
    UrunAdi->setFont(arialPixels(45, true));
    UrunAdi->setAlignment(Qt::AlignCenter);
    UrunAdi->setWordWrap(true);
    UrunAdi->setText(urunAdi);

    UrunFiyati = new QLabel(this);
    UrunFiyati->setObjectName(QStringLiteral("UrunFiyati"));
    UrunFiyati->setTextFormat(Qt::PlainText);
    // The price box overlaps the bottom of the name box (270 < 6 + 277).
    UrunFiyati->setGeometry(46, 270, 885, 164);
    UrunFiyati->setFont(arialPixels(161, true));
    UrunFiyati->setAlignment(Qt::AlignCenter);
    UrunFiyati->setText(moneyText(price));

    Label1 = new QLabel(QStringLiteral("5 sn sonra otomatik kapanacaktır."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(416, 600, 220, 20);
    Label1->setFont(arialPixels(13));

    sImage1 = new ClickLabel(this, QStringLiteral("sImage1"), QStringLiteral("✕"));
    sImage1->setGeometry(848, 40, 65, 65);
    sImage1->setAlignment(Qt::AlignCenter);
    sImage1->setFont(arialPixels(48, true));
    connectGuarded(sImage1, &ClickLabel::clicked, this, [this] { sBitBtn1Click(); });

    sBitBtn1 = new QPushButton(QStringLiteral("KAPAT"), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setGeometry(720, 504, 233, 129);
    // Hidden, yet still connected, so the ✕ is the visible way to close early.
    sBitBtn1->hide();
    connectGuarded(sBitBtn1, &QPushButton::clicked, this, [this] { sBitBtn1Click(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(PriceCheck::CloseAfterMs);
    // Single shot: one timeout after CloseAfterMs, and that timeout closes the window.
    Timer1->setSingleShot(true);
    connectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    scaleToScreen(DesignWidth);
    const RoundedClip shape{32, 23, 2, 2, 177};
    applyRoundedClip(this, shape);
    // The shape's corners are pixels that do not scale with the window, and the name's box reaches past them:
    // a long name's first letters would be cut. The name keeps to the part of its box that lies inside the
    // shape, and below the close icon that stands in its top right corner.
    const QRect box = UrunAdi->geometry();
    // Geometry is read after scaleToScreen, so the box and the shape's inner rectangle are both in
    // scaled pixels. Their intersection is the part of the name box that lies inside the rounded
    // shape.
    QRect text = roundedClipInnerRect(size(), shape).intersected(box);
    // The top is then pushed below the ✕ icon, since the icon sits inside the name box.
    text.setTop(std::max(text.top(), sImage1->geometry().bottom() + 1));
    // Each margin is the distance between the box edge and the usable edge. For example, a box
    // left of 6 with a usable left of 30 gives a left margin of 24.
    UrunAdi->setContentsMargins(text.left() - box.left(), text.top() - box.top(), box.right() - text.right(),
                                box.bottom() - text.bottom());
    centreOnScreen();
    lockOpener();
    Timer1->start();
    keepTextsFitted(this);
}

void TFormFiyatGor::Timer1Timer()
{
    close();
}

void TFormFiyatGor::sBitBtn1Click()
{
    close();
}

void TFormFiyatGor::closeEvent(QCloseEvent* event)
{
    // Stopping the timer keeps a pending timeout from reaching a window already closed by the ✕ or
    // the button.
    Timer1->stop();
    ToolWindow::closeEvent(event);
}

} // namespace karven
