#pragma once

#include "platform/Currency.h"
#include "platform/TextFit.h"
#include "report/BuiltinReports.h"
#include "report/ReportDesign.h"
#include "report/ReportLayout.h"

#include <QDateTime>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>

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

// Two barcode labels ("Bir" 72000001 and "Iki" 72000002): two pages.
inline ReportDocument twoLabels()
{
    auto product = [](const char* name, const char* barcode) {
        return QVariantMap{{QStringLiteral("UrunAdi"), QString::fromLatin1(name)},
                           {QStringLiteral("SeriNumarasi"), QString::fromLatin1(barcode)},
                           {QStringLiteral("BirimSatisFiyati"), 5}};
    };
    ReportData data;
    data.addDataSet(reportNames::products, {product("Bir", "72000001"), product("Iki", "72000002")});
    return laidOut(barcodeLabelReport(), data);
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

// A word of a PDF as a reader sees it: its text and where it is printed (points from the page's top-left corner).
struct PlacedPdfWord
{
    int page = 0; // from 1
    QString text;
    QRectF box;
};

// Every word of a PDF with its place, as pdftotext reads them.
inline QList<PlacedPdfWord> pdfWordPlaces(const QString& path)
{
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageStart(QStringLiteral("<page "));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PlacedPdfWord> words;
    int page = 0;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (line.contains(pageStart))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch())
            continue;
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({page, text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

// The figures a reader finds right of a caption, on its line, from left to right: the caption's words in a row
// on the page, then every figure word whose middle lies within the caption's line. Empty when the caption is
// not printed; the first place it is printed counts, or the n-th with occurrence.
inline QStringList figuresBeside(const QList<PlacedPdfWord>& words, const QString& caption, int occurrence = 1)
{
    const QStringList parts = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int seen = 0;
    for (qsizetype i = 0; i + parts.size() <= words.size(); ++i) {
        bool match = true;
        for (qsizetype k = 0; k < parts.size() && match; ++k) {
            const PlacedPdfWord& w = words.at(i + k);
            match = w.text == parts.at(k) && w.page == words.at(i).page &&
                    std::abs(w.box.center().y() - words.at(i).box.center().y()) < w.box.height() / 2;
        }
        if (!match || ++seen < occurrence)
            continue;
        const PlacedPdfWord& last = words.at(i + parts.size() - 1);
        QList<PlacedPdfWord> found;
        for (const PlacedPdfWord& w : words) {
            const double middle = w.box.center().y();
            if (w.page == last.page && w.box.left() >= last.box.right() && middle > last.box.top() &&
                middle < last.box.bottom() && isFigureText(w.text))
                found.append(w);
        }
        std::sort(found.begin(), found.end(),
                  [](const PlacedPdfWord& a, const PlacedPdfWord& b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const PlacedPdfWord& w : found)
            texts.append(w.text);
        return texts;
    }
    return {};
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
