#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace karven {

// The database connection editor on the main window: the box Edit1 with the path of the database file and
// the button Button1 "veritabanını bağla" under it. Hidden until the main window reveals it; nothing hides
// it again during the run.
class TBaglantiEditoru : public QWidget
{
    Q_OBJECT
public:
    // Placed at its design position on the main window (scaled with it).
    explicit TBaglantiEditoru(QWidget* mainWindow);

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;

    // The connect operation: moves the program to the database Edit1 names, stores the path and confirms;
    // a failure is shown and leaves the database in use.
    void Button1Click();

    static QString successMessage() { return QStringLiteral("VERİTABANI BAŞARILI BİR ŞEKİLDE BAĞLANTI."); }

signals:
    // The program now works on another database file.
    void connected();
};

} // namespace karven
