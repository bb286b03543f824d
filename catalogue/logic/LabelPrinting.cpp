/*
 * Builds the data and checks for barcode label reports. A single label layout is shared for the
 * program's run. A loaded file replaces it only when it also lays out one sample label, and
 * otherwise the built-in label comes back. Each product becomes a map of every Urunler column
 * under the products data set name, or a narrower row of only the columns a layout mentions, so
 * large batches keep less data until printed.
 */
#include "catalogue/logic/LabelPrinting.h"

#include "platform/QuotedText.h"
#include "platform/Settings.h"
#include "report/BuiltinReports.h"
#include "report/ReportPages.h"
#include "report/ReportTemplateFile.h"

#include <QVariantMap>

namespace karven {

namespace {

// Keeps the Currency type inside the QVariant rather than turning it into a plain number.
QVariant money(Currency value)
{
    return QVariant::fromValue(value);
}

} // namespace

ReportTemplateInForce& LabelLayout::inForce()
{
    // Built from barcodeLabelReport on the first call and shared by every later call, so a file
    // loaded once stays in force until reset or another load.
    static ReportTemplateInForce layout(barcodeLabelReport);
    return layout;
}

bool LabelLayout::loadFile(const QString& fileName, QString* error)
{
    if (!inForce().loadFile(fileName, error))
        return false; // the message says the built-in label stands in
    // A file that loads but cannot place the sample label is not kept: the layout is reset to the
    // built-in label, and the message from labelLaysOut gets the sentence saying the built-in
    // template will be used.
    QString problem;
    if (labelLaysOut(current(), labelSampleData(), QStringLiteral("\"%1\" etiket tasarımı").arg(quotedPath(fileName)),
                     &problem))
        return true;
    reset();
    if (error)
        *error = problem + QStringLiteral(" Yerleşik şablon kullanılacak.");
    return false;
}

QVariantMap labelRow(const Product& p)
{
    // An invalid expiry date becomes a null QVariant instead of an invalid QDate.
    return QVariantMap{
        {QStringLiteral("UrunNo"), p.UrunNo},
        {QStringLiteral("UstKategori"), p.UstKategori},
        {QStringLiteral("UrunAdi"), p.UrunAdi},
        {QStringLiteral("UrunAciklamasi"), p.UrunAciklamasi},
        {QStringLiteral("KategoriNo"), p.KategoriNo},
        {QStringLiteral("UreticiNo"), p.UreticiNo},
        {QStringLiteral("SeriNumarasi"), p.SeriNumarasi},
        {QStringLiteral("SonKullanmaTarihi"),
         p.SonKullanmaTarihi.isValid() ? QVariant(p.SonKullanmaTarihi) : QVariant()},
        {QStringLiteral("StoktakiBirimMiktari"), money(p.StoktakiBirimMiktari)},
        {QStringLiteral("BirimAlisFiyati"), money(p.BirimAlisFiyati)},
        {QStringLiteral("BirimSatisFiyati"), money(p.BirimSatisFiyati)},
        {QStringLiteral("BarkodFiyat2"), money(p.BarkodFiyat2)},
        {QStringLiteral("GrupAdi"), p.GrupAdi},
        {QStringLiteral("URUN_RESIM"), p.URUN_RESIM},
        {QStringLiteral("HIZLIBUTON_NO"), p.HIZLIBUTON_NO},
        {QStringLiteral("BUTON_RENK"), p.BUTON_RENK},
        {QStringLiteral("BirimSatisFiyati2"), money(p.BirimSatisFiyati2)},
        {QStringLiteral("LIMIT"), money(p.LIMIT)},
        {QStringLiteral("marka"), p.marka},
        {QStringLiteral("model"), p.model},
        {QStringLiteral("renk"), p.renk},
        {QStringLiteral("beden"), p.beden},
    };
}

LabelRows labelRowsFor(const ReportTemplate& layout)
{
    QStringList texts;
    const auto take = [&texts](const QList<ReportObject>& objects) {
        for (const ReportObject& object : objects)
            texts << object.text << object.visibleIf;
    };
    take(layout.pageObjects);
    for (const ReportBand& band : layout.bands) {
        texts << band.condition << band.visibleIf;
        take(band.objects);
    }
    // The 0x1f separator keeps a column name from being matched across the end of one text and the
    // start of the next.
    const QString named = texts.join(QChar(0x1f));
    QStringList columns;
    // The keys of an empty product's row give every column name. QVariantMap iterates in key
    // order, so columns come out sorted, not in the labelRow order.
    const QVariantMap every = labelRow(Product());
    for (auto it = every.cbegin(); it != every.cend(); ++it) {
        // This is a case-insensitive substring test, so a layout that names only
        // "BirimSatisFiyati2" also brings in "BirimSatisFiyati".
        if (named.contains(it.key(), Qt::CaseInsensitive))
            columns << it.key();
    }
    // The lambda holds its own copy of columns and returns each product's values in that same
    // order.
    return {columns, [columns](const Product& product) {
                const QVariantMap row = labelRow(product);
                QVariantList values;
                values.reserve(columns.size());
                for (const QString& column : columns)
                    values.append(row.value(column));
                return values;
            }};
}

ReportData labelData(const QList<QVariantMap>& rows)
{
    ReportData data;
    data.addDataSet(reportNames::products, rows);
    return data;
}

ReportData labelData(RowTable rows)
{
    ReportData data;
    data.addTable(reportNames::products, std::move(rows));
    return data;
}

bool labelLaysOut(const ReportTemplate& report, const ReportData& oneLabel, const QString& what, QString* error)
{
    QString problem;
    if (checkReportLayout(report, oneLabel, &problem))
        return true;
    if (error) {
        // The trailing period is added so the sentence reads evenly. For example, what
        // "\"etiket.sablon\" etiket tasarımı" gives "\"etiket.sablon\" etiket tasarımı örnek bir
        // etiketle yerleştirilemedi: <problem>."
        if (!problem.endsWith(QLatin1Char('.')))
            problem += QLatin1Char('.');
        *error = QStringLiteral("%1 örnek bir etiketle yerleştirilemedi: %2").arg(what, problem);
    }
    return false;
}

ReportData labelData(const QList<Product>& products)
{
    QList<QVariantMap> rows;
    rows.reserve(products.size());
    for (const Product& p : products)
        rows << labelRow(p);
    return labelData(rows);
}

Product labelSampleProduct()
{
    Product sample;
    sample.UrunNo = 1;
    sample.UrunAdi = QStringLiteral("ÖRNEK ÜRÜN ADI");
    sample.SeriNumarasi = QStringLiteral("8690000000012");
    sample.GrupAdi = QStringLiteral("GENEL");
    sample.StoktakiBirimMiktari = Currency::fromUnits(10);
    sample.BirimAlisFiyati = Currency::fromDecimalText(QStringLiteral("9.75"));
    sample.BirimSatisFiyati = Currency::fromDecimalText(QStringLiteral("12.50"));
    // The second sale price copies the first, so layouts that print either one show a value.
    sample.BirimSatisFiyati2 = sample.BirimSatisFiyati;
    return sample;
}

ReportData labelSampleData()
{
    return labelData({labelSampleProduct()});
}

bool checkLabelLayout(const ReportTemplate& report, QString* error)
{
    // The template's own check runs first, and the sample layout is tried only when that check
    // passes.
    return checkReportTemplate(report, error) &&
           labelLaysOut(report, labelSampleData(), QStringLiteral("Etiket tasarımı"), error);
}

QString labelPrinterName()
{
    return settings::BarkodYazicisi.value();
}

} // namespace karven
