// The spreadsheet program, the folder of new workbooks and the .xls reader.
#include "spreadsheet/SpreadsheetOpener.h"
#include "spreadsheet/XlsReaderProcess.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] {
    karven::SpreadsheetOpener::setInstance(nullptr);
    karven::setWorkbookFolder(QString());
    karven::workbook_detail::setXlsReaderLaunch(std::nullopt);
});

} // namespace
