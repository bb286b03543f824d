#include "shell/Program.h"

#include "data/Database.h"
#include "shell/logic/InstanceLock.h"
#include "shell/logic/ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>

namespace karven {

namespace {

const QString Title = QStringLiteral("KARVEN");

// A message that ends the start. On the headless "offscreen" platform (tests, scripts) nobody could close a
// box, so the text goes to stderr instead.
void showStartMessage(QMessageBox::Icon icon, const QString& text)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QTextStream(stderr) << Title << ": " << text << '\n';
        return;
    }
    QMessageBox box(icon, Title, text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

} // namespace

int runProgram(int argc, char** argv)
{
    QApplication app(argc, argv);

    InstanceLock lock;
    if (!lock.tryLock()) {
        showStartMessage(QMessageBox::Warning, InstanceLock::message());
        return 1;
    }

    QApplication::setApplicationDisplayName(Title);

    const QString error = openProgramDatabase(QDir::currentPath());
    if (!error.isEmpty()) {
        showStartMessage(QMessageBox::Critical, error);
        return 1;
    }

    // Placeholder main window until the shell's windows arrive; the sale screen follows it.
    QMainWindow mainWindow;
    mainWindow.setWindowTitle(Title);
    auto* note = new QLabel(QStringLiteral("Veritabanı açıldı. Program pencereleri hazırlanıyor."), &mainWindow);
    note->setAlignment(Qt::AlignCenter);
    mainWindow.setCentralWidget(note);
    mainWindow.showMaximized();

    const int code = app.exec();
    Database::close();
    return code;
}

} // namespace karven
