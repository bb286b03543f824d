#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

class QThread;

namespace karven {

// The reader format of a file name's extension ("jpeg" for .jpg and .JPEG; png, bmp, ico), empty for a kind
// the program does not take by its extension.
QByteArray pictureFormatOfExtension(const QString& path);

// A picture file as far as deciding whether to read it again: its size and modification time.
struct PictureStamp
{
    QDateTime modified;
    qint64 size = -1;

    bool operator==(const PictureStamp&) const = default;
};

// Reads a picture named by a setting or a record. Only a regular file is opened (a FIFO or a device there
// would block the reader for good); format names the kind, or an empty format lets the content decide.
// A null image when there is no readable picture; *stamp, when given, tells the file read. decodeIf, when given, is
// asked with the picture's size (invalid where the format does not tell it) before the pixels are decoded; false
// leaves them undecoded and gives a null image.
QImage readPictureFile(const QString& path, const QByteArray& format, PictureStamp* stamp = nullptr,
                       const std::function<bool(QSize)>& decodeIf = {});
// The file's stamp without reading it; an invalid stamp (size -1) when it is not a regular file.
PictureStamp pictureStamp(const QString& path);

// Reads pictures on a thread of its own, so that a file on a stalled disk or share cannot hold up the
// program; loaded() follows in this object's thread, in the order asked.
class PictureLoader : public QObject
{
    Q_OBJECT
public:
    explicit PictureLoader(QObject* parent = nullptr);
    // A read that never ends (a stalled share) is left to its thread; everything else is waited for.
    ~PictureLoader() override;

    // Reads path (see readPictureFile). A file whose stamp is still known is not read again: loaded() then
    // reports it unchanged, with a null picture.
    void load(const QString& path, const QByteArray& format, const PictureStamp& known = {});
    // Asked and not yet reported.
    int pending() const { return m_pending; }

signals:
    void loaded(const QString& path, const QImage& picture, const karven::PictureStamp& stamp, bool unchanged);

private:
    QThread* m_thread = nullptr;
    QObject* m_worker = nullptr;
    int m_pending = 0;
};

} // namespace karven

Q_DECLARE_METATYPE(karven::PictureStamp)
