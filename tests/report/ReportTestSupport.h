#pragma once

#include "platform/Currency.h"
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

} // namespace karven::test
