// An export in a process of its own, for the tests of what a killed one leaves.
//   rows   writes a new workbook of 2 000 rows, prints "yaziliyor" halfway through its rows and waits there
//   close  the same, waiting once its rows are done, the library's write-out of the workbook held at its start (had it
//          run on meanwhile, the test would see its files come and go)
// It waits to be killed; when its input closes it stops the export and exits.
#include "platform/NumericLocale.h"
#include "spreadsheet/SpreadsheetOpener.h"
#include "spreadsheet/WorkbookWriter.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    karven::resetNumericLocale();
    if (argc != 2 || (std::strcmp(argv[1], "rows") != 0 && std::strcmp(argv[1], "close") != 0)) {
        std::fprintf(stderr, "kullanım: rows | close\n");
        return 2;
    }
    const bool atClose = std::strcmp(argv[1], "close") == 0;
    QList<karven::SheetRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows << karven::SheetRow{karven::SheetCell::number(double(i)),
                                 karven::SheetCell::text(QStringLiteral("ÜRÜN %1").arg(i))};
    std::atomic<bool> inputClosed = false;
    if (atClose) {
        karven::workbook_detail::setWriteOutStart([&] {
            while (!inputClosed)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    }
    bool waited = false;
    int allDone = 0;
    QString error;
    const QString path = karven::writeNewWorkbook(QStringLiteral("Urunler"), QStringLiteral("Sayfa1"), rows, &error,
                                                  [&](qint64 done, qint64 all) {
                                                      // The rows' last question comes before the write-out.
                                                      if (done == all)
                                                          ++allDone;
                                                      if (waited || (atClose ? allDone < 2 : done != all / 2))
                                                          return true;
                                                      waited = true;
                                                      std::printf("yaziliyor\n");
                                                      std::fflush(stdout);
                                                      while (std::getchar() != EOF) {
                                                      }
                                                      inputClosed = true;
                                                      return false;
                                                  });
    return path.isEmpty() ? 1 : 0;
}
