// karven-gendata <path> [--seed N] [--scale F] [--last-day YYYY-MM-DD]: fills a new database with a large shop.
#include "bench/ShopGenerator.h"
#include "platform/NumericLocale.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // The application object is built before the parser, because process() reads its arguments
    // from it.
    QCoreApplication app(argc, argv);
    karven::resetNumericLocale();
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Büyük bir dükkânın verisiyle yeni bir veritabanı oluşturur."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("veritabani"), QStringLiteral("Oluşturulacak veritabanı dosyası"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Rastgele sayı tohumu (varsayılan 1)"),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Büyüklük çarpanı (varsayılan 1)"),
                                   QStringLiteral("F"), QStringLiteral("1"));
    const QCommandLineOption lastDay(QStringLiteral("last-day"),
                                     QStringLiteral("Son satışın günü, YYYY-AA-GG (varsayılan bugün)"),
                                     QStringLiteral("gün"));
    parser.addOptions({seed, scale, lastDay});
    // process() handles --help and unknown options itself, printing and ending the process before
    // any of the checks below run.
    parser.process(app);

    const QStringList paths = parser.positionalArguments();
    karven::bench::ShopOptions options;
    bool seedOk = false;
    bool scaleOk = false;
    // toULongLong rejects a sign or any non-digit, so "--seed -1" leaves seedOk false and ends in
    // the help text with exit code 2.
    options.seed = parser.value(seed).toULongLong(&seedOk);
    options.scale = parser.value(scale).toDouble(&scaleOk);
    // An unset --last-day leaves lastDay as a null QDate, and only a set but unparsable one is
    // rejected below, such as day 31 of a 30-day month.
    if (parser.isSet(lastDay))
        options.lastDay = QDate::fromString(parser.value(lastDay), Qt::ISODate);
    // Exit code 2 marks bad arguments, while 1 marks a failed generation.
    if (paths.size() != 1 || !seedOk || !scaleOk || options.scale <= 0 ||
        (parser.isSet(lastDay) && !options.lastDay.isValid())) {
        err << parser.helpText();
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    QString error;
    // Each stage line shows the elapsed time in a six-wide field with one decimal, so 12345 ms
    // prints as "  12.3 s".
    const bool ok = karven::bench::generateShop(paths.first(), options, &error, [&](const QString& stage) {
        err << QStringLiteral("%1 s  %2\n").arg(timer.elapsed() / 1000.0, 6, 'f', 1).arg(stage);
        err.flush();
    });
    if (!ok) {
        err << error << '\n';
        return 1;
    }
    err << QStringLiteral("%1 s  bitti\n").arg(timer.elapsed() / 1000.0, 6, 'f', 1);
    return 0;
}
