#pragma once

#include <QRect>
#include <QString>

class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace karven {

// Building blocks shared by the sign-in, forgotten-password and password settings windows.

// Arial of the given point size as pixels at 96 DPI (the Liberation stand-in where Arial is missing).
QFont arialFont(int points, bool bold = false);

QLabel* accountLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry);
QLineEdit* accountLineEdit(QWidget* parent, const QString& name, const QRect& geometry, bool password);
QPushButton* accountButton(QWidget* parent, const QString& name, const QString& text, const QRect& geometry);

enum class AccountPicture { Background, Logo };
QLabel* accountWindowPicture(QWidget* parent, const QString& name, const QRect& geometry, AccountPicture picture);

} // namespace karven
