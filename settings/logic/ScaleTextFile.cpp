/*
 * Builds the fixed-column TERAZI.TXT text from the products of the weighed-goods group and writes
 * it in one piece. writeScaleFile reads the products and stops on a read error or an empty group.
 * Otherwise content joins line() for each product and hands the whole byte array to
 * writeFileWhole. line encodes each text with fileText before measuring it, so all widths are
 * counted in bytes of the single-byte code page.
 */
#include "settings/logic/ScaleTextFile.h"

#include "data/CatalogueListStore.h"
#include "data/ProductStore.h"
#include "platform/FileWriter.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"
#include "platform/Windows1254.h"

#include <algorithm>

namespace karven::scalefile {

namespace {

// Converts to Windows-1254, then turns bytes below 0x20 and the byte 0x7F into '?'. A CR, LF or
// tab in a name therefore cannot break the line layout. Bytes from 0x80 up, which hold the code
// page's Turkish letters, stay.
QByteArray fileText(const QString& text)
{
    QByteArray bytes = toWindows1254(text);
    for (char& c : bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return bytes;
}

} // namespace

QString fileName()
{
    return QStringLiteral("TERAZI.TXT");
}

QByteArray line(const Product& product)
{
    const QByteArray price = fileText(numberText(product.BirimSatisFiyati));
    QByteArray name = fileText(product.UrunAdi);
    // With a price "12,5" (4 bytes) the limit is min(25, 32 - 1 - 4 = 27) = 25. With "1234567,89"
    // (10 bytes) it is min(25, 21) = 21. The max(0, …) keeps the cut from going negative when the
    // price takes 31 bytes or more.
    name.truncate(std::max(0, std::min<int>(NameWidth, FieldWidth - 1 - int(price.size()))));
    // The padding fills the field to 32 bytes and is never less than one blank. A 25-byte name
    // with a 4-byte price gets 3 blanks. The barcode is not padded, so the columns move with its
    // length.
    return fileText(product.SeriNumarasi) + QByteArray(10, ' ') + name +
           QByteArray(std::max<int>(1, FieldWidth - int(name.size()) - int(price.size())), ' ') + price + "\r\n";
}

QByteArray content(const QList<Product>& products)
{
    QByteArray all;
    for (const Product& product : products)
        all += line(product);
    return all;
}

} // namespace karven::scalefile

namespace karven {

ScaleFileResult writeScaleFile(const QSqlDatabase& db, const QDir& folder)
{
    ScaleFileResult result;
    QString error;
    const QList<Product> products = ProductStore(db).inGroup(WeighedGoodsGroup, &error);
    // An empty error means the read succeeded. Otherwise the outcome stays at its default, Failed,
    // with the store's message.
    if (!error.isEmpty()) {
        result.message = error;
        return result;
    }
    if (products.isEmpty()) {
        result.outcome = ScaleFileResult::Outcome::NoProducts;
        result.message =
            QStringLiteral("Lütfen Önce \"Terazili Ürün Grubu\" Adlı bir grup ya da Terazili Ürün Ekleyiniz.");
        return result;
    }

    const QString path = folder.absoluteFilePath(scalefile::fileName());
    QString failure;
    // The whole file is passed in one call, so no partial content is built on disk line by line.
    if (!writeFileWhole(path, scalefile::content(products), &failure)) {
        result.message = QStringLiteral("%1 dosyası yazılamadı:\n%2").arg(scalefile::fileName(), failure);
        return result;
    }
    result.outcome = ScaleFileResult::Outcome::Written;
    // One line is written per product, so the line count equals the product count.
    result.lines = int(products.size());
    result.message = QStringLiteral("TERAZI.TXT dosyası başarılı bir şekilde %1 klasörüne kaydedilmiştir. \r\n"
                                    "Lütfen  Admin Teraziye yüklemeden txt dosyanızı kontrol ediniz.")
                         .arg(quotedPath(QDir::toNativeSeparators(folder.absolutePath())));
    return result;
}

} // namespace karven
