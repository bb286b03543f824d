/*
 * Sets up the program's Turkish look. One fixed table of font pairs serves both single lookups and
 * the font substitutions Qt registers. A single translator held in a function-local static holds
 * Qt's Turkish texts, so installTurkishLook and the test removal act on the same object.
 */
#include "platform/TurkishLook.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

namespace karven {

namespace {

// fontStandIn matches these names without regard to case, while installFontStandIns registers them
// exactly as spelled here.
const std::pair<const char*, const char*> kStandIns[] = {
    {"Arial", "Liberation Sans"},       {"Arial Black", "Liberation Sans"}, {"MS Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},      {"Verdana", "DejaVu Sans"},         {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

QTranslator& qtTurkishTexts()
{
    // Static so it outlives installation, since QCoreApplication keeps only the pointer.
    static QTranslator translator;
    return translator;
}

} // namespace

QString fontStandIn(const QString& family)
{
    for (const auto& [asked, drawn] : kStandIns) {
        if (family.compare(QLatin1String(asked), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(drawn);
    }
    return family;
}

void installFontStandIns()
{
    for (const auto& [asked, drawn] : kStandIns)
        QFont::insertSubstitution(QString::fromLatin1(asked), QString::fromLatin1(drawn));
}

bool loadQtTurkishTranslation(QTranslator& translator)
{
    // The file name is built from "qtbase", "_" and the Turkish locale's names.
    return translator.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void installTurkishLook()
{
    // A failed load installs nothing, so Qt's own texts stay untranslated.
    if (loadQtTurkishTranslation(qtTurkishTexts()))
        QCoreApplication::installTranslator(&qtTurkishTexts());
    QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // For example, 1234,5 rather than 1.234,5.
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(turkish);
    installFontStandIns();
}

void removeQtTurkishTextsForTests()
{
    QCoreApplication::removeTranslator(&qtTurkishTexts());
}

} // namespace karven
