#pragma once

#include "data/ProductStore.h"

#include <QAbstractListModel>
#include <QSqlDatabase>
#include <QTimer>

namespace karven {

// The product names of the sale screen's name box, read from the database as they are shown (a shop has hundreds
// of thousands): one item per product, in Turkish name order. Each item carries its product's number
// (ProductNumberRole), so that the product of the row chosen is the one sold; products that share a name show their
// price and barcode beside it (DisplayRole), while the box and the line take the bare name (EditRole). Over every
// product the list starts with an empty item and reads a page more whenever its view asks. Over a typed text it holds
// the names containing it (the box's completions): a screenful at first and a screenful more on showMore(), looked for
// in steps that each read a bounded number of products, the first at once and the rest from the event loop, so that no
// key waits on the catalogue's size. It never offers its view to fetch more: Qt's completer asks for more after every
// change it sees of its model, which would read every match.
class ProductNameList : public QAbstractListModel
{
    Q_OBJECT
    // For tools that watch the box from outside (the benchmark).
    Q_PROPERTY(bool searching READ isSearching)

public:
    // The names a completion shows at once: the box's visible items.
    static constexpr int Screenful = 15;
    // The products one step of a search looks at: well within a frame's work.
    static constexpr int ProductsPerStep = 1000;
    // An item's UrunNo (qint64; 0 for the empty item).
    static constexpr int ProductNumberRole = Qt::UserRole + 1;

    explicit ProductNameList(const QSqlDatabase& db, QObject* parent = nullptr);

    // Every product, after the empty item; read again from its first page.
    void showAll();
    // The first screenful of names that contain text, Turkish letter case ignored; an empty text shows no name.
    void showContaining(const QString& text);
    // A screenful more of the names containing the text, when there are more.
    void showMore();
    // True while the search looks for names it was asked for, between the steps of the event loop.
    bool isSearching() const { return m_wanted > 0 && !m_end; }
    // True when names may lie beyond those shown.
    bool hasMore() const { return !m_end; }

    // The last read's error (Turkish); empty when it ran.
    QString lastErrorText() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A search found all it was asked for, or the last name.
    void searchSettled();

private:
    void restart(const QString& text, bool all);
    // One bounded read: up to `count` names after the last one read.
    bool read(int count, int lookAt);
    void searchStep();

    QSqlDatabase m_db;
    QString m_text;
    bool m_all = false;
    QList<NameListEntry> m_entries;
    NameListPosition m_position;
    bool m_end = true;
    int m_wanted = 0; // names the search still looks for
    QTimer m_nextStep;
    QString m_error;
};

} // namespace karven
