// karven-newdb <path>: creates an empty shop database; an existing file is never overwritten.
#include "data/Database.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Kullanım: karven-newdb <veritabanı dosyası>\n";
        return 2;
    }
    QString error;
    if (!karven::Database::create(args.at(1), &error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
