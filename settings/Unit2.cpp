/*
 * Builds and drives the customer display window. The constructor lays out the controls. FormCreate
 * then sizes them for the second monitor, writes the shop name and rebuilds the advert list. Each
 * Timer9 tick picks the sale or advert layout and moves the slideshow on. The sale screen pushes
 * its changes through bindSale, showSaleTotal and refreshCart; these feed a CartModel, which the
 * grid sees through DisplayCartModel. Every change of size ends in applySizes, which splits the
 * width between Panel1 and the picture, works out column widths from the current cart and rescales
 * the stored picture.
 */
#include "settings/Unit2.h"

#include "data/AdvertStore.h"
#include "data/ShopStore.h"
#include "platform/Prompt.h"
#include "platform/Rounding.h"
#include "platform/ScreenMetrics.h"
#include "platform/ScreenScaling.h"
#include "platform/Settings.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ProgramIcon.h"
#include "platform/ui/TextFitting.h"
#include "sale/logic/CartModel.h"
#include "sale/logic/CashierSale.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace karven {

namespace {

// The design width that scaled sizes refer to: applyScale uses mulDiv(design, scaleWidth, 1335),
// so a scale width of 2670 doubles every design size, and a 45 px font becomes 90 px.
constexpr int kDesignWidth = 1335;

QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    // Clamped to 1 because Qt ignores a pixel size below 1, and a small scale width can scale a
    // design size down to 0.
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    return font;
}

// Selected lines bold, as the display draws its current line.
class DisplayCartDelegate : public FittingItemDelegate
{
public:
    using FittingItemDelegate::FittingItemDelegate;

protected:
    // The base options come first; the only change is a bold font for the selected row.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        FittingItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            option->font.setBold(true);
    }
};

} // namespace

// The cart as the customer sees it: the receipt number in "S.No", every column but the number and the
// quantity left-aligned.
class DisplayCartModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The number column shows the line's SatisNo instead of the source value; a row with no
        // line shows nothing.
        if (index.isValid() && index.column() == CartModel::UrunNo && role == Qt::DisplayRole) {
            // bindSale is the only place that sets the source, and it sets a CartModel.
            const auto* cart = static_cast<const CartModel*>(sourceModel());
            const CartLine* line = cart->lineAt(index.row());
            return line ? QVariant(QString::number(line->SatisNo)) : QVariant();
        }
        if (index.isValid() && role == Qt::TextAlignmentRole) {
            const bool centred = index.column() == CartModel::UrunNo || index.column() == CartModel::BirimAdedi;
            return int((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Every horizontal title is centred; other roles come from the cart.
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

TForm2::TForm2(const QSqlDatabase& db, const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_db(db)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("KARVEN"));
    // Together with Qt::WindowDoesNotAcceptFocus, showing the window leaves activation with the
    // till.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // The controls must exist before FormCreate, which sizes and fills them.
    buildControls();
    FormCreate(workingFolder);
}

TForm2::~TForm2() = default;

void TForm2::buildControls()
{
    sImage1 = new QLabel(this);
    sImage1->setObjectName(QStringLiteral("sImage1"));
    sImage1->setAlignment(Qt::AlignCenter);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);

    sLabelFX2 = new QLabel(Panel1);
    sLabelFX2->setObjectName(QStringLiteral("sLabelFX2"));
    sLabelFX2->setTextFormat(Qt::PlainText);
    sLabelFX2->setAlignment(Qt::AlignCenter);
    sLabelFX2->setWordWrap(true);
    auto* shadow = new QGraphicsDropShadowEffect(sLabelFX2);
    shadow->setColor(QColor(65, 65, 65));
    shadow->setBlurRadius(11);
    shadow->setOffset(11, 11);
    sLabelFX2->setGraphicsEffect(shadow);

    sLabelFX1 = new QLabel(QStringLiteral("HOŞGELDİNİZ"), Panel1);
    sLabelFX1->setObjectName(QStringLiteral("sLabelFX1"));
    sLabelFX1->setAlignment(Qt::AlignCenter);

    sPanel466 = new QWidget(Panel1);
    sPanel466->setObjectName(QStringLiteral("sPanel466"));
    sPanel466->setAutoFillBackground(true);
    QPalette red = sPanel466->palette();
    red.setColor(QPalette::Window, Qt::red);
    red.setColor(QPalette::WindowText, Qt::white);
    sPanel466->setPalette(red);
    // Shows this until showSaleTotal writes the sale's total.
    labelToplamTutar = new QLabel(QStringLiteral("0,00"), sPanel466);
    labelToplamTutar->setObjectName(QStringLiteral("labelToplamTutar"));
    labelToplamTutar->setAlignment(Qt::AlignCenter);
    auto* totalLayout = new QHBoxLayout(sPanel466);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    totalLayout->addWidget(labelToplamTutar);

    DBGrid1 = new QTableView(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setCursor(Qt::PointingHandCursor);
    DBGrid1->setFrameShape(QFrame::NoFrame);
    DBGrid1->verticalHeader()->hide();
    // Parented to the grid, so the delegate lives as long as the view that uses it.
    DBGrid1->setItemDelegate(new DisplayCartDelegate(DBGrid1));
    QPalette grid = DBGrid1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        grid.setColor(group, QPalette::Base, Qt::white);
        grid.setColor(group, QPalette::Highlight, QColor(239, 155, 63));
        // Selected text keeps the normal text colour in both the active and inactive groups. The
        // row therefore looks the same although the window is never active.
        grid.setColor(group, QPalette::HighlightedText, grid.color(QPalette::WindowText));
    }
    DBGrid1->setPalette(grid);
    // The proxy lasts as long as the window; bindSale swaps only its source.
    m_cartView = new DisplayCartModel(this);
    DBGrid1->setModel(m_cartView);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Image12 = new QLabel(Panel2);
    Image12->setObjectName(QStringLiteral("Image12"));
    Image12->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    sLabelFX3 = new QLabel(QStringLiteral("Bizi Tercih Ettiğiniz için Teşekkürler..."), Panel2);
    sLabelFX3->setObjectName(QStringLiteral("sLabelFX3"));
    auto* footer = new QHBoxLayout(Panel2);
    footer->setContentsMargins(0, 0, 0, 0);
    auto* footerLines = new QVBoxLayout;
    footerLines->addWidget(Label1);
    footerLines->addWidget(sLabelFX3);
    footer->addWidget(Image12);
    footer->addLayout(footerLines, 1);

    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sLabelFX2);
    column->addWidget(sLabelFX1);
    column->addWidget(sPanel466);
    // Stretch 1: the grid takes the height that the fixed-height parts above and below leave over.
    column->addWidget(DBGrid1, 1);
    column->addWidget(Panel2);

    Timer9 = new QTimer(this);
    Timer9->setObjectName(QStringLiteral("Timer9"));
    connectGuarded(Timer9, &QTimer::timeout, this, [this] { Timer9Timer(); });

    // Runs after every child exists, so no control on the display can take focus when clicked.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
}

void TForm2::FormCreate(const QString& workingFolder)
{
    // Sizes: the split and the grid follow the second monitor, the parts and the fonts the screen width
    // the layout takes.
    const QRect monitor = ScreenMetrics::secondMonitor().value_or(QRect(QPoint(0, 0), QSize(784, 646)));
    // Without a second monitor, the sizes are worked out for a 784 x 646 area at the origin.
    m_monitor = monitor.size();
    m_layout = customerDisplayLayout(m_monitor, ScreenMetrics::primaryScreenSize().width());
    applyScale();

    QString error;
    const std::optional<ShopInfo> shop = ShopStore(m_db).shop(&error);
    // If the read fails, the name is left empty and the error is not shown.
    sLabelFX2->setText(shop ? shop->UreticiAdi : QString());

    // Until the first tick: the program's own picture.
    showPicture(programIcon().pixmap(QSize(512, 512)).toImage());
    setGeometry(monitor);
    setSaleLayout(false);

    // The adverts are listed afresh on every opening.
    AdvertStore adverts(m_db);
    // A missing folder is reported and an empty list goes to replaceAll.
    const QString folder = advertFolder(workingFolder);
    QStringList paths;
    if (!QDir(folder).exists())
        prompt().information(missingAdvertFolderText(folder));
    else
        paths = listAdvertPictures(folder);
    if (!adverts.replaceAll(paths, &error)) {
        prompt().error(error);
        // On a store failure the slideshow starts empty, so it shows no picture that REKLAM does
        // not hold.
        paths.clear();
    }
    m_slides.setPictures(paths);

    Timer9->setInterval(slideIntervalMs(settings::IkinciEkranSure.value()));
    Timer9->start();
    keepTextsFitted(this);
}

void TForm2::applyScale()
{
    // Fonts and fixed heights scale with scaleWidth. The total's height and the grid's point sizes
    // come from the layout unchanged.
    const int width = m_layout.scaleWidth;
    const auto scaled = [width](int design) { return mulDiv(design, width, kDesignWidth); };
    sLabelFX2->setFont(arial(scaled(45), true));
    sLabelFX2->setFixedHeight(scaled(113));
    sLabelFX1->setFont(arial(scaled(48)));
    sLabelFX1->setFixedHeight(scaled(73));
    sPanel466->setFixedHeight(m_layout.totalHeight);
    labelToplamTutar->setFont(arial(scaled(69), true));
    Panel2->setFixedHeight(scaled(93));
    Image12->setFixedWidth(scaled(96));
    Image12->setPixmap(programIcon().pixmap(QSize(scaled(80), scaled(80))));
    Label1->setFont(arial(scaled(23)));
    sLabelFX3->setFont(arial(scaled(19)));
    sLabelFX3->setFixedHeight(scaled(42));
    DBGrid1->setFont(arial(fontPointsToPixels(m_layout.cellPoints)));
    DBGrid1->horizontalHeader()->setFont(titleFont());
    // Row height is the cell font's pixel size plus 10.
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontPointsToPixels(m_layout.cellPoints) + 10);
}

void TForm2::bindSale(CashierSale* sale)
{
    m_sale = sale;
    // The source is detached before the old CartModel is deleted, so the proxy never refers to a
    // freed model.
    m_cartView->setSourceModel(nullptr);
    delete m_cart;
    // Each binding makes a fresh CartModel owned by the window; nullptr leaves the grid empty.
    m_cart = sale ? new CartModel(*sale, this) : nullptr;
    m_cartView->setSourceModel(m_cart);
    // Column widths depend on the new rows.
    applySizes();
    // Row 0 is selected, so the delegate draws it bold.
    if (m_cart && m_cart->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TForm2::placeOn(const QRect& monitor)
{
    m_monitor = monitor.size();
    m_layout = customerDisplayLayout(m_monitor, ScreenMetrics::primaryScreenSize().width());
    applyScale();
    setGeometry(monitor);
    // Called directly because a monitor of the same size causes no resize event.
    applySizes();
}

void TForm2::showSaleTotal(const QString& moneyText)
{
    labelToplamTutar->setText(moneyText);
    // Any total switches to the sale layout, even for an empty sale.
    setSaleLayout(true);
}

void TForm2::refreshCart()
{
    if (m_cart) {
        m_cart->refresh();
        if (m_cart->rowCount() > 0)
            DBGrid1->selectRow(0);
    }
    setSaleLayout(true);
}

void TForm2::setSlideInterval(int ms)
{
    Timer9->stop();
    Timer9->setInterval(ms);
    Timer9->start();
}

int TForm2::slideInterval() const
{
    return Timer9->interval();
}

void TForm2::reloadAdverts()
{
    QString error;
    const QStringList paths = AdvertStore(m_db).paths(&error);
    // A non-empty error means failure; the slideshow then keeps its current list.
    if (!error.isEmpty()) {
        prompt().error(error);
        return;
    }
    m_slides.rewind(paths);
}

void TForm2::setSaleLayout(bool sale)
{
    Panel1->setVisible(sale);
    applySizes();
}

bool TForm2::showsSaleLayout() const
{
    // isVisibleTo rather than isVisible, so the answer holds while the window itself is hidden.
    return Panel1->isVisibleTo(this);
}

void TForm2::applySizes()
{
    const bool sale = Panel1->isVisibleTo(this);
    const int height = m_monitor.height();
    if (sale) {
        // Sale layout: Panel1 takes panelWidth from the left and the picture the next
        // pictureWidth. Advert layout: Panel1 has zero width and the picture spans the monitor.
        Panel1->setGeometry(0, 0, m_layout.panelWidth, height);
        sImage1->setGeometry(m_layout.panelWidth, 0, m_layout.pictureWidth, height);
    } else {
        Panel1->setGeometry(0, 0, 0, height);
        sImage1->setGeometry(0, 0, m_monitor.width(), height);
    }
    // The columns make room for the figures they show now; the titles fit what they get.
    const auto widths = customerDisplayColumns(m_layout, neededColumnWidths());
    for (int c = 0; c < CustomerDisplayLayout::ColumnCount; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    DBGrid1->horizontalHeader()->setFont(titleFont());
    fitHeaderTitles(DBGrid1->horizontalHeader());
    // Rescaled from m_picture rather than from the shown pixmap, so repeated resizes lose no
    // detail.
    showPicture(m_picture);
}

QFont TForm2::titleFont() const
{
    return arial(fontPointsToPixels(m_layout.titlePoints), true);
}

std::array<int, CustomerDisplayLayout::ColumnCount> TForm2::neededColumnWidths() const
{
    std::array<int, CustomerDisplayLayout::ColumnCount> needed{};
    const QHeaderView* header = DBGrid1->horizontalHeader();
    // The style's header margin on each side plus 2.
    const int titleMargins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    const QFontMetricsF titles(titleFont());
    // The current line is drawn bold: figures are measured bold.
    QFont cellFont = DBGrid1->font();
    cellFont.setBold(true);
    const QFontMetricsF cells(cellFont);
    const int cellMargins = 4 + 2;
    const QAbstractItemModel* model = DBGrid1->model();
    // Stops at the smaller of ColumnCount and the model's column count; entries beyond that stay
    // 0, and without a model every entry is 0.
    for (int c = 0; c < CustomerDisplayLayout::ColumnCount && model && c < model->columnCount(); ++c) {
        double width = titles.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + titleMargins;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, c).data().toString();
            // Only figure texts can widen a column; other texts leave it at the title's width.
            // With a header margin of 4, a 50 px title needs 60; a 70 px figure raises that to 76,
            // and the result is rounded up.
            if (isFigureText(text))
                width = std::max(width, cells.horizontalAdvance(text) + cellMargins);
        }
        needed[c] = int(std::ceil(width));
    }
    return needed;
}

void TForm2::showPicture(const QImage& image)
{
    // Stored even when it cannot be shown, so applySizes can draw it once the label has a size.
    m_picture = image;
    if (image.isNull() || sImage1->width() <= 0 || sImage1->height() <= 0) {
        sImage1->clear();
        return;
    }
    // Scaled to fit inside the label with its aspect kept; the label's alignment centres it.
    sImage1->setPixmap(
        QPixmap::fromImage(image.scaled(sImage1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TForm2::Timer9Timer()
{
    // The cart decides, not the total.
    setSaleLayout(m_sale && m_sale->lineCount() > 0);
    // Each tick also moves to the next slide, after the layout has been chosen.
    showPicture(m_slides.next());
}

void TForm2::closeEvent(QCloseEvent* event)
{
    QString error;
    // A failure to empty REKLAM is reported, but the window still closes.
    if (!AdvertStore(m_db).clear(&error))
        prompt().error(error);
    // Set before the close is accepted, so the window deletes itself; CustomerDisplay drops its
    // pointer on closedByRequest.
    setAttribute(Qt::WA_DeleteOnClose);
    emit closedByRequest();
    QWidget::closeEvent(event);
}

void TForm2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Any resize recomputes the split, the column widths and the picture.
    applySizes();
}

} // namespace karven
