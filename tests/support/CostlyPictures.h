#pragma once

#include <QString>

namespace karven::test {

// Picture files whose decoding costs far more than their size tells, as a shop could be handed them. Each writes the
// file at path and gives whether it could.

// A progressive JPEG of side × side pixels whose scans (thousands of them) carry no data: a decoder goes over every
// block of the picture for each scan.
bool writeEmptyScansJpeg(const QString& path, int side, int scans);
// Scans enough that a 2 048 × 2 048 one costs its decoder about 24 s of processor time: twice its allowance in a
// sanitized build, which allows four times as much, and far past it in the program.
inline constexpr int EmptyScans = 90000;
// A GIF whose frame is 1 × 1 but whose compressed data goes on for about dataBytes, each code naming the longest
// string the decoder's table holds.
bool writeRunOnGif(const QString& path, int dataBytes);
// A plain PGM of 1 × 1 with blanks bytes of blanks before its one sample.
bool writePaddedPgm(const QString& path, qint64 blanks);

// A receipt template (.sablon text) of 58 mm whose report title prints the picture file titlePicture (when not empty)
// and whose cart band prints linePicture (when not empty; "p[Line#].png" names a file per line) under each line.
QString pictureReceiptTemplate(const QString& titlePicture, const QString& linePicture);

} // namespace karven::test
