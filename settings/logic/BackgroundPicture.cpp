/*
 * Keeps the main window's background picture as a path in the ResimYolu setting. choose refuses
 * shop database files, reads the picture and only then stores its absolute path, and remove drops
 * the setting. Both return the outcome, the picture to show and the message for the user.
 */
#include "settings/logic/BackgroundPicture.h"

#include "platform/PictureFile.h"
#include "platform/Settings.h"
#include "platform/ShopDatabaseFiles.h"

#include <QFileInfo>

namespace karven::background {

namespace {

const QString Done = QStringLiteral("İşleminiz başarıyla Gerçekleşmiştir.");

} // namespace

QString storedPath()
{
    return settings::ResimYolu.value();
}

QString dialogFilter()
{
    return QStringLiteral("All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
                          "Bitmaps (*.bmp)");
}

QString questionTitle()
{
    return QStringLiteral("RESIM");
}

QString questionText()
{
    return QStringLiteral("Yeni Resim eklemek için *EVET*\r\nResmi Kaldırmak için *HAYIR* a tıklayın. ?");
}

Result choose(const QString& path)
{
    Result result;
    // When refuseShopDatabaseFile returns false, the result comes back at once with its message, a
    // null picture and ok false.
    if (!refuseShopDatabaseFile(path, &result.message))
        return result;
    result.picture = readPictureFile(path, pictureFormatOfExtension(path));
    if (result.picture.isNull()) {
        result.message = QStringLiteral("HATA! Geçerli olmayan Resim.");
        return result;
    }
    QString error;
    // If storing fails, the picture that was read is dropped, so the main window does not show
    // something that would be gone at the next start.
    if (!settings::ResimYolu.set(QFileInfo(path).absoluteFilePath(), &error)) {
        result.picture = QImage();
        result.message = error;
        return result;
    }
    result.ok = true;
    result.message = Done;
    return result;
}

Result remove()
{
    Result result;
    QString error;
    result.ok = settings::ResimYolu.remove(&error);
    // On success the message is Done; on failure it is the setting's own error text.
    result.message = result.ok ? Done : error;
    return result;
}

} // namespace karven::background
