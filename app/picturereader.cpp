// karven-picture [--slower <n>] <file> <width> <height>: decodes a template's picture file and writes it, scaled into a
// box of width × height printer dots, to its standard output in the form report/ReportPictureDecoder.h describes.
//
// The program starts this for every picture file of a template instead of decoding it itself: a picture's decoder
// can work for seconds and take gigabytes on a file of a few hundred kilobytes. Here it runs within a memory limit
// and a processor time that follows the picture's pixels, and costs this process alone.
#include "ParentCheck.h"
#include "report/ReportPictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace karven;

constexpr int UsageExit = 2;
constexpr int OrphanExit = 4;

#if defined(__SANITIZE_ADDRESS__)
#define KARVEN_PICTURE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARVEN_PICTURE_ASAN 1
#endif
#endif

#ifdef KARVEN_PICTURE_ASAN
// Sanitized code runs a few times slower; the limits are the same work.
constexpr int Slower = 4;
#else
constexpr int Slower = 1;
// The largest picture within the limits takes about 300 MB here.
constexpr rlim_t MemoryLimit = rlim_t(1) << 30;
#endif

timer_t processorTimer;
// How many times slower than it is the machine is taken to be (ReportPictureDecoder.h).
int slower = 1;

void outOfTime(int)
{
    _exit(reportPictureTimeExit);
}

// Ends this process once it has used ms more of processor time than it has now.
void allowProcessorTime(qint64 ms)
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    const qint64 end = qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000 + ms * Slower / slower;
    itimerspec when{};
    when.it_value.tv_sec = time_t(end / 1000);
    when.it_value.tv_nsec = long(end % 1000) * 1000000;
    timer_settime(processorTimer, TIMER_ABSTIME, &when, nullptr);
}

void setLimits()
{
#ifndef KARVEN_PICTURE_ASAN
    const rlimit memory{MemoryLimit, MemoryLimit};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    // A last stop for a process that cannot take the timer's signal, past the largest picture's time.
    const rlim_t seconds =
        rlim_t(reportPictureTimeMs(reportPictureMostPixels, reportPictureLargestFile) * Slower / 1000 + 10);
    const rlimit processor{seconds, seconds + 5};
    setrlimit(RLIMIT_CPU, &processor);
    std::signal(SIGXCPU, outOfTime);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGXCPU;
    timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &processorTimer);
    allowProcessorTime(reportPictureStartMs);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // It works beside the till: the cashier's keys come first.
    setpriority(PRIO_PROCESS, 0, 10);
}

bool orphaned()
{
    return orphanedFrom(reportPictureParentVariable);
}

// A positive decimal up to 100 000.
int dotsOf(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value <= 100000 ? int(value) : -1;
}

// A regular file's content, without waiting on a FIFO's writer or a device; empty when there is none to read.
QByteArray fileContent(const char* path)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    QByteArray content;
    struct stat info
    {
    };
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= reportPictureLargestFile) {
        content.resize(qsizetype(info.st_size));
        qsizetype at = 0;
        while (at < content.size()) {
            const ssize_t got = read(fd, content.data() + at, std::size_t(content.size() - at));
            if (got <= 0)
                break;
            at += got;
        }
        content.truncate(at);
    }
    close(fd);
    return content;
}

int finished()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int answer(const char* line)
{
    std::printf("%s\n", line);
    return finished();
}

int decode(const char* path, QSize box)
{
    std::printf("KARVEN-PICTURE 1\n");
    QByteArray content = fileContent(path);
    if (content.isEmpty())
        return answer("none");
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The memory limit above bounds what decoding takes; Qt's own smaller one would print a large picture as nothing.
    QImageReader::setAllocationLimit(0);
    QSize source = reader.size();
    const auto tooLarge = [](QSize size) { return qint64(size.width()) * size.height() > reportPictureMostPixels; };
    if (source.isValid()) {
        std::printf("size %d %d\n", source.width(), source.height());
        std::fflush(stdout);
        if (tooLarge(source))
            return answer("large");
        allowProcessorTime(reportPictureTimeMs(qint64(source.width()) * source.height(), content.size()));
    }
    QImage image = reader.read();
    if (image.isNull())
        return answer("none");
    if (!source.isValid()) {
        source = image.size();
        std::printf("size %d %d\n", source.width(), source.height());
        if (tooLarge(source))
            return answer("large");
    }
    const QSize printed = reportPicturePrintedSize(image.size(), box);
    // A picture with alpha is scaled premultiplied: taken so in place, the scaling makes no copy of the whole picture
    // for it.
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (printed != image.size())
        image = image.scaled(printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool opaque = !image.hasAlphaChannel();
    image = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return answer("none");
    std::printf("picture %d %d %d\n", image.width(), image.height(), opaque ? 1 : 0);
    const std::size_t row = std::size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        if (std::fwrite(image.constScanLine(y), 1, row, stdout) != row)
            return 1;
    }
    return finished();
}

} // namespace

#ifdef KARVEN_PICTURE_ASAN
extern "C" const char* __asan_default_options()
{
    return "soft_rss_limit_mb=1536:allocator_may_return_null=1";
}
#endif

int main(int argc, char** argv)
{
    setLimits();
    if (orphaned())
        return OrphanExit;
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    int first = 1;
    if (argc == 6 && std::strcmp(argv[1], "--slower") == 0) {
        slower = dotsOf(argv[2]);
        first = 3;
        if (slower > 0)
            allowProcessorTime(reportPictureStartMs);
    }
    const int width = argc == first + 3 && slower > 0 ? dotsOf(argv[first + 1]) : -1;
    const int height = argc == first + 3 && slower > 0 ? dotsOf(argv[first + 2]) : -1;
    if (width < 0 || height < 0) {
        std::fprintf(stderr, "Kullanım: karven-picture [--slower <n>] <dosya> <genişlik> <yükseklik>\n");
        return UsageExit;
    }
    // Leaves as soon as the answer is out: the program waits for nothing else.
    _exit(decode(argv[first], QSize(width, height)));
}
