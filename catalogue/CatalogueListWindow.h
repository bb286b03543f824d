#pragma once

#include "data/CatalogueListStore.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace karven {

class CatalogueListModel;
class OpenerLock;

// The editor of one of the catalogue's name lists (groups, sizes, colours): it lists the entries, finds them by
// the start of their name, adds one, changes the one double-clicked and deletes one that no product uses. The
// caption of `kaydet` is the mode: "Kaydet" adds, "Güncelle" changes the entry numbered in GrupNoGizli. A
// stay-on-top window with only a close box, centred on the screen; its opener stays disabled while it is open,
// and closed() tells the opener to read the list again. It frees itself on close and goes with its opener.
class CatalogueListWindow : public QWidget
{
    Q_OBJECT

public:
    // Handlers, callable as the window's own events call them.
    void musteriAdiChange(const QString& typed);
    void dSetMusterilerAfterScroll();
    void temizleClick();
    void DBGrid1DblClick();
    void kaydetClick();
    void Button1Click();
    void silClick();
    void Button2Click();
    void kapatClick();

    CatalogueList list() const { return m_list; }

signals:
    void closed();

protected:
    CatalogueListWindow(const QSqlDatabase& db, CatalogueList list, QSize size, QWidget* opener);

    // Keeps the opener disabled until the window closes.
    void lockOpener();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QString GrupNoGizli; // in update mode the entry's number

private:
    void build(QSize size);
    void showLoadError();
    const CatalogueEntry* currentEntry() const;
    void selectFirstRow();

    QSqlDatabase m_db;
    CatalogueList m_list;
    QPointer<QWidget> m_opener;
    QPointer<OpenerLock> m_lock;
    CatalogueListModel* m_model = nullptr;

    QLabel* Label1 = nullptr;
    QLineEdit* musteriAdi = nullptr;
    QPushButton* temizle = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* kategoriAdi = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* kategoriKDVorani = nullptr; // groups only
    QLabel* Label4 = nullptr;
    QPushButton* kaydet = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* sil = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* kapat = nullptr;
};

} // namespace karven
