/*
 * Builds the widgets shared by the account windows, giving each one an object name and a fixed
 * geometry. The background and logo pictures are painted in code into pixmaps, so no image files
 * are involved.
 */
#include "users/UnitSifreWidgets.h"

#include "platform/ScreenScaling.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace karven {

QFont arialFont(int points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // The size is set in pixels, converted by fontPointsToPixels, rather than as a point size.
    font.setPixelSize(fontPointsToPixels(points));
    font.setBold(bold);
    return font;
}

QLabel* accountLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text means the label's text is never read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* accountLineEdit(QWidget* parent, const QString& name, const QRect& geometry, bool password)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QPushButton* accountButton(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

QLabel* accountWindowPicture(QWidget* parent, const QString& name, const QRect& geometry, AccountPicture picture)
{
    // A new pixmap's contents are undefined, but both branches fill the whole rectangle.
    QPixmap pixmap(geometry.size());
    QPainter painter(&pixmap);
    if (picture == AccountPicture::Background) {
        // The gradient runs vertically across the picture's height, for example 0 to 351 for the
        // sign-in background.
        QLinearGradient gradient(0, 0, 0, geometry.height());
        gradient.setColorAt(0, QColor(236, 242, 250));
        gradient.setColorAt(1, QColor(197, 214, 236));
        painter.fillRect(pixmap.rect(), gradient);
    } else {
        painter.fillRect(pixmap.rect(), QColor(33, 111, 197)); // the design colour of the tiles
        painter.setPen(Qt::white);
        painter.setFont(arialFont(14, true));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("KARVEN"));
    }
    // Painting must end before the pixmap is copied into the label.
    painter.end();

    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setPixmap(pixmap);
    label->setScaledContents(true);
    // Lowering sends the picture to the bottom of its parent's stack, so the other widgets draw
    // over it.
    label->lower();
    return label;
}

} // namespace karven
