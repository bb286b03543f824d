#pragma once

#include "platform/Currency.h"
#include "report/BuiltinReports.h"
#include "report/ReportDesign.h"
#include "report/ReportLayout.h"

#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace karven::test {

// A fixed moment for [Date] and [Time].
inline QDateTime reportMoment()
{
    return QDateTime(QDate(2024, 3, 9), QTime(14, 5, 30));
}

// A money value for a data set field, from exact decimal text ("12.50").
inline QVariant moneyField(const char* amount)
{
    return QVariant::fromValue(Currency::fromDecimalText(QString::fromLatin1(amount)));
}

// Every text of every laid-out page, in order.
inline QStringList allTexts(const ReportDocument& document)
{
    QStringList texts;
    for (const ReportPage& page : document.pages)
        texts += page.texts();
    return texts;
}

inline ReportDocument laidOut(const ReportTemplate& report, const ReportData& data)
{
    ReportDocument document;
    QString error;
    if (!layoutReport(report, data, reportMoment(), &document, &error))
        qWarning("layout failed: %s", qPrintable(error));
    return document;
}

// Output of a poppler tool on a file ("pdftotext -layout f -", "pdfinfo f").
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString& path)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

inline QVariantMap receiptLine(const QString& name, int quantity, const char* price, const char* amount)
{
    return {{QStringLiteral("SatisNo"), 1234},
            {QStringLiteral("UrunAdi"), name},
            {QStringLiteral("BirimAdedi"), QVariant::fromValue(Currency::fromUnits(quantity))},
            {QStringLiteral("BirimSatisFiyati"), moneyField(price)},
            {QStringLiteral("UrunSatisTutari"), moneyField(amount)}};
}

// A three-line receipt of a small shop, with the given discount and paid total.
inline ReportData sampleReceiptData(const char* discount, const char* paid)
{
    ReportData data;
    data.addDataSet(reportNames::cartLines, {receiptLine(QStringLiteral("Ekmek"), 2, "5", "10"),
                                             receiptLine(QStringLiteral("Süt"), 1, "25.5", "25.5"),
                                             receiptLine(QStringLiteral("Yumurta"), 3, "4.25", "12.75")});
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), QStringLiteral("ŞEN BAKKAL")},
                                         {QStringLiteral("Notlar"), QStringLiteral("Yine bekleriz")},
                                         {QStringLiteral("Adres"), QStringLiteral("Atatürk Cad. No 5")}}});
    data.addDataSet(reportNames::receiptFooter, {{{QStringLiteral("Alan1"), QStringLiteral("Yönetici : Ali")},
                                                  {QStringLiteral("Alan2"), QStringLiteral("Ödeme Türü : NAKIT")},
                                                  {QStringLiteral("Alan3"), QString()}}});
    data.setVariable(reportNames::receiptDiscount, moneyField(discount));
    data.setVariable(reportNames::receiptPaidTotal, moneyField(paid));
    return data;
}

// The receipt's total: the sum in its first footer band.
inline DesignObjectRef receiptTotal(const ReportTemplate& report)
{
    for (int band = 0; band < report.bands.size(); ++band) {
        const QList<ReportObject>& objects = report.bands.at(band).objects;
        for (int i = 0; i < objects.size(); ++i) {
            if (objects.at(i).text.startsWith(QStringLiteral("[SUM(")))
                return {band, i};
        }
    }
    return {};
}

} // namespace karven::test
