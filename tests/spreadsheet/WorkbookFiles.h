#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace karven::test {

// A zip of the given parts, for workbooks no writer makes on purpose (broken XML, odd references).
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts);

// A minimal .xlsx: one worksheet per entry (name, the XML inside <sheetData>), and the shared strings given.
bool writeHandmadeXlsx(const QString& path, const QList<QPair<QString, QByteArray>>& sheets,
                       const QStringList& sharedStrings = {});

// One part of a zip file; empty when it is missing.
QByteArray readZipPart(const QString& path, const QString& name);

} // namespace karven::test
