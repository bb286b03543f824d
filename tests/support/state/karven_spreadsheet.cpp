// The spreadsheet program and the folder of new workbooks.
#include "spreadsheet/SpreadsheetOpener.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] {
    karven::SpreadsheetOpener::setInstance(nullptr);
    karven::setWorkbookFolder(QString());
});

} // namespace
