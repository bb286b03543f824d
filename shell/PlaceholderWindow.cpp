#include "shell/PlaceholderWindow.h"
#include "platform/ui/TextFitting.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karven {

PlaceholderWindow::PlaceholderWindow(const QString& objectName, const QString& title, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(objectName);
    // Closing frees the widget, so a caller must not keep a raw pointer to it past its close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(420, 180);

    auto* text = new QLabel(message(), this);
    text->setObjectName(QStringLiteral("mesajLabel"));
    text->setAlignment(Qt::AlignCenter);
    // Plain text, so the notice is never read as rich-text markup.
    text->setTextFormat(Qt::PlainText);
    QFont font = text->font();
    font.setPixelSize(18);
    font.setBold(true);
    text->setFont(font);

    auto* close = new QPushButton(QStringLiteral("KAPAT"), this);
    close->setObjectName(QStringLiteral("kapatButton"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the label all spare height; the button keeps its own size, centred.
    layout->addWidget(text, 1);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    keepTextsFitted(this);
}

} // namespace karven
