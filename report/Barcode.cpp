/*
 * Checks EAN-13 check digits and turns a barcode string into a symbol measured in modules through
 * libzint's vector output. encodeBarcode picks EAN-13 or Code 128, has libzint encode the UTF-8
 * bytes with quiet zones, then divides the vector's rectangles and strings by two units per module
 * into bars and captions. On a refusal it logs libzint's English text and builds a Turkish reason
 * through refusalCause, which uses isEan13 and beyondLatin1 to name the right check digit or the
 * characters Code 128 cannot carry.
 */
#include "report/Barcode.h"

#include "platform/QuotedText.h"

#include <zint.h>

#include <memory>

namespace karven {

bool isEan13(const QString& data)
{
    if (data.size() != 13)
        return false;
    // Weights 1 at even positions and 3 at odd ones over the first 12 digits. For 4006381333931
    // the sum is 89, so the check digit is (10 − 9) % 10 = 1.
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        const QChar c = data.at(i);
        // Only ASCII digits pass; any other character, digit or not, refuses the whole string.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (i < 12)
            sum += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // The outer % 10 turns a sum that is already a multiple of 10 into check digit 0 instead of
    // 10.
    return (10 - sum % 10) % 10 == data.at(12).unicode() - '0';
}

namespace {

// Code 128 carries ISO/IEC 8859-1 alone: the characters of data beyond it, each once, in order.
QString beyondLatin1(const QString& data)
{
    QStringList found;
    // toUcs4 keeps a character outside the basic plane as one entry rather than two halves. For
    // "Şişe" the result is "Ş, ş".
    for (const char32_t c : data.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (c > 0xFF && !found.contains(character))
            found << character;
    }
    return found.join(QStringLiteral(", "));
}

// Why libzint refused data, in the shop's words; its own text is English and goes to the log.
QString refusalCause(bool ean, int status, const QString& data)
{
    if (ean && status == ZINT_ERROR_INVALID_CHECK && data.size() == 13) {
        // Tries the ten check digits on the first 12 characters and reports the first that makes a
        // valid code; when those 12 are not all digits none fits and the next cases decide.
        for (char16_t check = u'0'; check <= u'9'; ++check) {
            if (isEan13(data.left(12) + QChar(check)))
                return QStringLiteral("EAN-13 barkodunun son rakamı kontrol hanesidir: ilk 12 rakamın kontrol hanesi "
                                      "%1, barkodda %2 yazılı.")
                    .arg(QChar(check), data.at(12));
        }
    }
    if (ean && (status == ZINT_ERROR_INVALID_DATA || status == ZINT_ERROR_TOO_LONG))
        return QStringLiteral("EAN-13 barkodu yalnızca rakam taşır: 12 rakam ya da kontrol hanesiyle birlikte 13 "
                              "rakam.");
    if (!ean && status == ZINT_ERROR_INVALID_DATA) {
        const QString refused = beyondLatin1(data);
        return QStringLiteral("Code 128 barkodunda %1 kullanılamaz. Code 128 barkodu Latin harflerini, rakamları ve "
                              "yaygın işaretleri taşır: Ç, Ö, Ü, ç, ö, ü olur; Ş, Ğ, İ, ş, ğ, ı olmaz.")
            .arg(refused.isEmpty() ? QStringLiteral("bu karakterler") : refused);
    }
    if (!ean && status == ZINT_ERROR_TOO_LONG)
        return QStringLiteral("Code 128 barkodu için çok uzun; en çok 60 harf ya da işaret taşır.");
    return QStringLiteral("Barkod kütüphanesi bu barkodu kabul etmedi (hata %1).").arg(status);
}

} // namespace

bool encodeBarcode(BarcodeType type, const QString& data, BarcodeSymbol* symbol, QString* error)
{
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("Barkod boş.");
        return false;
    }
    // The unique_ptr hands the symbol to ZBarcode_Delete on every return below, the refusals
    // included.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> zint(ZBarcode_Create(), &ZBarcode_Delete);
    if (!zint) {
        if (error)
            *error = QStringLiteral("Barkod oluşturulamadı.");
        return false;
    }
    // Auto takes EAN-13 only for 13 digits with a right check digit: 12 digits under Auto go to
    // Code 128, while Ean13 leaves checking to libzint.
    const bool ean = type == BarcodeType::Ean13 || (type == BarcodeType::Auto && isEan13(data));
    zint->symbology = ean ? BARCODE_EANX : BARCODE_CODE128;
    zint->input_mode = UNICODE_MODE;
    // A scanner needs the light margins beside the bars; the symbol's width includes them.
    zint->output_options |= BARCODE_QUIET_ZONES;
    constexpr float barHeight = 50; // the vector doubles it: 100 units are a normal bar
    zint->height = barHeight;
    const QByteArray bytes = data.toUtf8();
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        zint.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    // Statuses below ZINT_ERROR are warnings and still give a symbol. symbol is written only on
    // success and must point to a result; error may be null.
    if (status >= ZINT_ERROR || !zint->vector) {
        qWarning("zint: \"%s\": %s", quotedPiece(data).toUtf8().constData(), zint->errtxt);
        if (error)
            *error = QStringLiteral("Barkoda çevrilemedi: %1 Barkod: \"%2\".")
                         .arg(refusalCause(ean, status, data), quotedPiece(data));
        return false;
    }
    // Vector units are two per module at scale 1.
    constexpr double unitsPerModule = 2;
    const double normalHeight = barHeight * unitsPerModule;
    BarcodeSymbol result;
    result.type = ean ? BarcodeType::Ean13 : BarcodeType::Code128;
    result.width = zint->vector->width / unitsPerModule;
    for (const zint_vector_rect* r = zint->vector->rectangles; r; r = r->next) {
        // Guard bars come out taller than the 100-unit normal bar: a rectangle 110 high gives (110
        // − 100) / 2 = 5 modules of extension; shorter ones give 0.
        const double extension = (r->height - normalHeight) / unitsPerModule;
        result.bars.append({r->x / unitsPerModule, r->width / unitsPerModule, extension > 0 ? extension : 0});
    }
    for (const zint_vector_string* s = zint->vector->strings; s; s = s->next) {
        // libzint's halign 1 and 2 map to left and right; any other value centres the caption on
        // x.
        const ReportHAlign align = s->halign == 1   ? ReportHAlign::Left
                                   : s->halign == 2 ? ReportHAlign::Right
                                                    : ReportHAlign::Center;
        result.captions.append(
            {s->x / unitsPerModule, QString::fromUtf8(reinterpret_cast<const char*>(s->text)), align});
    }
    *symbol = result;
    return true;
}

} // namespace karven
