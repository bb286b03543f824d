#include "CatalogueFixture.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include "catalogue/UnitExcelAktar.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"

#include <QPointer>
#include <QTableView>

using namespace karven;
using namespace karven::test;

namespace {

class DamagedWorkbookWindow : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        browser = new QWidget;
        browser->show();
        form = new TFormExcelAktar(db(), browser);
        form->show();
    }

    void TearDown() override
    {
        delete form;
        delete browser;
        flushDeletes();
    }

    QPointer<QWidget> browser;
    QPointer<TFormExcelAktar> form;
};

// A workbook holding one value of 20 million letters is refused through the window with a box short enough to
// show at once: whatever the reader quotes of the value, the box shows a bounded piece of it, cut visibly.
TEST_F(DamagedWorkbookWindow, AValueOfMillionsOfLettersIsRefusedWithAShortMessage)
{
    for (const char* name : {"long-value.xlsx", "long-index.xlsx"}) {
        SCOPED_TRACE(name);
        testPrompt().clear();
        testPrompt().setNextAnswer(false);
        testPrompt().setNextFileName(QStringLiteral(KARVEN_DAMAGED_SHEETS "/") + QLatin1String(name));
        click(form, QStringLiteral("BitBtn18"));

        ASSERT_EQ(testPrompt().shown().size(), 3);
        const ScriptedPrompt::Shown& refusal = testPrompt().shown().last();
        EXPECT_EQ(refusal.kind, ScriptedPrompt::Kind::Error);
        EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("Excel dosyası okunamadı:\n")))
            << refusal.text.left(200).toStdString();
        EXPECT_LT(refusal.text.size(), 1000);
        // Each line at most as long as a box's line, with its "…" and line end.
        for (const QString& line : refusal.text.split(QLatin1Char('\n')))
            EXPECT_LE(line.size(), Prompt::BoxLineLength + 2);
        EXPECT_TRUE(refusal.text.contains(QChar(0x2026)));
        EXPECT_EQ(part<QTableView>(form, QStringLiteral("DBGrid1"))->model()->rowCount(), 0);
    }
}

} // namespace
