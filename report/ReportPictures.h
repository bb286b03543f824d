#pragma once

#include "report/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace karven {

class ReportData;

// Decoded pictures kept between layouts, at most this many bytes of them; the least recently used go first.
inline constexpr qint64 reportPictureCacheBytes = 64 * 1024 * 1024;

// A picture as a layout prints it.
struct ReportPicture
{
    QImage image;      // scaled to its box at the printer's resolution; null when there is nothing to print
    QString refusal;   // why it cannot be printed, in Turkish, naming the picture; empty when it can
    qint64 pixels = 0; // the file's own pixels, as decoding it took them (0 when it is no picture)
    bool ready = true; // false: not decoded yet (nothing prints, nothing is refused)
};

// A picture file a layout asked for at the size of its box (printer dots), that was not decoded yet.
struct ReportPictureWanted
{
    QString path;
    QSize dots;

    bool operator==(const ReportPictureWanted&) const = default;
};

// Whether path names a picture file to decode: a regular file that is not the shop's database, or a picture built
// into the program. Nothing else is charged or printed.
bool reportPictureFileExists(const QString& path);

// The picture file at path (absolute) for a box of dots (reportPictureDots), as it was decoded before: a layout never
// waits for a decoder. Pictures are found by the file's content and the size they print at. One not decoded yet is
// not ready: it is handed to the pictures' own thread (or to the ReportPicturesMissed of this thread) and prints once
// decoded. name is how a refusal names it. A file that is no picture prints as nothing; one too large, or one the
// decoder failed on twice (it crashed, it ran out of its processor time, it answered nonsense), is refused. So is one
// of more than pixelsLeft pixels (what the layout's other pictures leave of theirs, see ReportMeter.h).
ReportPicture reportPicture(const QString& path, const QString& name, QSize dots, qint64 pixelsLeft);
// Why the picture named name is not printed when the layout's pictures have spent their own allowance of work.
QString reportPicturesOverAllowance(const QString& name);

// What keeping a decoded picture costs a layout, beyond reportPictureWork (report/ReportMeter.h).
qint64 reportPicturePixelsWork(const QImage& image);

// While one lives, the pictures that layouts on this thread find not ready are listed here instead of being handed
// to the pictures' own thread: a check that decodes them (decodeReportPictures, queueReportPictures) and lays the
// template out again.
class ReportPicturesMissed
{
public:
    ReportPicturesMissed();
    ~ReportPicturesMissed();
    ReportPicturesMissed(const ReportPicturesMissed&) = delete;
    ReportPicturesMissed& operator=(const ReportPicturesMissed&) = delete;

    const QList<ReportPictureWanted>& wanted() const { return m_wanted; }
    void add(const ReportPictureWanted& wanted);

private:
    QList<ReportPictureWanted> m_wanted;
    ReportPicturesMissed* m_outer = nullptr;
};

// Decodes the pictures in the calling thread, which is never the window's: it waits for each decoder. keepGoing, when
// given, is asked between pictures. Empty, or a Turkish text when a picture could not be decoded for a cause that
// says nothing of its file (the decoder could not start, or was killed or stopped from outside): such a picture is
// not kept and is decoded again when next asked for.
QString decodeReportPictures(const QList<ReportPictureWanted>& pictures, const std::function<bool()>& keepGoing = {});

// How a check has the pictures it found not ready decoded before it lays the template out again: false and a Turkish
// problem when they could not be (the window's waits with a progress, report/ui/ReportPicturesWait.h). A check given
// none decodes them in the calling thread, which is then not the window's.
using ReportPicturesPrepare = std::function<bool(const QList<ReportPictureWanted>& pictures, QString* problem)>;

// Makes the pictures ready by prepare, or decodes them in the calling thread when given none: false and a Turkish
// problem when they could not be.
bool readyReportPictures(const QList<ReportPictureWanted>& pictures, QString* problem,
                         const ReportPicturesPrepare& prepare);

// Pictures handed to the pictures' own thread, as queueReportPictures tells how far it is.
struct ReportPicturesQueued
{
    std::atomic<qsizetype> left{0};
    QString problem; // as decodeReportPictures tells it; read once left is 0
};
// Hands the pictures to the pictures' own thread; left falls to 0 once each was decoded (or found kept).
std::shared_ptr<ReportPicturesQueued> queueReportPictures(const QList<ReportPictureWanted>& pictures);

// Lays the template out over each data in the calling thread (never the window's) and decodes the pictures it prints.
void prepareReportPictures(const ReportTemplate& report, const QList<ReportData>& samples);
// The same on the pictures' own thread: the program's start warms the receipt's pictures so.
void prepareReportPicturesBeside(const ReportTemplate& report, const QList<ReportData>& samples);

// Pictures handed to the pictures' own thread and not yet decoded (or laid out, for prepareReportPicturesBeside).
qsizetype reportPicturesPending();
// Tests: waits until reportPicturesPending() is 0, at most timeoutMs; whether it is.
bool waitForReportPicturesForTests(int timeoutMs = 60000);

// How the decoder is started: the program and the arguments before the file and the box, and the wall time it may
// take (0: no clock of its own; it is given up when its processor time stands still, see ReportPictures.cpp).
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
// Forgets every decoded picture kept, as a new start of the program would.
void clearReportPictureCache();

} // namespace karven
