// The program's side of the dialog lock test: opens the shop database in the folder given as the program
// does, lists that folder in the picture dialog of the quick-sale buttons, then, each on a line of its input,
// posts a sale and holds a read transaction. Reports each step on its output; the test kills it. With
// KARVEN_DIALOG_GRAB set, the listed dialog is saved there as a picture.
#include "data/CartStore.h"
#include "data/Database.h"
#include "data/SaleStore.h"
#include "platform/NumericLocale.h"
#include "platform/ui/QtPrompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSqlQuery>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

using namespace karven;

namespace {

void say(const std::string& line)
{
    std::cout << line << std::endl;
}

// Closes the dialog once its model has listed the folder and described every entry (icon and type), the
// work during which a dialog could read the files it lists.
void closeWhenListed(const QString& folder)
{
    QTimer* poll = new QTimer;
    auto* started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, folder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        if (!model)
            return;
        const QModelIndex root = model->index(folder);
        if (model->rowCount(root) == 0 && started->elapsed() < 10000)
            return;
        for (int row = 0; row < model->rowCount(root); ++row) {
            for (int column = 0; column < model->columnCount(root); ++column) {
                const QModelIndex index = model->index(row, column, root);
                model->data(index, Qt::DecorationRole);
                model->data(index, Qt::DisplayRole);
            }
        }
        // The model describes its entries on a thread of its own: give it time to.
        if (started->elapsed() < 3000)
            return;
        poll->stop();
        poll->deleteLater();
        delete started;
        // To look at the dialog as the user sees it.
        const QString grab = qEnvironmentVariable("KARVEN_DIALOG_GRAB");
        if (!grab.isEmpty())
            dialog->grab().save(grab);
        dialog->reject();
    });
    poll->start(50);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    resetNumericLocale();
    if (argc < 2)
        return 2;
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir::setCurrent(folder);
    const OpenResult opened = Database::open(QDir(folder).filePath(QStringLiteral("veritabani.db")));
    if (!opened.ok()) {
        say("error " + opened.error.toStdString());
        return 3;
    }
    QtPrompt::install();

    // As the button menu asks for a picture: no folder given, so the working folder, the shop's.
    closeWhenListed(folder);
    prompt().openFileName(QStringLiteral("RESİM SEÇ"), QString(), QStringLiteral("All (*.png *.bmp *.jpg *.jpeg)"));
    say("listed");

    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "post") {
            QSqlDatabase db = Database::connection();
            CartLine line;
            line.UrunAdi = QStringLiteral("SERBEST");
            line.BirimAdedi = Currency::fromRaw(10000);
            line.BirimSatisFiyati = Currency::fromRaw(125000);
            QString error;
            Sale sale;
            if (!CartStore(db).add(line, &error) || !SaleStore(db).post(SaleRequest{}, &sale, &error)) {
                say("error " + error.toStdString());
                return 4;
            }
            say("posted " + std::to_string(sale.header.SatisNo));
        } else if (command == "read") {
            static QSqlQuery reading(Database::connection());
            Database::connection().transaction();
            reading.exec(QStringLiteral("SELECT COUNT(*) FROM Satislar"));
            reading.next();
            say("reading");
        }
    }
    return 0;
}
