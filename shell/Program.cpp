#include "shell/Program.h"

#include "data/Database.h"
#include "platform/NumericLocale.h"
#include "platform/ProgramEnd.h"
#include "platform/Prompt.h"
#include "platform/SingleInstance.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/DesktopPlatform.h"
#include "platform/ui/ProgramIcon.h"
#include "sale/UnitUrunSatis.h"
#include "sale/logic/ReceiptModes.h"
#include "shell/Mdiunit.h"
#include "shell/logic/ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace karven {

namespace {

const QString Title = QStringLiteral("KARVEN");

// A message that ends the start. On the headless "offscreen" platform (tests, scripts) nobody could close a
// box, so the text goes to stderr instead.
void showStartMessage(const QString& text, bool warning)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QTextStream(stderr) << Title << ": " << text << '\n';
        return;
    }
    if (warning)
        prompt().warning(text);
    else
        prompt().error(text);
}

} // namespace

int runProgram(int argc, char** argv)
{
    // Without a desktop Qt only ends with its English line; the shop reads it in Turkish first.
    bool platformGiven = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i)
        platformGiven = platformGiven || qstrcmp(argv[i], "-platform") == 0;
    if (!platformGiven && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        QTextStream(stderr) << Title
                            << QStringLiteral(": Grafik masaüstü bulunamadı (DISPLAY tanımlı değil). KARVEN bir "
                                              "masaüstü oturumunda, ekranın başında çalıştırılmalıdır.")
                            << '\n';
        return 1;
    }

    QApplication app(argc, argv);
    resetNumericLocale();
    installDesktopPlatform();

    SingleInstance lock;
    if (!lock.tryLock()) {
        showStartMessage(SingleInstance::busyMessage(), true); // titled "KARVEN" like SingleInstance::busyTitle()
        return 1;
    }

    QApplication::setApplicationDisplayName(Title);
    QApplication::setWindowIcon(programIcon());

    if (const QString settingsError = checkProgramSettings(); !settingsError.isEmpty()) {
        showStartMessage(settingsError, false);
        return 1;
    }

    const QString error = openProgramDatabase(QDir::currentPath());
    if (!error.isEmpty()) {
        showStartMessage(error, error == SingleInstance::busyMessage());
        return 1;
    }

    int code = 0;
    {
        // Who signs in: the main window's start-up timer fills it in, the sale screen records it on each sale.
        Session session;
        TMdiForm mainWindow(session);
        QObject::connect(&mainWindow, &TMdiForm::programEndRequested, &app, &endProgram);

        // The sale screen lives for the whole run, above the main window.
        auto saleScreen = createSaleScreen(session);
        mainWindow.attachSaleScreen(*saleScreen);
        // The main window lies under it: it is shown once the sale screen is on the glass, and leaves it the
        // activation, so the barcode reader still types into the barcode box.
        runAfterNextPaint(saleScreen.get(), [&mainWindow] {
            mainWindow.setAttribute(Qt::WA_ShowWithoutActivating);
            mainWindow.showMaximized();
            mainWindow.setAttribute(Qt::WA_ShowWithoutActivating, false);
        });

        // The check reads the whole file: it starts once the sale screen has been painted, so that its reading
        // does not hold up the first screen (a cold start reads the same disk).
        runAfterNextPaint(saleScreen.get(), [&mainWindow] { mainWindow.checkDatabase(Database::filePath()); });
        // The receipt's pictures are decoded beside the window, so that the first sale finds them ready.
        runAfterNextPaint(saleScreen.get(), [] { warmReceiptPictures(); });

        code = app.exec();
    }
    Database::close();
    return code;
}

} // namespace karven
