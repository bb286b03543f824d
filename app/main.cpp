#ifdef KARVEN_HAVE_SHELL
#include "shell/Program.h"
#endif

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
#ifdef KARVEN_HAVE_SHELL
    return karven::runProgram(argc, argv);
#else
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("KARVEN"), QStringLiteral("Program henüz kurulmadı."));
    return 1;
#endif
}
