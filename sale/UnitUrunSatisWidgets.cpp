#include "sale/UnitUrunSatisWidgets.h"

#include "platform/Currency.h"
#include "platform/Formats.h"

#include <QPalette>
#include <QPushButton>

namespace karven {

QColor saleBlue()
{
    return QColor(0x21, 0x6F, 0xC5);
}

QColor saleRed()
{
    return QColor(Qt::red);
}

QColor saleGreen()
{
    return QColor(0x00, 0xA4, 0x00);
}

SaleButtonPanel::SaleButtonPanel(const QString& panelName, const QString& buttonName, const QString& caption,
                                 const QColor& colour, QWidget* parent)
    : QWidget(parent), m_button(new QPushButton(this))
{
    setObjectName(panelName);
    setAutoFillBackground(true);
    m_button->setObjectName(buttonName);
    m_button->setFlat(true);
    m_button->setFocusPolicy(Qt::NoFocus); // a touch must not take the focus from the barcode box
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; border: none; "
                                           "background: transparent; } "
                                           "QPushButton:pressed { background: rgba(0, 0, 0, 60); }"));
    connect(m_button, &QPushButton::clicked, this, &SaleButtonPanel::clicked);
    setCaption(caption);
    setColour(colour);
}

void SaleButtonPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    QString shown = caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('&'), QLatin1String("&&")); // plain text, no accelerator
    m_button->setText(shown);
}

void SaleButtonPanel::setIcon(const QIcon& icon)
{
    m_button->setIcon(icon);
}

void SaleButtonPanel::setColour(const QColor& colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

void SaleButtonPanel::setCaptionPixelSize(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(qMax(1, pixels));
    m_button->setFont(font);
}

void SaleButtonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_button->setGeometry(rect());
    m_button->setIconSize(QSize(qMax(1, width() - 8), qMax(1, height() - 8)));
}

namespace {

enum CartColumn {
    ColumnUrunNo,
    ColumnUrunAdi,
    ColumnBirimAdedi,
    ColumnBirimSatisFiyati,
    ColumnUrunSatisTutari,
    ColumnUrunSatisNo
};

} // namespace

CartTableModel::CartTableModel(const QSqlDatabase& db, QObject* parent) : QSqlQueryModel(parent), m_db(db)
{
    refresh();
}

void CartTableModel::refresh()
{
    setQuery(QStringLiteral("SELECT UrunNo, UrunAdi, BirimAdedi, BirimSatisFiyati, UrunSatisTutari, UrunSatisNo "
                            "FROM GeciciSatilanUrunler ORDER BY UrunSatisNo"),
             m_db);
    // A till's cart is short; fetch it whole so row counts and the last line are known at once.
    while (canFetchMore())
        fetchMore();
}

qint64 CartTableModel::lineNumberAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return QSqlQueryModel::data(index(row, ColumnUrunSatisNo)).toLongLong();
}

QVariant CartTableModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == ColumnUrunNo || index.column() == ColumnBirimAdedi)
            return int(Qt::AlignCenter);
        if (index.column() == ColumnBirimSatisFiyati || index.column() == ColumnUrunSatisTutari)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return QSqlQueryModel::data(index, role);
    const QVariant value = QSqlQueryModel::data(index, role);
    switch (index.column()) {
    case ColumnBirimAdedi:
        return numberText(Currency::fromRaw(value.toLongLong()));
    case ColumnBirimSatisFiyati:
    case ColumnUrunSatisTutari:
        return moneyText(Currency::fromRaw(value.toLongLong()));
    default:
        return value;
    }
}

QVariant CartTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[] = {"S.No", "Stok Adı", "Miktar", "Fiyat", "Tutar", ""};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
        return QString::fromUtf8(titles[section]);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && (section == 0 || section == 2))
        return int(Qt::AlignCenter);
    return QSqlQueryModel::headerData(section, orientation, role);
}

} // namespace karven
