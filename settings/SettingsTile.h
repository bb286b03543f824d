#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QWidget;

namespace karven {

class HomeTileButton;

// A tile of the settings windows: a panel of its colour, filled by a flat speed button with a bold white
// caption ("\r\n" breaks the line). Returns the button; its parent is the panel.
HomeTileButton* addSettingsTile(QWidget* parent, const QString& panelName, const QString& buttonName,
                                const QString& caption, const QColor& colour, const QRect& rect, int fontPixels);

// The colours of the settings tiles.
QColor settingsTileBlue(); // "$00C56F21"
QColor settingsColour(const char* colourText);

} // namespace karven
