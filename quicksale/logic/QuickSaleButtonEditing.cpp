/*
 * Changes what a product shows on its quick-sale button: placing it on a button, taking it off,
 * and its picture and colour, all through QuickSaleButtonStore rows. Picture files are named
 * buton<number>.<ext> in RESIMLER under the working folder. A new file is prepared with
 * PreparedFile and put in place only inside placeWithRows. That function first frees other rows
 * naming the file and keeps the file it replaces, then restores both file and rows if storing
 * fails. Files no row names are deleted by removeIfUnnamed after a change and by
 * removeUnnamedPictures before one.
 */
#include "quicksale/logic/QuickSaleButtonEditing.h"

#include "data/ColumnValues.h"
#include "data/Database.h"
#include "data/ProductStore.h"
#include "platform/ColourText.h"
#include "platform/FileWriter.h"
#include "platform/PictureFile.h"
#include "platform/Rounding.h"
#include "platform/ShopDatabaseFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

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
    // Letter case does not matter: "Jpg" gives "jpeg", "PNG" gives "png", and "gif" gives an empty
    // result.
    const QString upper = extension.toUpper();
    if (upper == u"JPG" || upper == u"JPEG")
        return "jpeg";
    if (upper == u"BMP" || upper == u"PNG")
        return upper.toLower().toLatin1();
    return {};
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
    // For example, a 768-pixel screen gives base 720.7632. That makes 179.19 and 89.095 before
    // subtracting is rounded, so the thumbnail is 179×89 after half-even rounding.
    const double base = screenHeight * 87.99 / 100 + 45;
    return QSize(roundHalfEven(base / 4 - 1), roundHalfEven(base / 8 - 1));
}

QString quickSalePictureFile(int number, const QString& extension)
{
    // For example, 25 and "png" give "RESIMLER/buton25.png". This relative text is what rows
    // store, and resolve places it under the working folder.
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
    // Only a buton<digits>.<letters> file directly in the picture folder counts. Anything
    // elsewhere, or named otherwise, is left alone by removeIfUnnamed and removePicture.
    return QDir::cleanPath(info.absolutePath()) == pictureFolder() && name.match(info.fileName()).hasMatch();
}

bool QuickSaleButtonEditing::releasePicture(const QString& resolvedPath, qint64 exceptUrunNo, QString* error,
                                            QList<ButtonFields>* released)
{
    QuickSaleButtonStore store(m_db);
    QString readError;
    // The query matches on file name only. The resolved-path check below drops rows that name a
    // same-named file in another folder.
    const QList<ButtonFields> naming = store.picturesNamed(QFileInfo(resolvedPath).fileName(), &readError);
    if (!readError.isEmpty()) {
        sql::setError(error, readError);
        return false;
    }
    for (ButtonFields row : naming) {
        // The owner's own row is skipped, so it keeps the path it is about to get.
        if (row.UrunNo == exceptUrunNo || resolve(row.URUN_RESIM) != resolvedPath)
            continue;
        // The row is copied before its path is cleared, so released holds the old paths to write
        // back if placing fails.
        if (released)
            released->append(row);
        row.URUN_RESIM.clear();
        if (!store.write(row, error))
            return false;
    }
    return true;
}

bool QuickSaleButtonEditing::placeWithRows(PreparedFile& file, qint64 owner, const std::function<bool(QString*)>& rows,
                                           QString* error)
{
    const QString destination = file.path();
    // Rows that name the file about to be replaced must not show the new picture as theirs, even for a moment.
    QList<ButtonFields> released;
    // The release runs first, in its own transaction, so no other row names the destination when
    // the new bytes land.
    if (!Database::transaction(
            m_db, [&](QString* failure) { return releasePicture(destination, owner, failure, &released); }, error)) {
        return false;
    }
    // Stops here, returning false, whenever goOn refuses this step.
    if (!goOn(Step::OthersReleased))
        return false;

    // The replaced file is kept aside until the rows are stored, so that a refusal can put it back.
    PreparedFile kept;
    QString why;
    // This only applies when a file already sits at the destination; kept then holds its bytes as
    // a prepared temporary.
    if (QFileInfo(destination).isFile()) {
        const std::optional<QByteArray> old = readFileWhole(destination);
        if (!old || !kept.prepare(destination, *old, &why)) {
            sql::setError(error, why.isEmpty() ? FileFailure : FileFailure + u'\n' + why);
            return false;
        }
    }
    if (!goOn(Step::OldFileKept))
        return false;
    if (!file.put(&why)) {
        sql::setError(error, FileFailure + u'\n' + why);
        return false;
    }
    if (!goOn(Step::FilePlaced))
        return false;
    // The rows go in only after the file is in place.
    if (!Database::transaction(m_db, rows, error)) {
        // An empty temporaryPath means nothing was replaced, so the new file is simply removed.
        if (!kept.temporaryPath().isEmpty())
            kept.put();
        else
            QFile::remove(destination);
        // Their file is back, so are their rows; should the database refuse this too, they are left without
        // a picture, never with another's.
        QString ignored;
        // Writes back the rows released above, with the picture paths they had before being
        // cleared.
        Database::transaction(
            m_db,
            [&](QString* failure) {
                QuickSaleButtonStore store(m_db);
                for (const ButtonFields& row : released) {
                    if (!store.write(row, failure))
                        return false;
                }
                return true;
            },
            &ignored);
        return false;
    }
    // Even with the rows stored, a refusal at this last step returns false.
    return goOn(Step::RowsStored);
}

void QuickSaleButtonEditing::removeIfUnnamed(const QString& resolvedPath) const
{
    // Empty paths, and files outside the button-picture naming, are never touched.
    if (resolvedPath.isEmpty() || !isButtonPictureFile(resolvedPath))
        return;
    QString error;
    const QList<ButtonFields> naming =
        QuickSaleButtonStore(m_db).picturesNamed(QFileInfo(resolvedPath).fileName(), &error);
    // A failed read keeps the file, since without the names it cannot be known to be unused.
    if (!error.isEmpty())
        return;
    for (const ButtonFields& row : naming) {
        if (resolve(row.URUN_RESIM) == resolvedPath)
            return;
    }
    QFile::remove(resolvedPath);
}

void QuickSaleButtonEditing::removeUnnamedPictures() const
{
    static const QRegularExpression picture(QStringLiteral("^buton[0-9]+\\.[A-Za-z]+$"));
    static const QRegularExpression temporary(
        QStringLiteral("^buton[0-9]+\\.[A-Za-z]+%1").arg(QRegularExpression::escape(PreparedFile::temporaryMark())));
    QString error;
    const QStringList paths = QuickSaleButtonStore(m_db).picturePaths(&error);
    if (!error.isEmpty())
        return; // without the names nothing is known to be unused
    // By name alone, in any letter case and any folder: a file that some row might mean stays.
    QSet<QString> named;
    for (QString path : paths)
        named.insert(QFileInfo(path.replace(u'\\', u'/')).fileName().toLower());
    const QDir folder(pictureFolder());
    // Hidden files are listed too, so hidden temporaries are found as well.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (named.contains(name.toLower()))
            continue;
        // A temporary goes only when the writer knows it for a killed write's, not a live one's.
        if (picture.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
        else if (temporary.match(name).hasMatch())
            removeWriteLeftover(folder.filePath(name));
    }
}

std::optional<bool> QuickSaleButtonEditing::hasProduct(int number, QString* error) const
{
    QString readError;
    // Three results: nullopt on a read error, false for an empty button, true for one holding a
    // product.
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
    // Files no row names are deleted before any new file is written.
    removeUnnamedPictures();
    QuickSaleButtonStore store(m_db);
    const QString target = QString::number(number);

    const std::optional<ButtonFields> before = store.byId(urunNo, &result.error);
    if (!before) {
        if (result.error.isEmpty())
            result.error = QStringLiteral("Ürün bulunamadı (Ürün No %1).").arg(urunNo);
        return result;
    }
    // formerButton is filled from the product's current button even if the assignment later fails.
    result.formerButton = quickSaleButtonNumber(before->HIZLIBUTON_NO);

    // The picture goes with the product under the button's name; a path to a file that is gone is dropped,
    // as it could later name another product's picture.
    const QString source = resolve(before->URUN_RESIM);
    QString stored;
    QString destination;
    PreparedFile file;
    if (!source.isEmpty() && QFileInfo(source).isFile()) {
        // For example, a product holding RESIMLER/buton5.png that moves to button 12 gets
        // RESIMLER/buton12.png, copied from buton5.png. buton5.png is then removed, because no row
        // names it any more.
        stored = quickSalePictureFile(number, QFileInfo(source).suffix());
        destination = resolve(stored);
        // If the path is the same, the file already has the right name and nothing is copied, so
        // file stays unprepared.
        if (destination != source) {
            const std::optional<QByteArray> bytes = readFileWhole(source);
            QString why;
            // The folder may not exist yet when the first picture is placed.
            QDir().mkpath(pictureFolder());
            if (!bytes || !file.prepare(destination, *bytes, &why)) {
                result.error = why.isEmpty() ? FileFailure : FileFailure + u'\n' + why;
                return result;
            }
            if (!goOn(Step::FilePrepared))
                return result;
        }
    }

    const auto rows = [&](QString* error) {
        // Read inside the transaction, so the product actually on the target at write time is the
        // one taken off.
        const std::optional<ButtonFields> holder = store.onButton(target, error);
        if (!error->isEmpty())
            return false;
        if (holder && holder->UrunNo != urunNo) {
            ButtonFields off = *holder;
            // The displaced product loses its button and its own colour, but keeps its picture
            // path.
            off.HIZLIBUTON_NO.clear();
            off.BUTON_RENK.clear();
            if (!store.write(off, error))
                return false;
        }
        if (!destination.isEmpty() && !releasePicture(destination, urunNo, error))
            return false;
        // Read again inside the transaction, so the write starts from the current row.
        const std::optional<ButtonFields> product = store.byId(urunNo, error);
        if (!product) {
            if (error->isEmpty())
                *error = QStringLiteral("Ürün bulunamadı (Ürün No %1).").arg(urunNo);
            return false;
        }
        ButtonFields changed = *product;
        changed.HIZLIBUTON_NO = target;
        // Empty when there was no picture file, which also drops a path that pointed to a missing
        // file.
        changed.URUN_RESIM = stored;
        return store.write(changed, error);
    };
    // Without a prepared file no file moves, so a plain transaction is enough.
    const bool done = file.temporaryPath().isEmpty() ? Database::transaction(m_db, rows, &result.error)
                                                     : placeWithRows(file, urunNo, rows, &result.error);
    if (!done)
        return result;
    // A picture from outside the picture folder was copied; the shop's own file stays where it was.
    if (source != destination)
        removeIfUnnamed(source);

    QString readError;
    const std::optional<Product> product = ProductStore(m_db).byId(urunNo, &readError);
    // A failed read here leaves shown unset, but the result still counts as done because the rows
    // are stored.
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
    // As in productOn, no product with an empty *error means the button was already empty; either
    // way the result is false.
    if (!product)
        return false;
    // The picture path stays with the product.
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

    if (!refuseShopDatabaseFile(chosenFile, error))
        return Outcome::Failed;
    // The chosen file's extension, in its own letter case, also names the stored file.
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
        // Drawing into the full rectangle stretches the picture. For example, a square picture on
        // a 179×89 thumbnail comes out about twice as wide as tall.
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }

    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (format == "jpeg") {
        // JPEG is written at quality 70 with neither optimized nor progressive writing. PNG and
        // BMP use the writer's defaults.
        writer.setQuality(70);
        writer.setOptimizedWrite(false);
        writer.setProgressiveScanWrite(false);
    }
    if (!writer.write(thumbnail)) {
        sql::setError(error, InvalidPicture);
        return Outcome::Failed;
    }

    removeUnnamedPictures();
    const QString storedPath = quickSalePictureFile(number, extension);
    const QString destination = resolve(storedPath);
    QDir().mkpath(pictureFolder());
    PreparedFile file;
    QString why;
    // The encoded bytes go to a temporary first; the file in use is replaced only inside
    // placeWithRows.
    if (!file.prepare(destination, encoded.data(), &why)) {
        sql::setError(error, FileFailure + u'\n' + why);
        return Outcome::Failed;
    }
    if (!goOn(Step::FilePrepared))
        return Outcome::Failed;
    const auto rows = [&](QString* failure) {
        // Released again within the row transaction, to catch any row that came to name the file
        // after the first release.
        if (!releasePicture(destination, product->UrunNo, failure))
            return false;
        ButtonFields changed = *product;
        changed.URUN_RESIM = storedPath;
        return store.write(changed, failure);
    };
    if (!placeWithRows(file, product->UrunNo, rows, error))
        return Outcome::Failed;

    // The old picture goes only now that the new one is in place and stored.
    const QString old = resolve(product->URUN_RESIM);
    // The same path means the new file replaced the old one in place, so it must stay.
    if (old != destination)
        removeIfUnnamed(old);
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
    // The row is written first, so a failed write leaves both the row and the file untouched.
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
    // Stored as colour text, which colourOf reads back through quickSaleOwnColour.
    product->BUTON_RENK = colourText(fromQColor(colour));
    return store.write(*product, error) ? Outcome::Done : Outcome::Failed;
}

QColor QuickSaleButtonEditing::colourOf(int number, const QColor& defaultColour) const
{
    const std::optional<ButtonFields> product = QuickSaleButtonStore(m_db).onButton(QString::number(number));
    // No product, a failed read, or a BUTON_RENK with no own colour all give defaultColour.
    const std::optional<QColor> own = product ? quickSaleOwnColour(product->BUTON_RENK) : std::nullopt;
    return own.value_or(defaultColour);
}

} // namespace karven
