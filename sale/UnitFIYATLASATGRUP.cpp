/*
 * Edits the groups' free-price settings in a grid. FreePriceGroupModel loads every group through
 * GroupStore into m_groups and shows its name, its FiyatlaSat flag and its margin. Each edit is
 * written to the database at once, and the cached row changes only when that write succeeds. The
 * window just hosts a QTableView on the model, which is its child, and a note label. The model
 * never re-reads by itself; reload() is its only refresh.
 */
#include "sale/UnitFIYATLASATGRUP.h"

#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "sale/SaleKeyPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace karven {

FreePriceGroupModel::FreePriceGroupModel(const QSqlDatabase& db, QObject* parent)
    : QAbstractTableModel(parent), m_db(db)
{
    // Loaded in the constructor, so the grid has rows as soon as it is attached.
    reload();
}

void FreePriceGroupModel::reload()
{
    // The reset brackets the list swap, so attached views drop the old rows. The store's result is
    // assigned even when an error is reported, and the error is shown only after the reset ends.
    beginResetModel();
    QString error;
    m_groups = GroupStore(m_db).all(&error);
    endResetModel();
    if (!error.isEmpty())
        prompt().error(error);
}

int FreePriceGroupModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has child rows.
    return parent.isValid() ? 0 : int(m_groups.size());
}

int FreePriceGroupModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FreePriceGroupModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond the cached list yield an empty value rather than indexing out of range.
    if (!index.isValid() || index.row() >= m_groups.size())
        return {};
    const FreePriceGroup& g = m_groups[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case GrupAdi:
            return g.KategoriAdi;
        case Aktif:
            // A group without a flag shows an empty cell, not 0; a missing margin is likewise
            // empty.
            return g.FiyatlaSat ? QString::number(*g.FiyatlaSat) : QString();
        case Kar:
            return g.Kar ? numberText(*g.Kar) : QString();
        }
    }
    // Only the Aktif column is centred.
    if (role == Qt::TextAlignmentRole && index.column() == Aktif)
        return int(Qt::AlignCenter);
    return {};
}

QVariant FreePriceGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case GrupAdi:
        return QStringLiteral("Grup Adı");
    case Aktif:
        return QStringLiteral("Aktif");
    case Kar:
        return QStringLiteral("Kar");
    }
    return {};
}

Qt::ItemFlags FreePriceGroupModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The name column stays read-only; Aktif and Kar are editable.
    if (index.isValid() && index.column() != GrupAdi)
        f |= Qt::ItemIsEditable;
    return f;
}

bool FreePriceGroupModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_groups.size())
        return false;
    FreePriceGroup& g = m_groups[index.row()];
    // Surrounding spaces are dropped. An empty text clears the value to none (nullopt) rather than
    // to zero.
    const QString text = value.toString().trimmed();
    QString error;
    bool written = false;
    if (index.column() == Aktif) {
        std::optional<int> flag;
        bool ok = true;
        // A non-empty text must read as an integer: " 1 " is taken as 1 after trimming, and "x" is
        // refused with a message.
        if (!text.isEmpty())
            flag = text.toInt(&ok);
        if (!ok) {
            prompt().information(QStringLiteral("Aktif için 0 veya 1 giriniz."));
            return false;
        }
        // The database comes first: the cached row takes the new value only after a successful
        // write, so the grid never shows an unsaved value.
        written = GroupStore(m_db).setFiyatlaSat(g.KategoriNo, flag, &error);
        if (written)
            g.FiyatlaSat = flag;
    } else if (index.column() == Kar) {
        std::optional<Currency> kar;
        if (!text.isEmpty()) {
            // The margin is read with parseAmount; "12,5", the form the message suggests, is
            // accepted. Text that does not read is refused before any write.
            kar = parseAmount(text);
            if (!kar) {
                prompt().information(QStringLiteral("Kar yüzde olarak bir sayı olmalıdır (örnek: 12,5)."));
                return false;
            }
        }
        written = GroupStore(m_db).setKar(g.KategoriNo, kar, &error);
        if (written)
            g.Kar = kar;
    } else {
        // Edits to any other column, the name included, are refused.
        return false;
    }
    // On a failed write the error is shown and the cache stays unchanged, so the view keeps the
    // old value.
    if (!written) {
        prompt().error(error);
        return false;
    }
    // Only the edited cell is reported as changed.
    emit dataChanged(index, index);
    return true;
}

TFormFIYATLASATGRUP* TFormFIYATLASATGRUP::open(const QSqlDatabase& db, QWidget* opener)
{
    return ToolWindow::open<TFormFIYATLASATGRUP>(db, opener);
}

TFormFIYATLASATGRUP::TFormFIYATLASATGRUP(const QSqlDatabase& db, QWidget* opener)
    // A framed tool window: the grid is edited here, and the window may be moved aside.
    : ToolWindow(opener, QStringLiteral("FormFIYATLASATGRUP"), QStringLiteral("SERBEST SATIŞ GRUP"), QSize(346, 448),
                 Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setFont(arialPixels(16));

    m_model = new FreePriceGroupModel(db, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(50, 8, 249, 329);
    DBGrid1->setModel(m_model);
    // Any typed key also starts editing, besides double-click and the edit key.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The three widths add up to 223 px, inside the grid's 249 px.
    DBGrid1->setColumnWidth(FreePriceGroupModel::GrupAdi, 149);
    DBGrid1->setColumnWidth(FreePriceGroupModel::Aktif, 35);
    DBGrid1->setColumnWidth(FreePriceGroupModel::Kar, 39);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(QStringLiteral("NOT : Çift tıklayarak düzenleyebilirsiniz. \r\nAktiflik durumu 0 ise Başlık "
                                   "olmayacak,\r\nAktiflik Durumu 1 yaptığınızda görünecektir.\r\nKar ise "
                                   "yüzdelik(%) olarak hesaplanmaktadır.\r\nYenilemek için kapatıp açın."));
    Label1->setGeometry(8, 342, 330, 100);
    Label1->setWordWrap(true);
    Label1->setFont(arialPixels(12));

    centreOnScreen();
    lockOpener();
    keepTextsFitted(this);
}

} // namespace karven
