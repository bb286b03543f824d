#pragma once

#include <QPixmap>
#include <QSize>

namespace karven {

// The main window's own pictures, drawn in code: the tile pictures (by their index in the tile picture list,
// kOwnTilePicture for the KARVEN tile), the side picture, the banner's close picture and the colour menu's.
QPixmap homeTilePicture(int pictureIndex, int side = 52);
QPixmap sidePicture(QSize size);
QPixmap bannerClosePicture(QSize size);
QPixmap colourMenuPicture(int side = 64);

} // namespace karven
