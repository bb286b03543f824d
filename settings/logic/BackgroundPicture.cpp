#include "settings/logic/BackgroundPicture.h"

#include "platform/PictureFile.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>

namespace karven::background {

namespace {

const QString ResimYolu = QStringLiteral("ResimYolu");
const QString Done = QStringLiteral("İşleminiz başarıyla Gerçekleşmiştir.");

} // namespace

QString storedPath()
{
    return SettingsStore().value(ResimYolu);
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
    result.picture = readPictureFile(path);
    if (result.picture.isNull()) {
        result.message = QStringLiteral("HATA! Geçerli olmayan Resim.");
        return result;
    }
    QString error;
    if (!SettingsStore().setValue(ResimYolu, QFileInfo(path).absoluteFilePath(), &error)) {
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
    result.ok = SettingsStore().remove(ResimYolu, &error);
    result.message = result.ok ? Done : error;
    return result;
}

} // namespace karven::background
