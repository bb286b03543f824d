#pragma once

#include <QAbstractListModel>
#include <QSqlDatabase>
#include <QStringList>

namespace karven {

// The product names of the sale screen's name box, read from the database a page at a time as the list scrolls
// (a shop has hundreds of thousands): one item per product, in Turkish name order. Over every product the list
// starts with an empty item; over a typed text it holds the names containing it (the box's completions).
class ProductNameList : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ProductNameList(const QSqlDatabase& db, QObject* parent = nullptr);

    // Every product, after the empty item; read again from its first page.
    void showAll();
    // The names that contain text, Turkish letter case ignored; an empty text shows no name.
    void showContaining(const QString& text);

    // The last read's error (Turkish); empty when it ran.
    QString lastErrorText() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void restart(const QString& text, bool all);

    QSqlDatabase m_db;
    QString m_text;
    bool m_all = false;
    QStringList m_names;
    int m_read = 0; // names read from the database
    bool m_more = false;
    QString m_error;
};

} // namespace karven
