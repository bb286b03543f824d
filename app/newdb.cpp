// karven-newdb <path>: creates an empty shop database; an existing file is never overwritten.
// karven-newdb --rebuild-aggregates <path>: makes the per-day totals of a shop database again from its rows.
#include "data/DailyTotalsStore.h"
#include "data/Database.h"
#include "platform/NumericLocale.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int rebuildAggregates(const QString& path, QTextStream& err)
{
    const QString connection = QStringLiteral("karven-newdb");
    QString error;
    {
        const karven::OpenResult opened = karven::Database::open(path, connection);
        error = opened.error;
        if (opened.ok())
            karven::DailyTotalsStore(opened.db).rebuild(&error);
    }
    karven::Database::close(connection);
    if (!error.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    karven::resetNumericLocale();
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--rebuild-aggregates"))
        return rebuildAggregates(args.at(2), err);
    if (args.size() != 2 || args.at(1).startsWith(QLatin1String("--"))) {
        err << "Kullanım: karven-newdb <veritabanı dosyası>\n"
               "          karven-newdb --rebuild-aggregates <veritabanı dosyası>\n";
        return 2;
    }
    QString error;
    if (!karven::Database::create(args.at(1), &error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
