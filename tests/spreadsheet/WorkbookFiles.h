#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace karven::test {

// A zip of the given parts, for workbooks no writer makes on purpose (broken XML, odd references).
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts);

// A minimal .xlsx: one worksheet per entry (name, the XML inside <sheetData>), and the shared strings given.
bool writeHandmadeXlsx(const QString& path, const QList<QPair<QString, QByteArray>>& sheets,
                       const QStringList& sharedStrings = {});

// A part of count letters (or units, when given) between head and tail, deflated without ever being held whole:
// a small file that inflates to any size. declaredSize, when set, is what the zip's directory says the part
// inflates to.
struct InflatingPart
{
    QString name;
    QByteArray head;
    qint64 count = 0;
    QByteArray tail;
    std::optional<quint64> declaredSize;
    QByteArray unit = "a";
};

// writeHandmadeXlsx's workbook of one sheet "Sayfa1" (cells inside <sheetData>) with the shared strings given,
// and the part big put in place of its part of that name, or added.
bool writeInflatingXlsx(const QString& path, const QByteArray& cells, const QStringList& sharedStrings,
                        const InflatingPart& big);

// One part of a zip file; empty when it is missing.
QByteArray readZipPart(const QString& path, const QString& name);
// Every part of a zip file with its name, in the zip's order.
QList<QPair<QString, QByteArray>> readZipParts(const QString& path);

// Every part of a workbook, without the times it was written at (docProps/core.xml): what two writes of the same
// rows must hold alike.
QList<QPair<QString, QByteArray>> workbookParts(const QString& path);
// Fails the test where the parts differ, naming the part.
void expectSameParts(const QList<QPair<QString, QByteArray>>& actual,
                     const QList<QPair<QString, QByteArray>>& expected);

} // namespace karven::test
