#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace karven {

// Decoded pictures kept between layouts, at most this many bytes of them; the least recently used go first.
inline constexpr qint64 reportPictureCacheBytes = 64 * 1024 * 1024;

// A picture as a layout prints it.
struct ReportPicture
{
    QImage image;      // scaled to its box at the printer's resolution; null when there is nothing to print
    QString refusal;   // why it cannot be printed, in Turkish, naming the picture; empty when it can
    qint64 pixels = 0; // the file's own pixels, as decoding it took them (0 when it is no picture)
};

// Whether path names a picture file to decode: a regular file that is not the shop's database, or a picture built
// into the program. Nothing else is charged or printed.
bool reportPictureFileExists(const QString& path);

// The picture file at path (absolute) for a box of dots (reportPictureDots), decoded by karven-picture within its
// limits the first time and kept until the file changes. name is how the refusal names it. A file that is no picture
// prints as nothing; one too large, that takes too long or that the decoder fails on is refused. So is one of more
// than pixelsLeft pixels (what the layout's other pictures leave of theirs, see ReportMeter.h): its decoder is
// stopped as soon as it tells the size, and nothing is kept of it.
ReportPicture reportPicture(const QString& path, const QString& name, QSize dots, qint64 pixelsLeft);
// Why the picture named name is not printed when the layout's pictures have spent their own allowance of work.
QString reportPicturesOverAllowance(const QString& name);

// What keeping a decoded picture costs a layout, beyond reportPictureWork (report/ReportMeter.h).
qint64 reportPicturePixelsWork(const QImage& image);

// How the decoder is started: the program and the arguments before the file and the box, and the wall time it may
// take (0: as the picture's size allows, see ReportPictureDecoder.h).
struct ReportPictureDecoderLaunch
{
    QString program;
    QStringList arguments;
    int timeLimitMs = 0;
};
// karven-picture beside the running program, unless a test put a stand-in in its place.
ReportPictureDecoderLaunch reportPictureDecoderLaunch();
void setReportPictureDecoderLaunch(std::optional<ReportPictureDecoderLaunch> launch);

// Decoders started in this process, for tests that see a picture decoded once.
qint64 reportPictureDecoderStarts();
// Forgets every decoded picture kept.
void clearReportPictureCache();

} // namespace karven
