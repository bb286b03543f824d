#pragma once

#include "settings/Unit2.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

namespace karven {

class TFormUrunSatis;

// The program's one customer display: at most one TForm2, on the second monitor. Whoever opens, closes or
// asks about the display (the start, the sign-in's offer, the second-screen settings) goes through here, and
// the sale screen is handed the display exactly while it is open (ikinciEkran).
class CustomerDisplay : public QObject
{
    Q_OBJECT

public:
    // workingFolder holds the advert folder; empty means the current folder.
    explicit CustomerDisplay(const QSqlDatabase& db, const QString& workingFolder = {}, QObject* parent = nullptr);
    ~CustomerDisplay() override;

    // Opens the display on the second monitor, or only places an open one there again; false with a single
    // monitor. The till keeps the keyboard focus.
    bool open();
    // Switches the display off: the window goes without its close handler (REKLAM stays as listed).
    void close();
    // ikinciEkran: the display is open.
    bool isOpen() const { return m_window != nullptr; }
    TForm2* window() const { return m_window; }

    // The sale screen whose cart and total the display shows (nullptr: none).
    void setSaleScreen(TFormUrunSatis* screen);

    // The monitors changed: a display whose monitor is gone closes.
    void monitorsChanged();

signals:
    void openChanged(bool open);

private:
    void bindSaleScreen();
    void forget();

    QSqlDatabase m_db;
    QString m_workingFolder;
    QPointer<TForm2> m_window;
    QPointer<TFormUrunSatis> m_saleScreen;
};

} // namespace karven
