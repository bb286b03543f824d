#include "catalogue/UnitURUN_LISTESI.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/logic/CatalogueLayout.h"
#include "catalogue/logic/PickerModels.h"
#include "platform/ColourText.h"
#include "platform/ExternalProgram.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WindowShape.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>

namespace karven {

namespace {

constexpr quint32 PanelColour = 0xC56F21;
constexpr quint32 Red = 0x0000FF;

int screenWidth()
{
    return ScreenMetrics::primaryScreenSize().width();
}

} // namespace

TFormURUN_LISTESI::TFormURUN_LISTESI(const QSqlDatabase& db, QWidget* opener)
    // Not a child of the opener: the opener is disabled while the list is open, and a disabled parent would
    // disable the list with it. It goes with its opener all the same.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_opener(opener)
{
    setObjectName(QStringLiteral("FormURUN_LISTESI"));
    setWindowTitle(QStringLiteral("Ürün/Stok Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (opener)
        connect(opener, &QObject::destroyed, this, &QObject::deleteLater);
    resize(823, 380);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(0xFF000000u | 28));
    setPalette(palette);
    setFont(pixelFont(QStringLiteral("Arial"), 16));

    sLabelFX1 = catalogueLabel(this, QStringLiteral("sLabelFX1"), QStringLiteral("ÜRÜN/STOK LİSTESİ"),
                               QRect(30, 26, 293, 41), pixelFont(QStringLiteral("Arial"), 29));
    const QFont panelFont = pixelFont(QStringLiteral("Arial"), 12, true);
    const QString panelTip = QStringLiteral("STOK GRUBU İÇİNDE SATIŞ DETAY ANALİZİ");
    Label2 = panelButton(this, QStringLiteral("sPanel1"), QStringLiteral("Label2"), QStringLiteral("KLAVYE"),
                         QRect(336, 20, 57, 49), PanelColour, panelFont);
    Label2->setToolTip(panelTip);
    urunAdi = new QLineEdit(this);
    urunAdi->setObjectName(QStringLiteral("urunAdi"));
    urunAdi->setGeometry(392, 33, 185, 32);
    urunAdi->setFrame(false);
    urunAdi->setFont(pixelFont(QStringLiteral("Arial"), 23));
    Label1 = catalogueLabel(this, QStringLiteral("Label1"), QStringLiteral("Ürün Adı"), QRect(448, 14, 73, 22),
                            pixelFont(QStringLiteral("Arial"), 19));
    Label15 = panelButton(this, QStringLiteral("sPanel6"), QStringLiteral("Label15"), QStringLiteral("TEMİZLE"),
                          QRect(576, 20, 57, 49), PanelColour, panelFont);
    Label15->setToolTip(panelTip);
    Label8 = panelButton(this, QStringLiteral("sBitBtn4"), QStringLiteral("Label8"), QStringLiteral("KAPAT"),
                         QRect(640, 18, 161, 52), Red, pixelFont(QStringLiteral("Arial"), 25, true));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(32, 72, 769, 281);
    Label7 = catalogueLabel(this, QStringLiteral("Label7"), QStringLiteral("Not: Seçmek için çift tıklayın."),
                            QRect(32, 352, 195, 18), pixelFont(QStringLiteral("Arial"), 16));

    m_model = new ProductListModel(db, this);
    DBGrid1->setModel(m_model);

    connectGuarded(Label2, &ClickLabel::clicked, this, [this] { Label2Click(); });
    connectGuarded(Label15, &ClickLabel::clicked, this, [this] { Label15Click(); });
    connectGuarded(Label8, &ClickLabel::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(urunAdi, &QLineEdit::textEdited, this, [this](const QString& text) { search(text); });
    urunAdi->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->horizontalHeader()->viewport()->installEventFilter(this);

    FormCreate();
}

void TFormURUN_LISTESI::FormCreate()
{
    const int width = screenWidth();
    scaleWidgetTree(this, width, pickerDesignWidth);
    if (!m_model->showAll())
        prompt().error(m_model->lastErrorText(), QStringLiteral("KARVEN"), this);
    setUpPickerGrid(DBGrid1, width, productListShares);
    applyRoundedClip(Label8->parentWidget());
    showFirstRow();
    // Centred on the screen.
    const QSize screen = ScreenMetrics::primaryScreenSize();
    move((screen.width() - this->width()) / 2, (screen.height() - height()) / 2);
}

TFormURUN_LISTESI* TFormURUN_LISTESI::open(const QSqlDatabase& db, Mode mode, QWidget* opener)
{
    auto* list = new TFormURUN_LISTESI(db, opener);
    list->show();
    list->setMode(mode);
    applyRoundedClip(list);
    return list;
}

void TFormURUN_LISTESI::setMode(Mode mode)
{
    m_mode = mode;
    if (mode != Mode::None && m_opener && !m_lock)
        m_lock = OpenerLock::lock(m_opener, this);
}

void TFormURUN_LISTESI::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFormURUN_LISTESI::FormShow()
{
    activateWindow();
    urunAdi->setFocus();
}

void TFormURUN_LISTESI::BitBtn1Click()
{
    close();
}

void TFormURUN_LISTESI::Label15Click()
{
    urunAdi->clear();
    search(QString());
}

void TFormURUN_LISTESI::Label2Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

void TFormURUN_LISTESI::search(const QString& text)
{
    if (!m_model->search(text))
        prompt().error(m_model->lastErrorText(), QStringLiteral("KARVEN"), this);
    showFirstRow();
}

void TFormURUN_LISTESI::showFirstRow()
{
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

void TFormURUN_LISTESI::DBGrid1DblClick()
{
    const int row = DBGrid1->currentIndex().row();
    const qint64 urunNo = m_model->urunNo(row);
    if (urunNo == 0)
        return; // an empty list hands over nothing
    if (m_lock)
        m_lock->release();
    emit productChosen(urunNo);
    close();
}

bool TFormURUN_LISTESI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == urunAdi && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { search(urunAdi->text()); });
            return true;
        }
        if (key == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
    }
    // Anywhere on the grid, the titles included, a double-click takes the current row.
    if ((watched == DBGrid1->viewport() || watched == DBGrid1->horizontalHeader()->viewport()) &&
        event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        guarded([this] { DBGrid1DblClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace karven
