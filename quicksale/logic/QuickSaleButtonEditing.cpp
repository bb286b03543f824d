#include "quicksale/logic/QuickSaleButtonEditing.h"

#include "data/ColumnValues.h"
#include "data/Database.h"
#include "data/ProductStore.h"
#include "platform/ColourText.h"
#include "platform/PictureFile.h"
#include "platform/Rounding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>

#include <filesystem>

namespace karven {

namespace {

const QString PictureFolderName = QStringLiteral("RESIMLER");
const QString FileFailure = QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.");
const QString InvalidPicture = QStringLiteral("HATA! Geçerli olmayan Resim.");
const QString RefusedKind = QStringLiteral("Resim/Fotoğraf geçerli değildir. Lütfen .PNG .JPG .JPEG .BMP uzantısına "
                                           "sahip resim/fotoğraf seçin.");

// The writer format of a chosen picture's extension; empty for a kind we do not take.
QByteArray pictureFormat(const QString& extension)
{
    const QString upper = extension.toUpper();
    if (upper == u"JPG" || upper == u"JPEG")
        return "jpeg";
    if (upper == u"BMP" || upper == u"PNG")
        return upper.toLower().toLatin1();
    return {};
}

void keepFirstSnapshot(QList<ButtonFields>* rows, const ButtonFields& row)
{
    for (const ButtonFields& known : *rows) {
        if (known.UrunNo == row.UrunNo)
            return;
    }
    rows->append(row);
}

// Moves a button picture file, replacing a file of the new name in one step; a picture from elsewhere is
// copied, so that a file outside the picture folder is never taken away.
bool placePicture(const QString& from, const QString& to, bool copy)
{
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    if (!copy) {
        std::error_code failure;
        std::filesystem::rename(from.toStdString(), to.toStdString(), failure);
        return !failure;
    }
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    return target.open(QIODevice::WriteOnly) && target.write(source.readAll()) == source.size() && target.commit();
}

// The product on the button; without one *outcome tells whether the button is empty or the read failed.
std::optional<ButtonFields> productOn(const QuickSaleButtonStore& store, int number,
                                      QuickSaleButtonEditing::Outcome* outcome, QString* error)
{
    QString readError;
    std::optional<ButtonFields> product = store.onButton(QString::number(number), &readError);
    if (!product) {
        sql::setError(error, readError);
        *outcome =
            readError.isEmpty() ? QuickSaleButtonEditing::Outcome::NoProduct : QuickSaleButtonEditing::Outcome::Failed;
    }
    return product;
}

} // namespace

QSize quickSaleThumbnailSize(int screenHeight)
{
    const double base = screenHeight * 87.99 / 100 + 45;
    return QSize(roundHalfEven(base / 4 - 1), roundHalfEven(base / 8 - 1));
}

QString quickSalePictureFile(int number, const QString& extension)
{
    return PictureFolderName + QStringLiteral("/buton%1.%2").arg(number).arg(extension);
}

QuickSaleButtonEditing::QuickSaleButtonEditing(const QSqlDatabase& db, const QString& workingFolder)
    : m_db(db), m_folder(workingFolder)
{
}

QString QuickSaleButtonEditing::resolve(const QString& stored) const
{
    return resolvePicturePath(stored, m_folder);
}

QString QuickSaleButtonEditing::pictureFolder() const
{
    return QDir::cleanPath(QDir(m_folder).filePath(PictureFolderName));
}

bool QuickSaleButtonEditing::isButtonPictureFile(const QString& resolvedPath) const
{
    static const QRegularExpression name(QStringLiteral("^buton[0-9]+\\.[A-Za-z]+$"));
    const QFileInfo info(resolvedPath);
    return QDir::cleanPath(info.absolutePath()) == pictureFolder() && name.match(info.fileName()).hasMatch();
}

bool QuickSaleButtonEditing::releasePicture(const QString& resolvedPath, qint64 exceptUrunNo,
                                            QList<ButtonFields>* changed, QString* error)
{
    QuickSaleButtonStore store(m_db);
    QString readError;
    const QList<ButtonFields> naming = store.picturesNamed(QFileInfo(resolvedPath).fileName(), &readError);
    if (!readError.isEmpty()) {
        sql::setError(error, readError);
        return false;
    }
    for (ButtonFields row : naming) {
        if (row.UrunNo == exceptUrunNo || resolve(row.URUN_RESIM) != resolvedPath)
            continue;
        keepFirstSnapshot(changed, row);
        row.URUN_RESIM.clear();
        if (!store.write(row, error))
            return false;
    }
    return true;
}

std::optional<bool> QuickSaleButtonEditing::hasProduct(int number, QString* error) const
{
    QString readError;
    const bool found = QuickSaleButtonStore(m_db).onButton(QString::number(number), &readError).has_value();
    if (!readError.isEmpty()) {
        sql::setError(error, readError);
        return std::nullopt;
    }
    return found;
}

QuickSaleButtonEditing::Assignment QuickSaleButtonEditing::assign(qint64 urunNo, int number)
{
    Assignment result;
    QuickSaleButtonStore store(m_db);
    const QString target = QString::number(number);
    QList<ButtonFields> before; // every changed row as it was, the product first
    QString moveFrom;
    QString moveTo;

    const bool stored = Database::transaction(
        m_db,
        [&](QString* error) {
            const std::optional<ButtonFields> product = store.byId(urunNo, error);
            if (!product) {
                if (error->isEmpty())
                    *error = QStringLiteral("Ürün bulunamadı (Ürün No %1).").arg(urunNo);
                return false;
            }
            before.append(*product);
            result.formerButton = quickSaleButtonNumber(product->HIZLIBUTON_NO);

            const std::optional<ButtonFields> holder = store.onButton(target, error);
            if (!error->isEmpty())
                return false;
            if (holder && holder->UrunNo != urunNo) {
                keepFirstSnapshot(&before, *holder);
                ButtonFields off = *holder;
                off.HIZLIBUTON_NO.clear();
                off.BUTON_RENK.clear();
                if (!store.write(off, error))
                    return false;
            }

            ButtonFields changed = *product;
            changed.HIZLIBUTON_NO = target;
            const QString source = resolve(product->URUN_RESIM);
            if (!source.isEmpty() && !QFileInfo(source).isFile()) {
                // A path to a file that is gone would later name another product's picture.
                changed.URUN_RESIM.clear();
            } else if (!source.isEmpty()) {
                changed.URUN_RESIM = quickSalePictureFile(number, QFileInfo(source).suffix());
                const QString destination = resolve(changed.URUN_RESIM);
                if (destination != source) {
                    moveFrom = source;
                    moveTo = destination;
                    if (!releasePicture(destination, urunNo, &before, error))
                        return false;
                }
            }
            return store.write(changed, error);
        },
        &result.error);
    if (!stored)
        return result;

    if (!moveFrom.isEmpty() && !placePicture(moveFrom, moveTo, !isButtonPictureFile(moveFrom))) {
        // The rows go back as they were; the product first, so that the button number is free again.
        QString restoreError;
        Database::transaction(
            m_db,
            [&](QString* error) {
                for (const ButtonFields& row : before) {
                    if (!store.write(row, error))
                        return false;
                }
                return true;
            },
            &restoreError);
        result.error = restoreError.isEmpty() ? FileFailure : FileFailure + u'\n' + restoreError;
        return result;
    }

    QString readError;
    const std::optional<Product> product = ProductStore(m_db).byId(urunNo, &readError);
    if (product) {
        if (std::optional<QuickSaleButtonProduct> shown = quickSaleButtonProduct(*product))
            result.shown = *shown;
    }
    result.ok = true;
    return result;
}

bool QuickSaleButtonEditing::takeOff(int number, QString* error)
{
    QuickSaleButtonStore store(m_db);
    std::optional<ButtonFields> product = store.onButton(QString::number(number), error);
    if (!product)
        return false;
    product->HIZLIBUTON_NO.clear();
    product->BUTON_RENK.clear();
    return store.write(*product, error);
}

QuickSaleButtonEditing::Outcome QuickSaleButtonEditing::addPicture(int number, const QString& chosenFile,
                                                                   int screenHeight, QString* resolved, QString* error)
{
    QuickSaleButtonStore store(m_db);
    Outcome missing = Outcome::NoProduct;
    const std::optional<ButtonFields> product = productOn(store, number, &missing, error);
    if (!product)
        return missing;

    const QString extension = QFileInfo(chosenFile).suffix();
    const QByteArray format = pictureFormat(extension);
    if (format.isEmpty()) {
        sql::setError(error, RefusedKind);
        return Outcome::Failed;
    }
    const QImage picture = readPictureFile(chosenFile, format);
    if (picture.isNull()) {
        sql::setError(error, InvalidPicture);
        return Outcome::Failed;
    }

    // Stretched over a white thumbnail: the aspect goes, transparent parts come out white.
    const QSize size = quickSaleThumbnailSize(screenHeight);
    QImage thumbnail(size, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    {
        QPainter painter(&thumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }

    const QString storedPath = quickSalePictureFile(number, extension);
    const QString destination = resolve(storedPath);
    const bool existed = QFileInfo::exists(destination);
    QDir().mkpath(pictureFolder());
    QSaveFile file(destination);
    QImageWriter writer(&file, format);
    if (format == "jpeg") {
        writer.setQuality(70);
        writer.setOptimizedWrite(false);
        writer.setProgressiveScanWrite(false);
    }
    if (!file.open(QIODevice::WriteOnly) || !writer.write(thumbnail) || !file.commit()) {
        sql::setError(error, FileFailure);
        return Outcome::Failed;
    }

    QList<ButtonFields> released;
    const bool stored = Database::transaction(
        m_db,
        [&](QString* failure) {
            if (!releasePicture(destination, product->UrunNo, &released, failure))
                return false;
            ButtonFields changed = *product;
            changed.URUN_RESIM = storedPath;
            return store.write(changed, failure);
        },
        error);
    if (!stored) {
        if (!existed)
            QFile::remove(destination);
        return Outcome::Failed;
    }

    // The old picture goes only now that the new one is in place and stored.
    const QString old = resolve(product->URUN_RESIM);
    if (!old.isEmpty() && old != destination && isButtonPictureFile(old))
        QFile::remove(old);
    if (resolved)
        *resolved = destination;
    return Outcome::Done;
}

QuickSaleButtonEditing::Outcome QuickSaleButtonEditing::removePicture(int number, QString* error)
{
    QuickSaleButtonStore store(m_db);
    Outcome missing = Outcome::NoProduct;
    std::optional<ButtonFields> product = productOn(store, number, &missing, error);
    if (!product)
        return missing;
    const QString old = resolve(product->URUN_RESIM);
    product->URUN_RESIM.clear();
    if (!store.write(*product, error))
        return Outcome::Failed;
    // A file that cannot be deleted changes nothing; one outside the picture folder is not ours to delete.
    if (!old.isEmpty() && isButtonPictureFile(old))
        QFile::remove(old);
    return Outcome::Done;
}

QuickSaleButtonEditing::Outcome QuickSaleButtonEditing::saveColour(int number, const QColor& colour, QString* error)
{
    QuickSaleButtonStore store(m_db);
    Outcome missing = Outcome::NoProduct;
    std::optional<ButtonFields> product = productOn(store, number, &missing, error);
    if (!product)
        return missing;
    product->BUTON_RENK = colourText(fromQColor(colour));
    return store.write(*product, error) ? Outcome::Done : Outcome::Failed;
}

QColor QuickSaleButtonEditing::colourOf(int number, const QColor& defaultColour) const
{
    const std::optional<ButtonFields> product = QuickSaleButtonStore(m_db).onButton(QString::number(number));
    const std::optional<QColor> own = product ? quickSaleOwnColour(product->BUTON_RENK) : std::nullopt;
    return own.value_or(defaultColour);
}

} // namespace karven
