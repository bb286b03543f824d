#include "catalogue/logic/LabelPrinting.h"

#include "platform/Settings.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"

#include <QVariantMap>

namespace karven {

namespace {

ReportTemplate& layoutInForce()
{
    static ReportTemplate layout = barcodeLabelReport();
    return layout;
}

QVariant money(Currency value)
{
    return QVariant::fromValue(value);
}

} // namespace

const ReportTemplate& LabelLayout::current()
{
    return layoutInForce();
}

bool LabelLayout::loadFile(const QString& fileName, QString* error)
{
    ReportTemplate loaded = barcodeLabelReport();
    const bool ok = loadReportTemplate(fileName, &loaded, error);
    layoutInForce() = ok ? loaded : barcodeLabelReport();
    return ok;
}

void LabelLayout::reset()
{
    layoutInForce() = barcodeLabelReport();
}

ReportData labelData(const QList<Product>& products)
{
    QList<QVariantMap> rows;
    for (const Product& p : products) {
        rows << QVariantMap{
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
    ReportData data;
    data.addDataSet(reportNames::products, rows);
    return data;
}

QString labelPrinterName()
{
    return settings::BarkodYazicisi.value();
}

} // namespace karven
