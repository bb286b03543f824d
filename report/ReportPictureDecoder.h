#pragma once

// A template's picture file is decoded by karven-picture (app/picturereader.cpp), a process of its own beside the
// running one: what a picture's decoder does is not bounded by its size (a progressive JPEG of thousands of empty
// scans, a GIF whose data runs on past its frame, a plain PGM of megabytes of blanks), and there it can be stopped.
// The program starts it as
//
//   karven-picture [--slower <n>] <file> <width> <height>
//
// width and height being the box the picture prints in, in printer dots. It writes on its standard output:
//
//   KARVEN-PICTURE 1
//   size <width> <height>                 the file's picture, as soon as its header tells it
//   picture <width> <height> <opaque>     then width × height × 4 bytes: the picture scaled into the box, rows from the
//                                         top, each pixel a 32-bit word of this machine (QImage::Format_RGB32 when
//                                         opaque is 1, Format_ARGB32_Premultiplied when 0)
//
// or "none" in place of "picture" when the file is no picture the reader knows (it prints as nothing), and "large"
// when the file's picture has more than reportPictureMostPixels pixels. Nothing follows. A reader that used up its
// processor time ends with reportPictureTimeExit. --slower n takes the machine to be n times slower than it is (its
// processor time counts n times): the tests stand a busy machine in so.

#include <QSize>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace karven {

// A picture prints at the receipt printer's resolution (203 dots per inch) in every output, the PDF's too.
inline constexpr double reportPictureDotsPerMm = 203 / 25.4;
// The largest picture file read (a 5 600 × 5 600 photo as PNG is under 40 MB).
inline constexpr qint64 reportPictureLargestFile = 64 * 1024 * 1024;
// The most pixels a picture file may have: a 36-megapixel photo. A larger one is refused, saying so.
inline constexpr qint64 reportPictureMostPixels = qint64(6000) * 6000;
// The most pixels a decoded picture keeps: a whole A4 page at the printer's resolution. A larger box gets the
// picture at a lower resolution.
inline constexpr qint64 reportPictureMostPrintedPixels = qint64(2048) * 2048;
// Processor time the reader may use: a start (the libraries loaded, the file read and its header) and a share for
// each pixel of the picture. Whether a picture prints must not hang on the machine's load, so it is far above what
// well-formed pictures take on a busy one: a 36-megapixel progressive JPEG takes 0,9 s of processor time quiet and
// 1,0 s with 16 busy processes on 8 cores, against 19 s here; the ill-formed ones that run for minutes run out of it.
// Nobody waits for it: pictures are decoded beside the window.
// A small picture may be a large file (64 MB of blanks before one sample of a PGM take its decoder about 1 s): each
// byte of the file has its share too, so that such a file is decided the same on every machine.
inline constexpr int reportPictureStartMs = 1000;
inline constexpr double reportPictureNsPerPixel = 500;
inline constexpr double reportPictureNsPerFileByte = 100;
inline constexpr int reportPictureTimeExit = 3;
// The environment variable that hands the reader the program's process id (see XlsReaderProcess.h).
inline constexpr char reportPictureParentVariable[] = "KARVEN_PICTURE_PARENT";

// The processor time a picture of so many pixels, in a file of so many bytes, may take to decode and scale, in
// milliseconds.
inline qint64 reportPictureTimeMs(qint64 pixels, qint64 fileBytes)
{
    return reportPictureStartMs +
           qint64(std::ceil((double(std::max<qint64>(0, pixels)) * reportPictureNsPerPixel +
                             double(std::max<qint64>(0, fileBytes)) * reportPictureNsPerFileByte) /
                            1e6));
}

// The box of size millimetres in printer dots, at most a side that no printout reaches.
inline QSize reportPictureDots(QSizeF millimetres)
{
    const auto dots = [](double mm) {
        const double d = std::ceil(std::clamp(mm, 0.0, 10000.0) * reportPictureDotsPerMm - 1e-6);
        return std::isfinite(d) ? int(d) : 0;
    };
    return QSize(dots(millimetres.width()), dots(millimetres.height()));
}

// The size a picture of size source is kept at for a box of dots: scaled down to fit the box, its sides in
// proportion, never up (the painter enlarges it), and within reportPictureMostPrintedPixels.
inline QSize reportPicturePrintedSize(QSize source, QSize box)
{
    if (source.isEmpty() || box.isEmpty())
        return QSize();
    QSize size = source;
    if (size.width() > box.width() || size.height() > box.height())
        size = source.scaled(box, Qt::KeepAspectRatio);
    const double pixels = double(size.width()) * size.height();
    if (pixels > double(reportPictureMostPrintedPixels)) {
        const double shrink = std::sqrt(double(reportPictureMostPrintedPixels) / pixels);
        size = QSize(int(size.width() * shrink), int(size.height() * shrink));
    }
    return size.expandedTo(QSize(1, 1));
}

} // namespace karven
