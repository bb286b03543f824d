/*
 * Builds settings tiles and resolves their colours. addSettingsTile puts a panel filled with the
 * given colour on parent and a tile button over the whole panel. settingsColour turns colour text
 * into a QColor.
 */
#include "settings/SettingsTile.h"

#include "platform/ColourText.h"
#include "platform/ui/HomeTileButton.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace karven {

HomeTileButton* addSettingsTile(QWidget* parent, const QString& panelName, const QString& buttonName,
                                const QString& caption, const QColor& colour, const QRect& rect, int fontPixels)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(panelName);
    panel->setGeometry(rect);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);

    auto* button = new HomeTileButton(panel);
    button->setObjectName(buttonName);
    button->setText(caption);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(fontPixels);
    button->setFont(font);
    // The button's geometry is relative to the panel, so it starts at the origin and takes the
    // panel's size.
    button->setGeometry(QRect(QPoint(0, 0), rect.size()));
    return button;
}

QColor settingsColour(const char* colourText)
{
    // Text that readColourText cannot read gives ColourDefault instead of an invalid colour.
    return toQColor(readColourText(QString::fromLatin1(colourText)).value_or(ColourDefault));
}

QColor settingsTileBlue()
{
    return settingsColour("$00C56F21");
}

} // namespace karven
