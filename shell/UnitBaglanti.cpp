/*
 * Builds the connection editor, a line edit with red text above a connect button, and hands the
 * button's click to the shared connect operation. The outcome is reported in a prompt over the
 * editor's window.
 */
#include "shell/UnitBaglanti.h"

#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "shell/logic/DatabaseConnection.h"

#include <QLineEdit>
#include <QPushButton>

namespace karven {

TBaglantiEditoru::TBaglantiEditoru(QWidget* mainWindow) : QWidget(mainWindow)
{
    setObjectName(QStringLiteral("BaglantiEditoru"));
    setGeometry(728, 456, 241, 49);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(0, 0, 241, 21);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    Edit1->setFont(font);
    QPalette palette = Edit1->palette();
    palette.setColor(QPalette::Text, Qt::red);
    Edit1->setPalette(palette);

    Button1 = new QPushButton(QStringLiteral("veritabanını bağla"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(0, 24, 145, 25);
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    hide();
    keepTextsFitted(this);
}

void TBaglantiEditoru::Button1Click()
{
    const QString text = Edit1->text();
    QString error;
    bool switched = false;
    // connectDatabase reports two things separately. Its return value says whether both the move
    // and the storing of the path succeeded, and switched says whether the connection moved. The
    // move can succeed while storing the path fails.
    const bool done = connectDatabase(text, &error, &switched);
    // Emitted even when done is false, so listeners follow the database that is actually in use
    // and not only a fully stored connect.
    if (switched)
        emit connected();
    if (!done) {
        // An empty box is refused with an information prompt. A path that could not be used gets
        // an error prompt.
        if (text.isEmpty())
            prompt().information(error, window());
        else
            prompt().error(error, window());
        return;
    }
    prompt().information(successMessage(), window());
}

} // namespace karven
