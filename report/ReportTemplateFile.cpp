/*
 * Turns a ReportTemplate into indented JSON and back, and loads, saves and checks template files.
 * Writing leaves out most fields that hold their defaults, and reading starts every field from the
 * struct's own defaults, so the two meet. The Reader walks the JSON, keeps only the first fault,
 * counts objects and letters across the whole file and enforces the limits the header sets. Saving
 * and checking both serialize the template and read it back, so nothing is written that loading
 * would refuse. ReportTemplateInForce holds the template in use and falls back to the built-in one
 * when a file fails to load.
 */
#include "report/ReportTemplateFile.h"

#include "platform/FileWriter.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"
#include "platform/ShopDatabaseFiles.h"
#include "report/ReportExpression.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <array>
#include <utility>

namespace karven {

namespace {

// A file is read only when versionKey holds exactly this number; a missing key reads as -1 and is
// refused like any other version.
constexpr int formatVersion = 1;
const QString versionKey = QStringLiteral("karvenSablon");

// Each table pairs a value with its name in the file and serves both directions: nameOf when
// writing, enumValue when reading.
template <typename E> using Names = std::initializer_list<std::pair<E, const char*>>;

const Names<ReportBand::Kind> bandKinds{
    {ReportBand::Kind::ReportTitle, "reportTitle"}, {ReportBand::Kind::PageHeader, "pageHeader"},
    {ReportBand::Kind::GroupHeader, "groupHeader"}, {ReportBand::Kind::MasterData, "masterData"},
    {ReportBand::Kind::GroupFooter, "groupFooter"}, {ReportBand::Kind::Footer, "footer"},
    {ReportBand::Kind::PageFooter, "pageFooter"},
};
const Names<ReportObject::Type> objectTypes{
    {ReportObject::Type::Text, "text"},
    {ReportObject::Type::Line, "line"},
    {ReportObject::Type::Picture, "picture"},
    {ReportObject::Type::Barcode, "barcode"},
};
const Names<ReportHAlign> hAligns{
    {ReportHAlign::Left, "left"}, {ReportHAlign::Center, "center"}, {ReportHAlign::Right, "right"}};
const Names<ReportVAlign> vAligns{
    {ReportVAlign::Top, "top"}, {ReportVAlign::Center, "center"}, {ReportVAlign::Bottom, "bottom"}};
const Names<BarcodeType> barcodeTypes{
    {BarcodeType::Code128, "code128"}, {BarcodeType::Ean13, "ean13"}, {BarcodeType::Auto, "auto"}};

// Linear search; a value missing from the table gives an empty name, which enumValue would then
// fail to match when the file is read back.
template <typename E> QString nameOf(const Names<E>& names, E value)
{
    for (const auto& [v, name] : names) {
        if (v == value)
            return QString::fromLatin1(name);
    }
    return {};
}

// A count as the shop reads it: "60.005".
QString countText(qsizetype count)
{
    // A fixed Turkish locale rather than the system's, so the grouping is the same on every
    // machine.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(qlonglong(count));
}

QString colorText(const QColor& color)
{
    // Opaque colors are written as #rrggbb and all others as #aarrggbb, the two forms
    // QColor::fromString reads back in color().
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QString frameText(unsigned frame)
{
    // Letters go in a fixed l, t, r, b order: FrameAll gives "ltrb" and FrameNone an empty text,
    // which objectToJson never writes.
    QString text;
    if (frame & FrameLeft)
        text += QLatin1Char('l');
    if (frame & FrameTop)
        text += QLatin1Char('t');
    if (frame & FrameRight)
        text += QLatin1Char('r');
    if (frame & FrameBottom)
        text += QLatin1Char('b');
    return text;
}

QJsonObject objectToJson(const ReportObject& object)
{
    // A default-built object is the reference: a field equal to its default is left out, and
    // reportObject starts from the same defaults, so the omission reads back as the same value.
    const ReportObject defaults;
    QJsonObject json;
    // Type and box are always written; the type is required on reading.
    json.insert(QStringLiteral("type"), nameOf(objectTypes, object.type));
    if (!object.name.isEmpty())
        json.insert(QStringLiteral("name"), object.name);
    json.insert(QStringLiteral("left"), object.rect.left());
    json.insert(QStringLiteral("top"), object.rect.top());
    json.insert(QStringLiteral("width"), object.rect.width());
    json.insert(QStringLiteral("height"), object.rect.height());
    if (!object.text.isEmpty())
        json.insert(QStringLiteral("text"), object.text);
    if (!object.format.isEmpty())
        json.insert(QStringLiteral("format"), object.format);
    // The font is written whole once any part differs, so family and size are both present; bold
    // and italic appear only when set.
    if (object.font != defaults.font) {
        QJsonObject font;
        font.insert(QStringLiteral("family"), object.font.family);
        font.insert(QStringLiteral("size"), object.font.pixelSize);
        if (object.font.bold)
            font.insert(QStringLiteral("bold"), true);
        if (object.font.italic)
            font.insert(QStringLiteral("italic"), true);
        json.insert(QStringLiteral("font"), font);
    }
    if (object.color != defaults.color)
        json.insert(QStringLiteral("color"), colorText(object.color));
    // An invalid fill means none and is omitted; reading gives an invalid QColor when the key is
    // absent.
    if (object.fill.isValid())
        json.insert(QStringLiteral("fill"), colorText(object.fill));
    if (object.hAlign != defaults.hAlign)
        json.insert(QStringLiteral("align"), nameOf(hAligns, object.hAlign));
    if (object.vAlign != defaults.vAlign)
        json.insert(QStringLiteral("valign"), nameOf(vAligns, object.vAlign));
    if (object.wordWrap)
        json.insert(QStringLiteral("wordWrap"), true);
    if (object.stretch)
        json.insert(QStringLiteral("stretch"), true);
    if (object.frame != FrameNone)
        json.insert(QStringLiteral("frame"), frameText(object.frame));
    if (object.frameWidth != defaults.frameWidth)
        json.insert(QStringLiteral("frameWidth"), object.frameWidth);
    if (object.frameColor != defaults.frameColor)
        json.insert(QStringLiteral("frameColor"), colorText(object.frameColor));
    if (object.shadow != 0)
        json.insert(QStringLiteral("shadow"), object.shadow);
    if (object.rotation != 0)
        json.insert(QStringLiteral("rotation"), object.rotation);
    if (!object.visibleIf.isEmpty())
        json.insert(QStringLiteral("visibleIf"), object.visibleIf);
    // Barcode settings are written only for barcode objects, and then always, defaults included.
    if (object.type == ReportObject::Type::Barcode) {
        json.insert(QStringLiteral("barcode"), nameOf(barcodeTypes, object.barcodeType));
        json.insert(QStringLiteral("showText"), object.showText);
        json.insert(QStringLiteral("moduleWidth"), object.moduleWidth);
    }
    return json;
}

QJsonArray objectsToJson(const QList<ReportObject>& objects)
{
    QJsonArray array;
    for (const ReportObject& object : objects)
        array.append(objectToJson(object));
    return array;
}

// Reading keeps the first fault, with where it was found.
class Reader
{
public:
    // Reads root into report, which the caller passes default-built, and returns false when any
    // fault was found. Version, page size and band list faults stop reading early; the others are
    // recorded and reading goes on, so the totals still count everything.
    bool read(const QJsonObject& root, ReportTemplate* report)
    {
        if (root.value(versionKey).toInt(-1) != formatVersion)
            return fail(QStringLiteral("KARVEN şablonu değil ya da sürümü bilinmiyor"));
        // The template's own name passes an empty where, so a name that is too long is reported
        // without a place.
        report->name = text(root, QStringLiteral("name"), {});
        // A missing page is a fault, but reading goes on with an empty object whose width and
        // height then read as 0.
        const QJsonObject page = child(root, QStringLiteral("page"));
        report->page.width = number(page, QStringLiteral("width"), 0);
        report->page.height = number(page, QStringLiteral("height"), 0);
        report->page.endless = flag(page, QStringLiteral("endless"), false);
        // Margins are optional: a missing or non-object value reads as an empty object, and every
        // margin becomes 0.
        const QJsonObject margins = page.value(QStringLiteral("margins")).toObject();
        report->page.margins =
            QMarginsF(number(margins, QStringLiteral("left"), 0), number(margins, QStringLiteral("top"), 0),
                      number(margins, QStringLiteral("right"), 0), number(margins, QStringLiteral("bottom"), 0));
        // Width and height must lie in (0, 2000] millimetres: 2000 passes, while 0 and 2000.1 are
        // refused.
        if (report->page.width <= 0 || report->page.height <= 0 || report->page.width > 2000 ||
            report->page.height > 2000)
            return fail(QStringLiteral("sayfa ölçüsü geçersiz"));
        report->pageObjects = objects(root.value(QStringLiteral("pageObjects")), QStringLiteral("sayfa"));
        const QJsonValue bands = root.value(QStringLiteral("bands"));
        // Missing bands give an empty list; a value that is present but not a list is refused.
        if (!bands.isUndefined() && !bands.isArray())
            return fail(QStringLiteral("\"bands\" bir liste değil"));
        const QJsonArray bandList = bands.toArray();
        // The band count is checked before any band is read, so the bands of an oversized list are
        // never parsed.
        if (bandList.size() > reportTemplateMaximumBands) {
            return fail(QStringLiteral("şablonda %1 bant var (en çok %2)")
                            .arg(countText(bandList.size()), countText(reportTemplateMaximumBands)));
        }
        for (const QJsonValue& value : bandList) {
            if (!value.isObject())
                return fail(QStringLiteral("bant tanımı hatalı"));
            // The number of bands read so far is this band's zero-based index, which gives its
            // default place name.
            report->bands.append(band(value.toObject(), report->bands.size()));
        }
        // Object and letter totals grow while every band and the page objects are read, so they
        // can only be checked here. Because fail keeps an earlier fault, these messages show only
        // when nothing failed before.
        if (m_objects > reportTemplateMaximumObjects) {
            fail(QStringLiteral("şablonda toplam %1 nesne var (en çok %2)")
                     .arg(countText(m_objects), countText(reportTemplateMaximumObjects)));
        }
        if (m_letters > reportTemplateMaximumLetters) {
            fail(QStringLiteral("şablonun metinleri toplam %1 karakter (en çok %2)")
                     .arg(countText(m_letters), countText(reportTemplateMaximumLetters)));
        }
        return m_error.isEmpty();
    }

    const QString& error() const { return m_error; }

private:
    ReportBand band(const QJsonObject& json, qsizetype index)
    {
        ReportBand band;
        // The place name is passed as where for the name's own length check, and the fallback
        // stays empty, so a band without a name keeps an empty name and is told by its place, e.g.
        // the third band as "3. bant".
        band.name = text(json, QStringLiteral("name"), QStringLiteral("%1. bant").arg(index + 1));
        // A name is a text of the file: a message quotes it cut; a band without one is told by its place.
        const QString where = band.name.isEmpty() ? QStringLiteral("%1. bant").arg(index + 1) : quotedPiece(band.name);
        // Kind is required: a missing or unknown kind is a fault, and the band is then read as
        // master data.
        band.kind = enumValue(bandKinds, json, QStringLiteral("kind"), ReportBand::Kind::MasterData, true);
        band.height = number(json, QStringLiteral("height"), 0);
        band.dataSet = text(json, QStringLiteral("dataSet"), where);
        band.condition = text(json, QStringLiteral("condition"), where);
        band.group = text(json, QStringLiteral("group"), where);
        band.spaceBefore = number(json, QStringLiteral("spaceBefore"), 0);
        band.visibleIf = text(json, QStringLiteral("visibleIf"), where);
        band.objects = objects(json.value(QStringLiteral("objects")), where);
        // A band laid out again for every row (or group) of its data wraps and fits its texts that many times.
        const bool repeats = band.kind == ReportBand::Kind::MasterData || band.kind == ReportBand::Kind::GroupHeader ||
                             band.kind == ReportBand::Kind::GroupFooter;
        // Sums the text lengths of the band's objects. Three objects of 400 characters count 1200
        // against the per-band limit, which applies only to the repeating kinds.
        qsizetype repeated = 0;
        for (const ReportObject& object : std::as_const(band.objects))
            repeated += object.text.size();
        if (repeats && repeated > reportTemplateMaximumRepeatedLetters) {
            fail(QStringLiteral("\"%1\" bandının nesne metinleri toplam %2 karakter (her satırda yinelenen bir bantta "
                                "en çok %3)")
                     .arg(where, countText(repeated), countText(reportTemplateMaximumRepeatedLetters)));
        }
        // Several checks follow without returning; fail keeps only the first message.
        if (band.height < 0)
            fail(QStringLiteral("\"%1\" bandının yüksekliği geçersiz").arg(where));
        // A master data band must name its data set; other kinds may leave it empty.
        if (band.kind == ReportBand::Kind::MasterData && band.dataSet.isEmpty())
            fail(QStringLiteral("\"%1\" veri bandının veri kümesi yok").arg(where));
        // Only a group header's condition is checked; on other kinds it is kept as read.
        if (band.kind == ReportBand::Kind::GroupHeader)
            checkExpression(band.condition, where);
        checkExpression(band.visibleIf, where);
        return band;
    }

    // Reads a list of objects; where names their band, or the page, in messages.
    QList<ReportObject> objects(const QJsonValue& value, const QString& where)
    {
        QList<ReportObject> result;
        // An absent list is empty; a value that is not a list is refused and nothing is read.
        if (!value.isUndefined() && !value.isArray()) {
            fail(QStringLiteral("\"%1\" nesne listesi hatalı").arg(where));
            return result;
        }
        const QJsonArray items = value.toArray();
        // Items count toward the template total before the per-list limit is checked, so an
        // oversized list still adds to the total.
        m_objects += items.size();
        if (items.size() > reportTemplateMaximumBandObjects) {
            fail(QStringLiteral("\"%1\" içinde %2 nesne var (en çok %3)")
                     .arg(where, countText(items.size()), countText(reportTemplateMaximumBandObjects)));
            return result;
        }
        // A non-object item stops this list and keeps the objects read before it.
        for (const QJsonValue& item : items) {
            if (!item.isObject()) {
                fail(QStringLiteral("\"%1\" içindeki bir nesne hatalı").arg(where));
                return result;
            }
            result.append(reportObject(item.toObject(), where));
        }
        return result;
    }

    // Every field starts from ReportObject's defaults, which objectToJson relies on when it leaves
    // defaults out.
    ReportObject reportObject(const QJsonObject& json, const QString& where)
    {
        ReportObject object;
        // Type is required; an unknown one is a fault, and the object then reads as text.
        object.type = enumValue(objectTypes, json, QStringLiteral("type"), ReportObject::Type::Text, true);
        object.name = text(json, QStringLiteral("name"), where);
        object.rect = QRectF(number(json, QStringLiteral("left"), 0), number(json, QStringLiteral("top"), 0),
                             number(json, QStringLiteral("width"), 0), number(json, QStringLiteral("height"), 0));
        object.text = text(json, QStringLiteral("text"), where);
        object.format = text(json, QStringLiteral("format"), where);
        // A font key that is not an object is a fault; its empty object then leaves every font
        // default in place.
        if (json.contains(QStringLiteral("font"))) {
            const QJsonObject font = child(json, QStringLiteral("font"));
            object.font.family = text(font, QStringLiteral("family"), where, object.font.family);
            // Size must be a whole number from 1 to 1000, with fractions cut: 12.7 reads as 12 and
            // 1000.9 as 1000, while 0.5 fails.
            object.font.pixelSize = integer(font, QStringLiteral("size"), object.font.pixelSize, 1, 1000,
                                            QStringLiteral("\"%1\" içinde yazı boyu geçersiz").arg(where));
            object.font.bold = flag(font, QStringLiteral("bold"), false);
            object.font.italic = flag(font, QStringLiteral("italic"), false);
        }
        object.color = color(json, QStringLiteral("color"), object.color);
        object.fill = color(json, QStringLiteral("fill"), QColor());
        object.hAlign = enumValue(hAligns, json, QStringLiteral("align"), object.hAlign, false);
        object.vAlign = enumValue(vAligns, json, QStringLiteral("valign"), object.vAlign, false);
        object.wordWrap = flag(json, QStringLiteral("wordWrap"), false);
        object.stretch = flag(json, QStringLiteral("stretch"), false);
        // An absent frame reads as an empty text, which gives FrameNone.
        object.frame = frame(text(json, QStringLiteral("frame"), where));
        object.frameWidth = number(json, QStringLiteral("frameWidth"), object.frameWidth);
        object.frameColor = color(json, QStringLiteral("frameColor"), object.frameColor);
        object.shadow = number(json, QStringLiteral("shadow"), 0);
        const QString badRotation =
            QStringLiteral("\"%1\" içinde döndürme açısı 0, 90, 180 ya da 270 olmalı").arg(where);
        // The range admits 0 up to just under 360, with fractions cut, and the multiple-of-90 test
        // below refuses the rest: 270.4 reads as 270 and passes, while 45 fails.
        object.rotation = integer(json, QStringLiteral("rotation"), 0, 0, 359, badRotation);
        object.visibleIf = text(json, QStringLiteral("visibleIf"), where);
        object.barcodeType = enumValue(barcodeTypes, json, QStringLiteral("barcode"), object.barcodeType, false);
        object.showText = flag(json, QStringLiteral("showText"), object.showText);
        object.moduleWidth = number(json, QStringLiteral("moduleWidth"), object.moduleWidth);
        if (object.rotation % 90 != 0)
            fail(badRotation);
        // A zero size is allowed, as for a horizontal line. A negative size, or a module width of
        // 0 or less, is refused.
        if (object.rect.width() < 0 || object.rect.height() < 0 || object.moduleWidth <= 0)
            fail(QStringLiteral("\"%1\" içinde bir nesnenin ölçüsü geçersiz").arg(where));
        if (object.moduleWidth > reportTemplateMaximumModuleWidth)
            fail(QStringLiteral("\"%1\" içinde bir barkodun çubuk genişliği %2 mm (en çok %3 mm)")
                     .arg(where, numberText(object.moduleWidth), numberText(reportTemplateMaximumModuleWidth)));
        // The object's text is checked as literal parts with [expressions]; its message is used as
        // given, without the place.
        QString problem;
        if (!checkReportText(object.text, &problem))
            fail(problem);
        checkExpression(object.visibleIf, where);
        return object;
    }

    // An empty expression is accepted. Any other is wrapped in brackets, so checkReportText sees a
    // text that holds that one expression and nothing else.
    void checkExpression(const QString& expression, const QString& where)
    {
        if (expression.isEmpty())
            return;
        QString problem;
        if (!checkReportText(QLatin1Char('[') + expression + QLatin1Char(']'), &problem))
            fail(QStringLiteral("\"%1\": %2").arg(where, problem));
    }

    // Builds the mask from letters in any order, repeats allowed: "tb" gives FrameTop |
    // FrameBottom and "ll" just FrameLeft; an empty text gives FrameNone.
    unsigned frame(const QString& sides)
    {
        unsigned result = FrameNone;
        for (QChar c : sides) {
            switch (c.unicode()) {
            case 'l':
                result |= FrameLeft;
                break;
            case 't':
                result |= FrameTop;
                break;
            case 'r':
                result |= FrameRight;
                break;
            case 'b':
                result |= FrameBottom;
                break;
            default:
                fail(QStringLiteral("çerçeve anlaşılmadı: \"%1\"").arg(quotedPiece(sides)));
                return result; // one message is enough, however long the text
            }
        }
        return result;
    }

    // An optional key that is absent gives fallback. A required one that is absent reads as an
    // empty string, matches no name and fails; a present value that is not a string likewise
    // fails.
    template <typename E>
    E enumValue(const Names<E>& names, const QJsonObject& json, const QString& key, E fallback, bool required)
    {
        const QJsonValue value = json.value(key);
        if (value.isUndefined() && !required)
            return fallback;
        for (const auto& [v, name] : names) {
            if (value.toString() == QLatin1String(name))
                return v;
        }
        fail(QStringLiteral("\"%1\" değeri anlaşılmadı: \"%2\"").arg(key, quotedPiece(value.toString())));
        return fallback;
    }

    // Fails on a missing or non-object value and returns an empty object, so the caller goes on
    // reading defaults.
    QJsonObject child(const QJsonObject& json, const QString& key)
    {
        const QJsonValue value = json.value(key);
        if (!value.isObject())
            fail(QStringLiteral("\"%1\" eksik ya da hatalı").arg(key));
        return value.toObject();
    }

    // where: the band (or "sayfa") the text belongs to, empty for the template's own name.
    QString text(const QJsonObject& json, const QString& key, const QString& where, const QString& fallback = {})
    {
        const QJsonValue value = json.value(key);
        if (value.isUndefined())
            return fallback;
        // A value that is not a string is refused, and fallback is kept.
        if (!value.isString()) {
            fail(QStringLiteral("\"%1\" bir metin değil").arg(key));
            return fallback;
        }
        const QString result = value.toString();
        // Every string read counts toward the letter total, including one refused below for its
        // length.
        m_letters += result.size();
        // A text over the limit is refused whole and fallback is returned; it is never cut.
        if (result.size() > reportTemplateMaximumTextLength) {
            const QString place = where.isEmpty() ? QString() : QStringLiteral("\"%1\" içinde ").arg(where);
            fail(QStringLiteral("%1\"%2\" metni çok uzun: %3 karakter (en çok %4)")
                     .arg(place, key, countText(result.size()), countText(reportTemplateMaximumTextLength)));
            return fallback;
        }
        return result;
    }

    double number(const QJsonObject& json, const QString& key, double fallback)
    {
        const QJsonValue value = json.value(key);
        if (value.isUndefined())
            return fallback;
        if (!value.isDouble())
            fail(QStringLiteral("\"%1\" bir sayı değil").arg(key));
        return value.toDouble(fallback);
    }

    // A whole number: its range is checked on the double, as converting a double beyond int is undefined.
    // Fractions are cut towards zero as before.
    int integer(const QJsonObject& json, const QString& key, int fallback, int lowest, int highest,
                const QString& problem)
    {
        // Read as a double first, so the range test runs before any conversion to int.
        const double value = number(json, key, fallback);
        // Admits values from lowest up to, but not including, highest + 1: with highest 359, 359.9
        // passes and int() cuts it to 359.
        if (!(value >= lowest && value < highest + 1.0)) {
            fail(problem);
            return fallback;
        }
        return int(value);
    }

    // A value that is not a boolean is a fault; toBool then gives fallback.
    bool flag(const QJsonObject& json, const QString& key, bool fallback)
    {
        const QJsonValue value = json.value(key);
        if (value.isUndefined())
            return fallback;
        if (!value.isBool())
            fail(QStringLiteral("\"%1\" doğru/yanlış olmalı").arg(key));
        return value.toBool(fallback);
    }

    // A present value that is not a valid color text is a fault, and that includes any non-string,
    // since it reads as an empty text; the invalid color is returned.
    QColor color(const QJsonObject& json, const QString& key, const QColor& fallback)
    {
        const QJsonValue value = json.value(key);
        if (value.isUndefined())
            return fallback;
        const QColor result = QColor::fromString(value.toString());
        if (!result.isValid())
            fail(QStringLiteral("\"%1\" değeri renk değil: \"%2\"").arg(key, quotedPiece(value.toString())));
        return result;
    }

    // Keeps the first message only, and always returns false, so callers can return its result
    // directly.
    bool fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    // m_objects and m_letters are totals over the whole template, for the checks at the end of
    // read.
    QString m_error;
    qsizetype m_objects = 0;
    qsizetype m_letters = 0;
};

// An expression's fault is a sentence of its own already; the message around it ends it.
QString withoutFullStop(QString problem)
{
    // "x." becomes "x", so the message that wraps it, which ends in its own full stop, does not
    // show two.
    if (problem.endsWith(QLatin1Char('.')))
        problem.chop(1);
    return problem;
}

} // namespace

// Every page field and each band's kind, name, height and objects are always written, even when
// empty or default; the other band fields only when set, and page objects only when there are any.
// Reading treats absent lists as empty.
QByteArray reportTemplateToJson(const ReportTemplate& report)
{
    QJsonObject root;
    root.insert(versionKey, formatVersion);
    root.insert(QStringLiteral("name"), report.name);
    QJsonObject page;
    page.insert(QStringLiteral("width"), report.page.width);
    page.insert(QStringLiteral("height"), report.page.height);
    page.insert(QStringLiteral("endless"), report.page.endless);
    QJsonObject margins;
    margins.insert(QStringLiteral("left"), report.page.margins.left());
    margins.insert(QStringLiteral("top"), report.page.margins.top());
    margins.insert(QStringLiteral("right"), report.page.margins.right());
    margins.insert(QStringLiteral("bottom"), report.page.margins.bottom());
    page.insert(QStringLiteral("margins"), margins);
    root.insert(QStringLiteral("page"), page);
    if (!report.pageObjects.isEmpty())
        root.insert(QStringLiteral("pageObjects"), objectsToJson(report.pageObjects));
    QJsonArray bands;
    for (const ReportBand& band : report.bands) {
        QJsonObject json;
        json.insert(QStringLiteral("kind"), nameOf(bandKinds, band.kind));
        json.insert(QStringLiteral("name"), band.name);
        json.insert(QStringLiteral("height"), band.height);
        if (!band.dataSet.isEmpty())
            json.insert(QStringLiteral("dataSet"), band.dataSet);
        if (!band.condition.isEmpty())
            json.insert(QStringLiteral("condition"), band.condition);
        if (!band.group.isEmpty())
            json.insert(QStringLiteral("group"), band.group);
        if (band.spaceBefore != 0)
            json.insert(QStringLiteral("spaceBefore"), band.spaceBefore);
        if (!band.visibleIf.isEmpty())
            json.insert(QStringLiteral("visibleIf"), band.visibleIf);
        json.insert(QStringLiteral("objects"), objectsToJson(band.objects));
        bands.append(json);
    }
    root.insert(QStringLiteral("bands"), bands);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace {

QString tooLargeText()
{
    // Shifting by 20 gives whole mebibytes and drops any remainder.
    return QStringLiteral("dosya bir şablon için fazla büyük (en çok %1 MB)").arg(reportTemplateMaximumBytes >> 20);
}

} // namespace

// The size is checked before parsing, so oversized input is never parsed. report is written only
// on success and otherwise keeps what it held; error may be null.
bool reportTemplateFromJson(const QByteArray& json, ReportTemplate* report, QString* error)
{
    if (json.size() > reportTemplateMaximumBytes) {
        if (error)
            *error = tooLargeText();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A valid document whose top level is an array or a scalar is refused with the same message.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = QStringLiteral("dosya geçerli bir JSON değil (konum %1)").arg(countText(parseError.offset));
        return false;
    }
    ReportTemplate result;
    Reader reader;
    if (!reader.read(document.object(), &result)) {
        if (error)
            *error = reader.error();
        return false;
    }
    *report = result;
    return true;
}

bool loadReportTemplate(const QString& fileName, ReportTemplate* report, QString* error)
{
    // A relative name is taken against the current folder; separators are normalised first, so
    // native ones work.
    const QString path = QDir::current().absoluteFilePath(QDir::fromNativeSeparators(fileName));
    QString problem;
    // The shop's database file is refused before it is opened.
    if (isShopDatabaseFile(path)) {
        problem = QStringLiteral("bu dosya programın kullandığı veritabanının dosyasıdır");
    } else {
        // Only a regular file is read: a template named after a device, a FIFO or a socket would hold the till at
        // every payment. No more than the limit and one byte is read: the parser refuses a file that fills them.
        const RegularFileRead read = readRegularFile(path, reportTemplateMaximumBytes + 1);
        // Only Read goes on to the parser; every other status sets a message and falls through to
        // the shared error below.
        switch (read.status) {
        case RegularFileRead::Status::Read: {
            ReportTemplate loaded;
            // A parse failure leaves its message in problem and breaks to the shared error.
            if (reportTemplateFromJson(read.bytes, &loaded, &problem)) {
                *report = loaded;
                return true;
            }
            break;
        }
        case RegularFileRead::Status::TooLarge:
            problem = tooLargeText();
            break;
        case RegularFileRead::Status::Missing:
            problem = QStringLiteral("dosya bulunamadı");
            break;
        case RegularFileRead::Status::NotRegularFile:
            problem = QStringLiteral("bu ad bir dosyanın değil, bir aygıtın, borunun ya da klasörün adı");
            break;
        case RegularFileRead::Status::CannotOpen:
            problem = QStringLiteral("dosya açılamadı");
            break;
        case RegularFileRead::Status::ReadFailed:
            problem = QStringLiteral("dosya okunamadı");
            break;
        }
    }
    // Only the file's own name, not its folder, appears in the message.
    if (error) {
        *error = QStringLiteral("\"%1\" şablon dosyası yüklenemedi: %2.")
                     .arg(quotedPath(QFileInfo(fileName).fileName()), withoutFullStop(problem));
    }
    return false;
}

bool saveReportTemplate(const QString& fileName, const ReportTemplate& report, QString* error)
{
    // The template's own output is read back before writing, so the limits and expression checks
    // apply to what is saved.
    const QByteArray json = reportTemplateToJson(report);
    QString problem;
    ReportTemplate read;
    if (!reportTemplateFromJson(json, &read, &problem)) {
        // A file that the next load would refuse only moves the fault to the next sale.
        if (error)
            *error = QStringLiteral("\"%1\" şablon dosyası kaydedilmedi: %2.")
                         .arg(quotedPath(QFileInfo(fileName).fileName()), withoutFullStop(problem));
        return false;
    }
    QString failure;
    if (!writeFileWhole(QDir::current().absoluteFilePath(fileName), json, &failure)) {
        if (error)
            *error = QStringLiteral("\"%1\" şablon dosyası yazılamadı:\n%2")
                         .arg(quotedPath(QFileInfo(fileName).fileName()), failure);
        return false;
    }
    return true;
}

// Same round trip as saving, with nothing written; the template read back is thrown away.
bool checkReportTemplate(const ReportTemplate& report, QString* error)
{
    ReportTemplate read;
    return reportTemplateFromJson(reportTemplateToJson(report), &read, error);
}

QStringList reportTemplateFiles(const QDir& folder)
{
    // Names only, not paths, in no particular order; QDir::Files leaves folders out.
    return folder.entryList({QStringLiteral("*.") + reportTemplateExtension}, QDir::Files, QDir::Unsorted);
}

// The built-in builder is kept so reset can call it again; the template in force starts as the
// built-in one.
ReportTemplateInForce::ReportTemplateInForce(BuiltIn builtIn) : m_builtIn(builtIn), m_current(builtIn()) {}

bool ReportTemplateInForce::loadFile(const QString& fileName, QString* error)
{
    ReportTemplate loaded;
    // A failed load also drops any file in force, goes back to the built-in template and says so
    // at the end of the error.
    if (!loadReportTemplate(fileName, &loaded, error)) {
        reset();
        if (error)
            *error += QStringLiteral(" Yerleşik şablon kullanılacak.");
        return false;
    }
    m_current = loaded;
    m_fileName = fileName;
    return true;
}

// Takes the template as given, without the checks that loading applies.
void ReportTemplateInForce::keep(const ReportTemplate& report, const QString& fileName)
{
    m_current = report;
    m_fileName = fileName;
}

void ReportTemplateInForce::reset()
{
    m_current = m_builtIn();
    m_fileName.clear();
}

} // namespace karven
