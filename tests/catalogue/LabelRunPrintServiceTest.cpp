// A label run, one job per label, against a print service of the test's own that goes away or hangs midway.
#include "catalogue/LabelRun.h"

#include "platform/Settings.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportWork.h"
#include "support/TestEnvironment.h"
#include "support/TestPrintService.h"

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Builds five products numbered 1 to 5: serials 72000001 to 72000005, and prices from i * 10000
// units, so product 3 gets fromUnits(30000).
QList<Product> fiveProducts()
{
    QList<Product> products;
    for (int i = 1; i <= 5; ++i) {
        Product p;
        p.UrunAdi = QStringLiteral("Ürün %1").arg(i);
        p.SeriNumarasi = QString::number(72000000 + i);
        p.BirimSatisFiyati = Currency::fromUnits(i * 10000);
        products << p;
    }
    return products;
}

} // namespace

TEST(LabelRunPrintService, ARunTheServiceStopsMidwaySaysHowManyLabelsWereSent)
{
    struct Case
    {
        const char* name;
        // Member pointer picking how the service goes away, so both cases share one body. said is
        // the prompt text expected before the count line.
        void (TestPrintService::*stop)();
        const char* said;
    };
    const Case cases[] = {
        {"stopped", &TestPrintService::stop, "\"Etiket\" adlı yazıcı bulunamadı. Yazdırılamadı."},
        {"frozen", &TestPrintService::freeze, "Yazıcı hizmeti yanıt vermiyor; \"Etiket\" yazıcısına yazdırılamadı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears prompt texts left by the previous case, which would otherwise appear in the
        // joined text checked below.
        testPrompt().clear();
        TestPrintService service;
        ASSERT_TRUE(service.started()) << service.failure().toStdString();
        ASSERT_TRUE(service.addPrinter(QStringLiteral("Etiket"))) << service.failure().toStdString();
        ASSERT_TRUE(settings::BarkodYazicisi.set(QStringLiteral("Etiket")));
        setPrintServiceBoundForTests(1'000);
        // Two labels out, then the service goes: page 2 of the run's printing, after page 2 of its layout.
        int seen = 0;
        ReportWork::setPageObserverForTests([&](int page) {
            // ++seen runs only when page is 2, so seen counts page-2 reports alone. It equals 2
            // just once, so the service is stopped exactly once.
            if (page == 2 && ++seen == 2)
                (service.*c.stop)();
        });
        runLabelPrintEach(fiveProducts(), QString(), nullptr);
        // Clears the observer and the bound before the loop ends, because the lambda holds a
        // reference to this iteration's service.
        ReportWork::setPageObserverForTests({});
        setPrintServiceBoundForTests(0);
        // The expected text holds no '|', so the run must give exactly one prompt text: the
        // failure sentence, a newline, then the count.
        EXPECT_EQ(testPrompt().texts().join(QLatin1Char('|')).toStdString(),
                  (QString::fromUtf8(c.said) +
                   QStringLiteral("\n5 etiketten 2 tanesi yazıcıya gönderildi, 3 tanesi gönderilemedi."))
                      .toStdString());
        // Job 2 has a document and job 3 has none, which matches "2 sent, 3 not sent".
        EXPECT_FALSE(service.jobDocument(2).isEmpty());
        EXPECT_TRUE(service.jobDocument(3).isEmpty());
    }
}
