// Template pictures: decoded once by karven-picture at the size they print, and kept between layouts.
#include "report/ReportPictures.h"

#include "report/ReportMeter.h"
#include "report/ReportPictureDecoder.h"

#include "platform/PictureFile.h"
#include "platform/QuotedText.h"
#include "platform/ShopDatabaseFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <cstring>
#include <limits>

namespace karven {

namespace {

constexpr int PollMs = 50;
// The shell's codes for a program that could not be run (a library missing) or not found.
constexpr int CannotRunExit = 126;
constexpr int NotFoundExit = 127;
// Kept pictures at most, whatever their bytes (refusals take none).
constexpr qsizetype MostKept = 1024;

// Why a picture does not print.
enum class Failure {
    None,     // it prints (or, with a null image, it is no picture: nothing prints)
    TooLarge, // more pixels than reportPictureMostPixels
    TooSlow,  // its decoder ran out of time
    Damaged,  // its decoder failed or answered nonsense
    NoReader, // the decoder could not be started: not kept, the next layout tries again
    OverLeft, // more pixels than the layout's other pictures leave: not kept, stopped once its size is known
};

struct Decoded
{
    QImage image;
    Failure failure = Failure::None;
    QSize source;
};

std::atomic<qint64> decoderStarts{0};

std::optional<ReportPictureDecoderLaunch>& launchOverride()
{
    static std::optional<ReportPictureDecoderLaunch> launch;
    return launch;
}

// The decoder ends itself when its processor time is spent; the wall time is for a decoder that waits (a stalled
// share), with room for a busy machine or a sanitized build, which run it several times slower.
int wallLimitMs(qint64 pixels)
{
    return int(std::min<qint64>(10 * reportPictureTimeMs(pixels) + 2000, std::numeric_limits<int>::max()));
}

// The decoder's output taken in pieces as it comes; anything but the form of ReportPictureDecoder.h is Damaged.
class DecoderOutput
{
public:
    enum class State { Reading, Done, Damaged };

    explicit DecoderOutput(QSize box) : m_box(box) {}

    State add(QByteArrayView piece)
    {
        while (m_state == State::Reading && !piece.isEmpty()) {
            if (m_expect == Expect::Pixels) {
                const qsizetype take = std::min<qsizetype>(piece.size(), m_image.sizeInBytes() - m_filled);
                memcpy(m_image.bits() + m_filled, piece.data(), std::size_t(take));
                m_filled += take;
                piece = piece.sliced(take);
                if (m_filled == m_image.sizeInBytes()) {
                    m_expect = Expect::Nothing;
                    m_state = State::Done;
                }
                continue;
            }
            const qsizetype end = piece.indexOf('\n');
            const qsizetype take = end < 0 ? piece.size() : end + 1;
            if (m_line.size() + take > 64)
                return m_state = State::Damaged;
            m_line.append(piece.first(take));
            piece = piece.sliced(take);
            if (end >= 0) {
                m_line.chop(1);
                line(m_line);
                m_line.clear();
            }
        }
        if (m_state == State::Done && !piece.isEmpty())
            m_state = State::Damaged;
        return m_state;
    }

    State state() const { return m_state; }
    // The file's picture size, once the decoder told it.
    QSize source() const { return m_source; }
    Decoded decoded() const
    {
        Decoded result;
        result.source = m_source;
        if (m_large)
            result.failure = Failure::TooLarge;
        else if (m_expect == Expect::Nothing && !m_none)
            result.image = m_image;
        return result;
    }

private:
    enum class Expect { Magic, SizeOrAnswer, Answer, Pixels, Nothing };

    static std::optional<int> number(QByteArrayView text)
    {
        if (text.isEmpty() || text.size() > 6 || (text.size() > 1 && text.front() == '0'))
            return std::nullopt;
        int value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    }

    // "<word> <a> <b>[ <c>]": the numbers after the word.
    static QList<int> numbers(QByteArrayView text, QByteArrayView word, int count)
    {
        QList<int> result;
        if (!text.startsWith(word) || text.size() == word.size() || text.at(word.size()) != ' ')
            return result;
        const QList<QByteArray> fields = text.sliced(word.size() + 1).toByteArray().split(' ');
        if (fields.size() != count)
            return result;
        for (const QByteArray& field : fields) {
            const std::optional<int> value = number(field);
            if (!value)
                return {};
            result.append(*value);
        }
        return result;
    }

    void line(QByteArrayView text)
    {
        m_state = State::Damaged;
        switch (m_expect) {
        case Expect::Magic:
            if (text != "KARVEN-PICTURE 1")
                return;
            m_expect = Expect::SizeOrAnswer;
            break;
        case Expect::SizeOrAnswer:
            if (text.startsWith("size")) {
                const QList<int> size = numbers(text, "size", 2);
                if (size.isEmpty())
                    return;
                m_source = QSize(size.at(0), size.at(1));
                m_expect = Expect::Answer;
                break;
            }
            [[fallthrough]];
        case Expect::Answer:
            if (text == "none" || text == "large") {
                if (text == "large" && qint64(m_source.width()) * m_source.height() <= reportPictureMostPixels)
                    return;
                m_none = text == "none";
                m_large = text == "large";
                m_expect = Expect::Nothing;
                m_state = State::Done;
                return;
            }
            if (!picture(text))
                return;
            break;
        default:
            return;
        }
        m_state = State::Reading;
    }

    // "picture <width> <height> <opaque>": the size the picture prints at for this box, and room for its pixels.
    bool picture(QByteArrayView text)
    {
        const QList<int> fields = numbers(text, "picture", 3);
        if (fields.isEmpty() || m_source.isEmpty() || fields.at(2) > 1)
            return false;
        const QSize size(fields.at(0), fields.at(1));
        if (qint64(m_source.width()) * m_source.height() > reportPictureMostPixels ||
            size != reportPicturePrintedSize(m_source, m_box))
            return false;
        m_image = QImage(size, fields.at(2) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull() || m_image.bytesPerLine() != qsizetype(size.width()) * 4)
            return false;
        m_expect = Expect::Pixels;
        return true;
    }

    QSize m_box;
    State m_state = State::Reading;
    Expect m_expect = Expect::Magic;
    QByteArray m_line;
    QSize m_source;
    QImage m_image;
    qsizetype m_filled = 0;
    bool m_none = false;
    bool m_large = false;
};

void endDecoder(QProcess& decoder, const QString& path, const char* why)
{
    if (decoder.state() == QProcess::NotRunning)
        return;
    decoder.kill();
    decoder.waitForFinished(-1);
    if (why)
        qWarning("Resim okuyucusu %s: program okuyucuyu durdurdu (%s)", qPrintable(quotedPath(path)), why);
}

Decoded decodeInProcess(const QString& path, QSize box)
{
    Decoded result;
    QImage image = readPictureFile(path, {});
    if (image.isNull())
        return result;
    result.source = image.size();
    if (qint64(image.width()) * image.height() > reportPictureMostPixels) {
        result.failure = Failure::TooLarge;
        return result;
    }
    const QSize printed = reportPicturePrintedSize(image.size(), box);
    if (printed != image.size())
        image = image.scaled(printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.image =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return result;
}

qint64 pixelsOf(QSize size)
{
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

// Whether a picture of source's size is within reportPictureMostPixels but more than pixelsLeft.
bool overLeft(QSize source, qint64 pixelsLeft)
{
    const qint64 pixels = pixelsOf(source);
    return pixels > pixelsLeft && pixels <= reportPictureMostPixels;
}

Decoded decode(const QString& path, QSize box, qint64 pixelsLeft)
{
    // A picture built into the program is the program's own: nothing to bound.
    if (path.startsWith(u':'))
        return decodeInProcess(path, box);
    const ReportPictureDecoderLaunch launch = reportPictureDecoderLaunch();
    QProcess decoder;
    decoder.setProgram(launch.program);
    decoder.setArguments(launch.arguments +
                         QStringList{path, QString::number(box.width()), QString::number(box.height())});
    decoder.setStandardInputFile(QProcess::nullDevice());
    decoder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(reportPictureParentVariable),
                       QString::number(QCoreApplication::applicationPid()));
    // A decoded photo is megabytes, page-faulted in 4 kB at a time unless the C library asks for huge pages: that is
    // most of a decoder's system time. Where the system has none, nothing changes.
    const QString tunables = environment.value(QStringLiteral("GLIBC_TUNABLES"));
    environment.insert(QStringLiteral("GLIBC_TUNABLES"),
                       (tunables.isEmpty() ? QString() : tunables + u':') + QStringLiteral("glibc.malloc.hugetlb=1"));
    decoder.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    decoderStarts.fetch_add(1, std::memory_order_relaxed);
    decoder.start(QIODevice::ReadOnly);
    Decoded result;
    if (!decoder.waitForStarted(-1)) {
        qWarning("Resim okuyucusu başlatılamadı: %s: %s", qPrintable(launch.program),
                 qPrintable(decoder.errorString()));
        result.failure = Failure::NoReader;
        return result;
    }
    DecoderOutput output(box);
    qint64 received = 0;
    const auto limitMs = [&] {
        return launch.timeLimitMs > 0
                   ? launch.timeLimitMs
                   : wallLimitMs(output.source().isValid() ? qint64(output.source().width()) * output.source().height()
                                                           : 0);
    };
    while (output.state() == DecoderOutput::State::Reading) {
        if (clock.elapsed() > limitMs()) {
            endDecoder(decoder, path, "süresi doldu");
            result.failure = Failure::TooSlow;
            return result;
        }
        const bool ended = decoder.state() == QProcess::NotRunning;
        if (!ended)
            decoder.waitForReadyRead(PollMs);
        const QByteArray piece = decoder.readAllStandardOutput();
        received += piece.size();
        output.add(piece);
        if (overLeft(output.source(), pixelsLeft)) {
            endDecoder(decoder, path, nullptr);
            result.failure = Failure::OverLeft;
            result.source = output.source();
            return result;
        }
        if (ended)
            break;
    }
    if (output.state() == DecoderOutput::State::Done) {
        // The answer is whole: how the decoder ends after it no longer matters, but nothing may follow it.
        decoder.waitForFinished(PollMs);
        const QByteArray rest = decoder.readAllStandardOutput();
        endDecoder(decoder, path, nullptr);
        if (rest.isEmpty())
            return output.decoded();
        output.add(rest);
    }
    endDecoder(decoder, path, "çıktısı geçersiz");
    const bool normalExit = decoder.exitStatus() == QProcess::NormalExit;
    if (normalExit && received == 0 && (decoder.exitCode() == CannotRunExit || decoder.exitCode() == NotFoundExit)) {
        qWarning("Resim okuyucusu %s çalıştırılamadı (çıkış %d, çıktı yok)", qPrintable(launch.program),
                 decoder.exitCode());
        result.failure = Failure::NoReader;
    } else if (normalExit && decoder.exitCode() == reportPictureTimeExit) {
        result.failure = Failure::TooSlow;
    } else {
        qWarning("Resim okuyucusu %s: %s (çıkış %d)", qPrintable(quotedPath(path)), normalExit ? "bitti" : "çöktü",
                 decoder.exitCode());
        result.failure = Failure::Damaged;
    }
    return result;
}

struct Key
{
    QString path;
    PictureStamp stamp;
    QSize box;

    bool operator==(const Key&) const = default;
    friend size_t qHash(const Key& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.path, key.stamp.size, key.stamp.modified.toMSecsSinceEpoch(), key.box.width(),
                          key.box.height());
    }
};

class Cache
{
public:
    std::optional<Decoded> find(const Key& key)
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_kept.find(key);
        if (found == m_kept.end())
            return std::nullopt;
        found->used = ++m_clock;
        return found->decoded;
    }

    void keep(const Key& key, const Decoded& decoded)
    {
        const qint64 bytes = decoded.image.sizeInBytes();
        if (bytes > reportPictureCacheBytes)
            return;
        QMutexLocker lock(&m_mutex);
        forget(key);
        m_kept.insert(key, {decoded, ++m_clock});
        m_bytes += bytes;
        while (m_bytes > reportPictureCacheBytes || m_kept.size() > MostKept) {
            auto oldest = m_kept.begin();
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
                if (it->used < oldest->used)
                    oldest = it;
            }
            m_bytes -= oldest->decoded.image.sizeInBytes();
            m_kept.erase(oldest);
        }
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_kept.clear();
        m_bytes = 0;
    }

private:
    struct Kept
    {
        Decoded decoded;
        quint64 used = 0;
    };

    void forget(const Key& key)
    {
        const auto found = m_kept.find(key);
        if (found == m_kept.end())
            return;
        m_bytes -= found->decoded.image.sizeInBytes();
        m_kept.erase(found);
    }

    QMutex m_mutex;
    QHash<Key, Kept> m_kept;
    qint64 m_bytes = 0;
    quint64 m_clock = 0;
};

Cache& cache()
{
    static Cache kept;
    return kept;
}

PictureStamp stampOf(const QString& path)
{
    if (path.startsWith(u':'))
        return {{}, QFile(path).size()};
    return pictureStamp(path);
}

QString refusalOf(const Decoded& decoded, const QString& name)
{
    const QString quoted = quotedPath(name);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    switch (decoded.failure) {
    case Failure::None:
        return QString();
    case Failure::TooLarge:
        return QStringLiteral("\"%1\" resmi çok büyük: %2 × %3 nokta (en çok %4 milyon nokta). Resmi küçültüp "
                              "yeniden kaydedin.")
            .arg(quoted, turkish.toString(decoded.source.width()), turkish.toString(decoded.source.height()),
                 turkish.toString(reportPictureMostPixels / 1'000'000));
    case Failure::TooSlow:
        return QStringLiteral("\"%1\" resmi açılamadı: çözülmesi, boyutunun gerektirdiğinden çok uzun sürdü (dosya "
                              "bozuk ya da gereğinden karmaşık). Resmi yeniden kaydedin.")
            .arg(quoted);
    case Failure::Damaged:
        return QStringLiteral("\"%1\" resmi açılamadı: dosya bozuk ya da bu sürümde okunamıyor.").arg(quoted);
    case Failure::OverLeft:
        return QStringLiteral("\"%1\" resmi basılamadı: şablonun resimleri birlikte çok büyük (hepsi en çok %2 milyon "
                              "nokta). Daha az ya da daha küçük resim kullanın.")
            .arg(quoted, turkish.toString(reportPictureMostPixels / 1'000'000));
    case Failure::NoReader:
        return QStringLiteral("\"%1\" resmi açılamadı: resim okuyucusu (%2) başlatılamadı; program eksik ya da "
                              "yanlış kurulmuş.")
            .arg(quoted, quotedPath(reportPictureDecoderLaunch().program));
    }
    return QString();
}

} // namespace

bool reportPictureFileExists(const QString& path)
{
    if (path.startsWith(u':'))
        return QFile::exists(path);
    return !path.isEmpty() && !isShopDatabaseFile(path) && pictureStamp(path).size > 0;
}

ReportPicture reportPicture(const QString& path, const QString& name, QSize dots, qint64 pixelsLeft)
{
    ReportPicture result;
    if (dots.isEmpty() || !reportPictureFileExists(path))
        return result;
    const Key key{path, stampOf(path), dots};
    std::optional<Decoded> decoded = cache().find(key);
    if (!decoded) {
        decoded = decode(path, dots, pixelsLeft);
        // A file changed while it was decoded is decoded again next time.
        if (decoded->failure != Failure::NoReader && decoded->failure != Failure::OverLeft &&
            stampOf(path) == key.stamp)
            cache().keep(key, *decoded);
    }
    // Kept from a layout whose other pictures left it room: refused here as it would be decoded now.
    if (decoded->failure == Failure::None && overLeft(decoded->source, pixelsLeft))
        decoded->failure = Failure::OverLeft;
    result.pixels = pixelsOf(decoded->source);
    result.refusal = refusalOf(*decoded, name);
    if (result.refusal.isEmpty())
        result.image = decoded->image;
    return result;
}

QString reportPicturesOverAllowance(const QString& name)
{
    return QStringLiteral(
               "\"%1\" resmi basılamadı: şablon bu veri için çok fazla resim dosyası kullanıyor (örneğin her "
               "satıra ayrı bir resim). Daha az resim kullanın.")
        .arg(quotedPath(name));
}

qint64 reportPicturePixelsWork(const QImage& image)
{
    return qint64(image.width()) * image.height() * reportPicturePixelWork;
}

ReportPictureDecoderLaunch reportPictureDecoderLaunch()
{
    if (launchOverride())
        return *launchOverride();
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/karven-picture"), {}, 0};
}

void setReportPictureDecoderLaunch(std::optional<ReportPictureDecoderLaunch> launch)
{
    launchOverride() = std::move(launch);
}

qint64 reportPictureDecoderStarts()
{
    return decoderStarts.load(std::memory_order_relaxed);
}

void clearReportPictureCache()
{
    cache().clear();
}

} // namespace karven
