// Holds the single-instance lock at the given path until it is killed; prints "locked" once it holds it.
#include "platform/NumericLocale.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    karven::resetNumericLocale();
    if (argc < 2)
        return 2;
    karven::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.tryLock()) {
        std::puts("busy");
        return 3;
    }
    std::puts("locked");
    std::fflush(stdout);
    // Wait for the test to kill us (or to close our input).
    while (std::getchar() != EOF) {
    }
    return 0;
}
