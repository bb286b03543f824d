// libFuzzer target: a template file's bytes through reportTemplateFromJson and, when they make a template, through
// the layout of a receipt's data, as a sale would print it. Built only by tools/fuzz.sh.
#include "report/BuiltinReports.h"
#include "report/ReportLayout.h"
#include "report/ReportTemplateFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace karven;

namespace {

// Builds a data set in the shape of a receipt, so that fuzzed templates are laid out against
// values of the kinds a sale prints: money as Currency, whole numbers and Turkish texts with
// dotted and undotted letters.
ReportData receiptLikeData()
{
    // Each line's total is the raw quantity times the raw price divided by 10000; for "Ekmek" that
    // is 20000 × 50000 / 10000 = 100000 raw.
    const auto line = [](const char* name, qint64 quantity, qint64 price) {
        return QVariantMap{
            {QStringLiteral("SatisNo"), 1234},
            {QStringLiteral("UrunAdi"), QString::fromUtf8(name)},
            {QStringLiteral("BirimAdedi"), QVariant::fromValue(Currency::fromRaw(quantity))},
            {QStringLiteral("BirimSatisFiyati"), QVariant::fromValue(Currency::fromRaw(price))},
            {QStringLiteral("UrunSatisTutari"), QVariant::fromValue(Currency::fromRaw(quantity * price / 10000))},
            {QStringLiteral("SeriNumarasi"), QStringLiteral("8690001000011")}};
    };
    ReportData data;
    const QList<QVariantMap> lines = {line("Ekmek", 20000, 50000), line("Süt", 10000, 255000),
                                      line("ÇİKOLATA 250 G", 30000, 42500)};
    // The same three lines serve as cart lines and as products, so a template that reads either
    // data set finds rows.
    data.addDataSet(reportNames::cartLines, lines);
    data.addDataSet(reportNames::products, lines);
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), QStringLiteral("ŞEN BAKKAL")},
                                         {QStringLiteral("Adres"), QStringLiteral("Atatürk Cad. No 5")},
                                         {QStringLiteral("Notlar"), QStringLiteral("Yine bekleriz")}}});
    data.addDataSet(reportNames::receiptFooter, {{{QStringLiteral("Alan1"), QStringLiteral("Yönetici : Ali")}}});
    data.setVariable(reportNames::receiptDiscount, QVariant::fromValue(Currency::fromRaw(32500)));
    data.setVariable(reportNames::receiptPaidTotal, QVariant::fromValue(Currency::fromRaw(450000)));
    return data;
}

} // namespace

// The offscreen platform is chosen before the QGuiApplication is made, so it starts without a
// display; the application is never deleted and lives for the whole run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    // KARVEN_FUZZ_SEEDS=<folder>: the built-in templates are written there first, as the corpus to start from.
    const QString seeds = qEnvironmentVariable("KARVEN_FUZZ_SEEDS");
    // Seeding is skipped unless the variable is set; each built-in is written as JSON under its
    // own name with a ".sablon" ending.
    if (!seeds.isEmpty()) {
        QDir().mkpath(seeds);
        for (const ReportTemplate& builtIn :
             {receiptReport(), barcodeLabelReport(), lowStockReport(), inventoryReport(), daySummaryReport()}) {
            QFile file(QDir(seeds).filePath(builtIn.name + QStringLiteral(".sablon")));
            if (file.open(QIODevice::WriteOnly))
                file.write(reportTemplateToJson(builtIn));
        }
    }
    return 0;
}

// The data is built once and shared by every input; only the template varies. The time is fixed,
// so a finding lays out the same way when replayed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static const ReportData data = receiptLikeData();
    ReportTemplate report;
    QString error;
    // Bytes that do not make a template end the run here; the layout's error is ignored too, as
    // only crashes, leaks and hangs count.
    if (!reportTemplateFromJson(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)), &report, &error))
        return 0;
    ReportDocument document;
    layoutReport(report, data, QDateTime(QDate(2024, 3, 9), QTime(14, 5, 30)), &document, &error);
    return 0;
}
