// karven-startprobe [--bare]: starts as karven does and, as the sale screen's barcode box paints for the first
// time, writes "painted" on its standard output and ends. The benchmark times it from the moment it
// starts the process. --bare paints a lone box of that name in an empty Qt program instead: the platform's share.
#include "platform/NumericLocale.h"
#include "shell/Program.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("seriNumarasi")) {
            m_seen = true;
            // Told as the box paints: the frame reaches the screen as this paint ends, while work the program
            // posts to follow the first paint (the name lists, the file's check) has not begun.
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watchFirstPaint()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--bare") == 0) {
        QApplication app(argc, argv);
        karven::resetNumericLocale();
        QLineEdit box;
        box.setObjectName(QStringLiteral("seriNumarasi"));
        box.showMaximized();
        return app.exec();
    }
    return karven::runProgram(argc, argv);
}
