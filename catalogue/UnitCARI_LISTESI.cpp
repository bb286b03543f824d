#include "catalogue/UnitCARI_LISTESI.h"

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
#include <QTableView>

namespace karven {

namespace {

constexpr quint32 PanelColour = 0xC56F21;
constexpr quint32 Red = 0x0000FF;

} // namespace

TFormCARI_LISTESI::TFormCARI_LISTESI(const QSqlDatabase& db, QWidget* opener)
    // Not a child of the opener: the opener is disabled while the list is open, and a disabled parent would
    // disable the list with it. It goes with its opener all the same.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormCARI_LISTESI"));
    setWindowTitle(QStringLiteral("Cari Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (opener)
        connect(opener, &QObject::destroyed, this, &QObject::deleteLater);
    resize(923, 381);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(0xFF000000u | 28));
    setPalette(palette);
    setFont(pixelFont(QStringLiteral("Arial"), 16));

    sLabelFX1 = catalogueLabel(this, QStringLiteral("sLabelFX1"), QStringLiteral("CARİ LİSTESİ"),
                               QRect(30, 18, 190, 41), pixelFont(QStringLiteral("Arial"), 29));
    Label8 = catalogueLabel(this, QStringLiteral("Label8"), QStringLiteral("Cari Adı"), QRect(408, 9, 68, 22),
                            pixelFont(QStringLiteral("Arial"), 19));
    const QFont panelFont = pixelFont(QStringLiteral("Arial"), 12, true);
    const QString panelTip = QStringLiteral("STOK GRUBU İÇİNDE SATIŞ DETAY ANALİZİ");
    Label9 = panelButton(this, QStringLiteral("sPanel1"), QStringLiteral("Label9"), QStringLiteral("KLAVYE"),
                         QRect(312, 28, 57, 33), PanelColour, panelFont);
    Label9->setToolTip(panelTip);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(368, 30, 185, 32);
    Edit1->setFrame(false);
    Edit1->setFont(pixelFont(QStringLiteral("Arial"), 23));
    Label15 = panelButton(this, QStringLiteral("sPanel6"), QStringLiteral("Label15"), QStringLiteral("TEMİZLE"),
                          QRect(552, 28, 57, 33), PanelColour, panelFont);
    Label15->setToolTip(panelTip);
    Label1 = panelButton(this, QStringLiteral("sBitBtn4"), QStringLiteral("Label1"), QStringLiteral("KAPAT"),
                         QRect(736, 14, 153, 49), Red, pixelFont(QStringLiteral("Arial"), 25, true));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(32, 64, 857, 281);
    Label7 = catalogueLabel(this, QStringLiteral("Label7"), QStringLiteral("Not: Seçmek için çift tıklayın."),
                            QRect(32, 344, 195, 18), pixelFont(QStringLiteral("Arial"), 16));

    m_model = new CustomerListModel(db, this);
    DBGrid1->setModel(m_model);

    connectGuarded(Label9, &ClickLabel::clicked, this, [this] { Label9Click(); });
    connectGuarded(Label15, &ClickLabel::clicked, this, [this] { Label15Click(); });
    connectGuarded(Label1, &ClickLabel::clicked, this, [this] { Label1Click(); });
    connectGuarded(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) { search(text); });
    Edit1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->horizontalHeader()->viewport()->installEventFilter(this);

    if (opener)
        m_lock = OpenerLock::lock(opener, this);
    FormCreate();
}

void TFormCARI_LISTESI::FormCreate()
{
    const int width = ScreenMetrics::primaryScreenSize().width();
    scaleWidgetTree(this, width, pickerDesignWidth);
    if (!m_model->showAllByName())
        prompt().error(m_model->lastErrorText(), QStringLiteral("KARVEN"), this);
    setUpPickerGrid(DBGrid1, width, customerListShares);
    applyRoundedClip(Label1->parentWidget());
    showFirstRow();
    const QSize screen = ScreenMetrics::primaryScreenSize();
    move((screen.width() - this->width()) / 2, (screen.height() - height()) / 2);
}

TFormCARI_LISTESI* TFormCARI_LISTESI::open(const QSqlDatabase& db, QWidget* opener)
{
    auto* list = new TFormCARI_LISTESI(db, opener);
    list->show();
    applyRoundedClip(list);
    return list;
}

void TFormCARI_LISTESI::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFormCARI_LISTESI::FormShow()
{
    activateWindow();
    Edit1->setFocus();
}

void TFormCARI_LISTESI::Label1Click()
{
    close();
}

void TFormCARI_LISTESI::Label15Click()
{
    Edit1->clear();
    search(QString());
}

void TFormCARI_LISTESI::Label9Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

void TFormCARI_LISTESI::search(const QString& text)
{
    if (!m_model->search(text))
        prompt().error(m_model->lastErrorText(), QStringLiteral("KARVEN"), this);
    showFirstRow();
}

void TFormCARI_LISTESI::showFirstRow()
{
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

void TFormCARI_LISTESI::DBGrid1DblClick()
{
    const int row = DBGrid1->currentIndex().row();
    const qint64 musteriNo = m_model->musteriNo(row);
    if (musteriNo == 0)
        return; // an empty list hands over nothing
    const QString name = m_model->name(row);
    if (m_lock)
        m_lock->release();
    emit customerChosen(musteriNo, name);
    close();
}

bool TFormCARI_LISTESI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { search(Edit1->text()); });
            return true;
        }
        if (key == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
    }
    if ((watched == DBGrid1->viewport() || watched == DBGrid1->horizontalHeader()->viewport()) &&
        event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        guarded([this] { DBGrid1DblClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace karven
