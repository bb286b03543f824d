/*
 * Builds the about window from widgets placed at fixed coordinates, then scales, centres and
 * text-fits it. Each of the three tiles wires its frame, caption button and picture to one
 * handler, and each handler hands openLink a pointer to one settings field. openLink reads the
 * settings row afresh, turns that field into a URL with aboutLink and passes it to the desktop. A
 * failure at any of these steps shows a prompt and ends the click there.
 */
#include "settings/UnitHakkinda.h"

#include "data/Database.h"
#include "data/SettingsRowStore.h"
#include "platform/Prompt.h"
#include "platform/QuotedText.h"
#include "platform/ui/ClickLabel.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ProgramIcon.h"
#include "platform/ui/TextFitting.h"
#include "settings/logic/AboutLinks.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace karven {

namespace {

// The fixed geometries below are laid out for this screen width, which scaleToScreen receives.
constexpr int kDesignWidth = 1030;
const QString kTitle = QStringLiteral("KARVEN");

// Pixel size rather than point size, so the text keeps its proportion to the pixel geometries used
// for every widget here.
QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A tile's picture: a disc in the tile's colour.
QPixmap tilePicture(const QColor& colour, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Four pixels short of the shorter side leaves a two-pixel margin; for the 70×70 pictures here
    // the disc is 66 wide and drawn at (2, 2).
    const int side = std::min(size.width(), size.height()) - 4;
    painter.drawEllipse(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    return pixmap;
}

} // namespace

// Construction goes through ToolWindow::open, which can reach the private constructor because
// ToolWindow is a friend.
TFormHakkinda* TFormHakkinda::open(QWidget* mainWindow)
{
    return ToolWindow::open<TFormHakkinda>(mainWindow);
}

TFormHakkinda::TFormHakkinda(QWidget* mainWindow)
    : ToolWindow(mainWindow, QStringLiteral("FormHakkinda"), kTitle, QSize(638, 330),
                 Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint)
{
    setFont(arial(13));
    addTile(0, QStringLiteral("sPanel15"), QStringLiteral("sSpeedButton15"), QStringLiteral("Image1"),
            QStringLiteral("UZAKTAN\nBAĞLANTI"), QColor(239, 68, 56), &TFormHakkinda::Image1Click);
    addTile(1, QStringLiteral("sPanel1"), QStringLiteral("sSpeedButton1"), QStringLiteral("Image2"),
            QStringLiteral("WHATSAPP\nİLETİŞİM"), QColor(37, 211, 102), &TFormHakkinda::Image2Click);
    addTile(2, QStringLiteral("sPanel2"), QStringLiteral("sSpeedButton2"), QStringLiteral("Image3"),
            QStringLiteral("BİZE YORUM\nYAPIN"), QColor(251, 188, 5), &TFormHakkinda::Image3Click);

    auto* version = new QLabel(QStringLiteral("Bizi tercih ettiğiniz için teşekkürler..."), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setFont(arial(16));
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(20, 150, 598, 26);

    auto* contact = new QLabel(QStringLiteral("KARVEN Satış Noktası ve Mağaza Yönetimi\n"
                                              "Destek için yukarıdaki bağlantıları kullanabilirsiniz.\n"
                                              "Tüm hakları saklıdır."),
                               this);
    contact->setObjectName(QStringLiteral("Contact"));
    contact->setFont(arial(11));
    contact->setAlignment(Qt::AlignCenter);
    contact->setGeometry(20, 180, 598, 60);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(programIcon().pixmap(QSize(70, 70)));
    icon->setGeometry(531, 250, 97, 73);

    OKButton = new QPushButton(QStringLiteral("TAMAM"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(270, 280, 97, 29);
    connectGuarded(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });

    // These run last, after every child exists, so scaling, centring and text fitting cover the
    // whole window.
    scaleToScreen(kDesignWidth);
    centreOnScreen();
    keepTextsFitted(this);
    lockOpener();
}

void TFormHakkinda::addTile(int index, const QString& panel, const QString& button, const QString& image,
                            const QString& caption, const QColor& colour, void (TFormHakkinda::*handler)())
{
    // Tiles are 170 wide at a 200 step: index 2 starts at x 429 and ends at 599, inside the
    // 638-wide design size.
    const QRect bounds(29 + index * 200, 16, 170, 121);
    auto* tile = new ClickLabel(this, panel);
    tile->setGeometry(bounds);
    // Auto-filling with a white Window colour gives the tile its white face behind the caption and
    // the picture.
    tile->setAutoFillBackground(true);
    tile->setCursor(Qt::PointingHandCursor);
    QPalette white = tile->palette();
    white.setColor(QPalette::Window, Qt::white);
    tile->setPalette(white);

    auto* title = new QPushButton(caption, tile);
    title->setObjectName(button);
    title->setFlat(true);
    title->setFont(arial(16, true));
    title->setGeometry(1, 1, 168, 40);
    title->setCursor(Qt::PointingHandCursor);

    auto* picture = new ClickLabel(tile, image);
    picture->setAlignment(Qt::AlignCenter);
    picture->setGeometry(1, 43, 168, 76);
    picture->setPixmap(tilePicture(colour, QSize(70, 70)));
    picture->setCursor(Qt::PointingHandCursor);

    // The border, the caption and the picture all open the one link.
    connectGuarded(tile, &ClickLabel::clicked, this, [this, handler] { (this->*handler)(); });
    connectGuarded(title, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    connectGuarded(picture, &ClickLabel::clicked, this, [this, handler] { (this->*handler)(); });
}

// The row is read on each click, so a link changed in the settings takes effect without reopening
// this window. A row that cannot be read is an error; a field that aboutLink rejects is only
// information, shown with aboutLink's own message; a link the desktop fails to open is a warning
// that quotes the URL.
void TFormHakkinda::openLink(QString QuickSalePageSettings::*field)
{
    QString error;
    const std::optional<QuickSalePageSettings> settings = SettingsRowStore(Database::connection()).pageSettings(&error);
    if (!settings) {
        prompt().error(error, this);
        return;
    }
    // The member pointer picks the one field that the clicked tile's handler named.
    const std::optional<QUrl> url = aboutLink((*settings).*field, &error);
    if (!url) {
        prompt().information(error, this);
        return;
    }
    if (!QDesktopServices::openUrl(*url))
        prompt().warning(QStringLiteral("Bağlantı açılamadı:\n%1").arg(quotedPiece(url->toString())), this);
}

void TFormHakkinda::Image1Click()
{
    // The three tile handlers differ only in the settings field they name.
    openLink(&QuickSalePageSettings::ANYDESK_KONUM);
}

void TFormHakkinda::Image2Click()
{
    openLink(&QuickSalePageSettings::WHATSAPP_ILETISIM);
}

void TFormHakkinda::Image3Click()
{
    openLink(&QuickSalePageSettings::GOOGLE_DEGERLENDIR);
}

void TFormHakkinda::OKButtonClick()
{
    close();
}

} // namespace karven
