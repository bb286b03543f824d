#pragma once

#include <QWidget>

namespace karven {

// Stands in for a window that is not part of the program yet: says so and closes with "KAPAT". It carries
// the object name of the window it stands for and frees itself when closed.
class PlaceholderWindow : public QWidget
{
    Q_OBJECT
public:
    PlaceholderWindow(const QString& objectName, const QString& title, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = {});

    static QString message() { return QStringLiteral("Bu pencere hazırlanıyor."); }
};

} // namespace karven
