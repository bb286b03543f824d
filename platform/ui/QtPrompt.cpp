#include "platform/ui/QtPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace karven {

namespace {

QWidget* ownerWindow(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

// Runs a box whose buttons are given as (role, text) in order; returns the index of the pressed one.
// The last button also answers Escape and the window's close button.
int runBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent,
           std::initializer_list<std::pair<QMessageBox::ButtonRole, QString>> buttons)
{
    QMessageBox box(ownerWindow(parent));
    box.setIcon(icon);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Dialog-like windows of the program stay on top; the box must not fall behind them.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QList<QAbstractButton*> added;
    for (const auto& [role, caption] : buttons)
        added.append(box.addButton(caption, role));
    box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    box.setEscapeButton(added.last());
    box.exec();
    return int(added.indexOf(box.clickedButton()));
}

} // namespace

void QtPrompt::information(const QString& text, const QString& title, QWidget* parent)
{
    runBox(QMessageBox::Information, title, text, parent, {{QMessageBox::AcceptRole, QStringLiteral("Tamam")}});
}

void QtPrompt::warning(const QString& text, const QString& title, QWidget* parent)
{
    runBox(QMessageBox::Warning, title, text, parent, {{QMessageBox::AcceptRole, QStringLiteral("Tamam")}});
}

void QtPrompt::error(const QString& text, const QString& title, QWidget* parent)
{
    runBox(QMessageBox::Critical, title, text, parent, {{QMessageBox::AcceptRole, QStringLiteral("Tamam")}});
}

bool QtPrompt::question(const QString& title, const QString& text, QWidget* parent)
{
    return runBox(QMessageBox::Question, title, text, parent,
                  {{QMessageBox::YesRole, QStringLiteral("Evet")}, {QMessageBox::NoRole, QStringLiteral("Hayır")}}) ==
           0;
}

bool QtPrompt::okCancel(const QString& title, const QString& text, QWidget* parent)
{
    return runBox(QMessageBox::Question, title, text, parent,
                  {{QMessageBox::AcceptRole, QStringLiteral("Tamam")},
                   {QMessageBox::RejectRole, QStringLiteral("İptal")}}) == 0;
}

QString QtPrompt::openFileName(const QString& title, const QString& directory, const QString& filter, QWidget* parent)
{
    return QFileDialog::getOpenFileName(ownerWindow(parent), title, directory, filter);
}

QString QtPrompt::saveFileName(const QString& title, const QString& directory, const QString& filter, QWidget* parent)
{
    return QFileDialog::getSaveFileName(ownerWindow(parent), title, directory, filter);
}

void QtPrompt::install()
{
    static QtPrompt instance;
    Prompt::setPrompt(&instance);
}

} // namespace karven
