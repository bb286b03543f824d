// The file writer's test device and lock, the database the file guard protects, and the Turkish look (the default
// locale and Qt's Turkish texts): a test that fails before putting them back would fail the tests after it.
#include "platform/FileWriter.h"
#include "platform/ShopDatabaseFiles.h"
#include "platform/TurkishLook.h"

#include "support/TestEnvironment.h"

#include <QLocale>

namespace {

const karven::test::StateReset reset([] {
    karven::setFileWriteDeviceForTests(QString());
    karven::setFileLockForTests({});
    karven::setShopDatabasePath(QString());
    // The first reset runs before any test: the locale of that moment is the one the program started with.
    static const QLocale startLocale;
    QLocale::setDefault(startLocale);
    karven::removeQtTurkishTextsForTests();
});

} // namespace
