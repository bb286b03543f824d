// libFuzzer target: one template text (UTF-8) through the expression checker and evaluator, with data sets,
// variables at the edges of the money range and a band to sum over. The data is of the kinds the program hands a
// report (money, whole numbers, texts); only the text comes from outside. Built only by tools/fuzz.sh.
#include "report/BuiltinReports.h"
#include "report/ReportExpression.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <limits>

using namespace karven;

namespace {

struct Scope
{
    Scope()
    {
        const auto money = [](qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); };
        data.addDataSet(QStringLiteral("D"), {{{QStringLiteral("A"), money(12500)},
                                               {QStringLiteral("B"), QStringLiteral("Ekmek")},
                                               {QStringLiteral("C"), 7},
                                               {QStringLiteral("E"), QDate(2024, 3, 9)}},
                                              {{QStringLiteral("A"), money(std::numeric_limits<qint64>::max())},
                                               {QStringLiteral("B"), QStringLiteral("1.234,50")},
                                               {QStringLiteral("C"), -0.5}}});
        data.setVariable(QStringLiteral("EnBuyuk"), money(std::numeric_limits<qint64>::max()));
        data.setVariable(QStringLiteral("EnKucuk"), money(std::numeric_limits<qint64>::min()));
        data.setVariable(QStringLiteral("Indirim"), money(25000));
        scope.data = &data;
        scope.now = QDateTime(QDate(2024, 3, 9), QTime(14, 5, 30));
        scope.aggregates.insert(QStringLiteral("masterdata1"), {QStringLiteral("D"), {0, 1}});
    }
    ReportData data;
    ReportScope scope;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // KARVEN_FUZZ_SEEDS=<folder>: every [expression] and condition of the built-in templates is written there.
    const QString seeds = qEnvironmentVariable("KARVEN_FUZZ_SEEDS");
    if (seeds.isEmpty())
        return 0;
    QDir().mkpath(seeds);
    int count = 0;
    const auto seed = [&](const QString& text) {
        if (text.isEmpty())
            return;
        QFile file(QDir(seeds).filePath(QStringLiteral("ifade-%1").arg(++count)));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    };
    for (const ReportTemplate& builtIn :
         {receiptReport(), barcodeLabelReport(), lowStockReport(), inventoryReport(), daySummaryReport()}) {
        for (const ReportBand& band : builtIn.bands) {
            seed(band.condition);
            seed(band.visibleIf);
            for (const ReportObject& object : band.objects) {
                if (object.text.contains(QLatin1Char('[')))
                    seed(object.text);
                seed(object.visibleIf);
            }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static const Scope fixed;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size));
    QString error;
    checkReportText(text, &error);
    error.clear();
    expandReportText(text, QStringLiteral("%2.2n"), fixed.scope, &error);
    error.clear();
    evaluateReportExpression(text, fixed.scope, &error);
    error.clear();
    reportConditionHolds(text, fixed.scope, &error);
    return 0;
}
