#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

namespace karven {

// Template files: our own JSON format with the extension ".sablon". Every built-in layout can be
// written to such a file and read back unchanged.
inline const QString reportTemplateExtension = QStringLiteral("sablon");

// Far above any real template (the built-in ones are under 16 KB; pictures are named, not embedded): a file or a
// text beyond these is refused before the JSON is parsed or the text's expressions are.
inline constexpr qsizetype reportTemplateMaximumBytes = 2 * 1024 * 1024;
inline constexpr qsizetype reportTemplateMaximumTextLength = 50000;
// What a template may hold, where a receipt's layout costs more with each: far above any real template (the
// built-in ones have at most 7 bands, 46 objects in one band (or on the page), 52 objects and 1 710 letters in
// all). The page's objects count as one band.
inline constexpr qsizetype reportTemplateMaximumBands = 100;
inline constexpr qsizetype reportTemplateMaximumBandObjects = 300;
inline constexpr qsizetype reportTemplateMaximumObjects = 1000;
inline constexpr qsizetype reportTemplateMaximumLetters = 100000;
// The letters of the objects' texts in one band that is laid out again for every row or group of its data (the
// cart band of a receipt), where a long text wrapped in a narrow box costs every line again: the built-in ones
// hold at most about 300.
inline constexpr qsizetype reportTemplateMaximumRepeatedLetters = 1200;
// A barcode's narrowest bar, in mm: wider than any printer prints a symbol a scanner reads.
inline constexpr double reportTemplateMaximumModuleWidth = 10;

QByteArray reportTemplateToJson(const ReportTemplate& report);
// Reads a template; false and a Turkish description of the first fault when the text is not one.
bool reportTemplateFromJson(const QByteArray& json, ReportTemplate* report, QString* error);

// Loads a template file (a relative name is taken from the working folder). A missing or broken file
// leaves *report as it was (the built-in template stays) and gives a Turkish message naming the file.
bool loadReportTemplate(const QString& fileName, ReportTemplate* report, QString* error);
// Writes a template file; what loading it would refuse is not written, and the message names the fault.
bool saveReportTemplate(const QString& fileName, const ReportTemplate& report, QString* error);
// The loader's rules on a template made in memory: false and the fault loading its file would give.
bool checkReportTemplate(const ReportTemplate& report, QString* error);

// The names (without folder) of the template files in a folder, in the order the folder lists them.
QStringList reportTemplateFiles(const QDir& folder);

// A report's template for the program's run: the built-in layout until a template file is loaded into it,
// then that file's layout until the next load. A file that cannot be loaded puts the built-in layout back.
// The template editor may leave a template of its own in force, saved to a file or not.
class ReportTemplateInForce
{
public:
    using BuiltIn = ReportTemplate (*)();

    explicit ReportTemplateInForce(BuiltIn builtIn);

    const ReportTemplate& current() const { return m_current; }
    // The file the layout came from, as it was named when loaded; empty while the built-in one is in force.
    const QString& fileName() const { return m_fileName; }
    bool loadFile(const QString& fileName, QString* error);
    // What the template editor leaves in force: report, with the file it was opened from or saved to (empty
    // for none), which the next load of a file replaces.
    void keep(const ReportTemplate& report, const QString& fileName);
    void reset();

private:
    BuiltIn m_builtIn;
    ReportTemplate m_current;
    QString m_fileName;
};

} // namespace karven
