/*
 * Reads picture files into images, either directly or on a low-priority thread. readPictureFile
 * takes a built-in resource from memory, or a file's bytes through readPictureBytes, and decodes
 * them from a buffer. Size and modification time let a worker skip an unchanged file.
 * PictureLoader queues each request to its worker and counts it pending until the worker's loaded
 * signal returns to the loader's thread.
 */
#include "platform/PictureFile.h"

#include "platform/FileWriter.h"
#include "platform/ShopDatabaseFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <sys/stat.h>

namespace karven {

namespace {

// No picture of a shop's buttons or background comes near this; a larger file is not read into memory.
constexpr qint64 kLargestPicture = 64 * 1024 * 1024;

// Modification time to the millisecond in UTC: 10 s and 2 500 000 ns become 10 002 ms.
PictureStamp stampOf(const struct stat& info)
{
    PictureStamp stamp;
    stamp.size = info.st_size;
    stamp.modified =
        QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000, Qt::UTC);
    return stamp;
}

// The content of a regular file, opened without waiting on a FIFO's writer or a device.
bool readPictureBytes(const QString& path, QByteArray* content, PictureStamp* stamp)
{
    if (isShopDatabaseFile(path))
        return false;
    RegularFileRead read = readRegularFile(path, kLargestPicture);
    if (read.status != RegularFileRead::Status::Read)
        return false;
    *content = std::move(read.bytes);
    stamp->size = read.reportedSize;
    stamp->modified = QDateTime::fromMSecsSinceEpoch(read.modifiedMs, Qt::UTC);
    return true;
}

// Lives on PictureLoader's m_thread, so every load runs there, one after another, in the order
// queued.
class PictureWorker : public QObject
{
    Q_OBJECT
public:
    void load(const QString& path, const QByteArray& format, const PictureStamp& known)
    {
        const PictureStamp now = pictureStamp(path);
        // A known stamp of size -1 never matches, so a default known always forces a read.
        if (known.size >= 0 && now == known) {
            emit loaded(path, QImage(), now, true);
            return;
        }
        PictureStamp read;
        const QImage picture = readPictureFile(path, format, &read);
        emit loaded(path, picture, read, false);
    }

signals:
    void loaded(const QString& path, const QImage& picture, const karven::PictureStamp& stamp, bool unchanged);
};

} // namespace

QByteArray pictureFormatOfExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "jpeg";
    if (suffix == u"png" || suffix == u"bmp" || suffix == u"ico")
        return suffix.toLatin1();
    return {};
}

PictureStamp pictureStamp(const QString& path)
{
    struct stat info;
    // stat follows a symbolic link; a failure or anything but a regular file gives the default
    // stamp.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return stampOf(info);
}

QImage readPictureFile(const QString& path, const QByteArray& format, PictureStamp* stamp,
                       const std::function<bool(QSize)>& decodeIf)
{
    QByteArray content;
    PictureStamp read;
    if (path.startsWith(u':')) {
        // A picture built into the program: in memory, nothing to wait for.
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly))
            return {};
        content = resource.readAll();
        read.size = content.size();
    } else if (path.isEmpty() || !readPictureBytes(path, &content, &read)) {
        return {};
    }
    // stamp is written only once bytes were had; on any earlier failure it stays as the caller
    // left it.
    if (stamp)
        *stamp = read;
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With a format given, only that format's handler decodes, whatever the content looks like.
    if (!format.isEmpty()) {
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
    }
    // reader.size() tells the size without decoding the pixels, so a refused size costs no
    // decoding.
    if (decodeIf && !decodeIf(reader.size()))
        return {};
    return reader.read();
}

PictureLoader::PictureLoader(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<PictureStamp>();
    // The thread has no parent: the destructor deletes it, or leaves it to delete itself.
    m_thread = new QThread;
    auto* worker = new PictureWorker;
    worker->moveToThread(m_thread);
    m_worker = worker;
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    // With this as context the lambda runs in the loader's thread, where m_pending is counted down
    // before loaded is passed on.
    connect(worker, &PictureWorker::loaded, this,
            [this](const QString& path, const QImage& picture, const PictureStamp& stamp, bool unchanged) {
                --m_pending;
                emit loaded(path, picture, stamp, unchanged);
            });
    m_thread->start(QThread::LowPriority);
}

PictureLoader::~PictureLoader()
{
    m_thread->quit();
    // Reads of files at hand take milliseconds; one that does not end in a second is stuck on its disk.
    if (m_thread->wait(1000)) {
        delete m_thread;
        return;
    }
    // Left running, the thread deletes itself once its stuck read ends and its loop finishes.
    QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
}

void PictureLoader::load(const QString& path, const QByteArray& format, const PictureStamp& known)
{
    ++m_pending;
    auto* worker = static_cast<PictureWorker*>(m_worker);
    // Captured by value and queued to the worker's single thread, which takes requests in turn, so
    // loaded comes in the order asked.
    QMetaObject::invokeMethod(worker, [worker, path, format, known] { worker->load(path, format, known); });
}

} // namespace karven

#include "PictureFile.moc"
