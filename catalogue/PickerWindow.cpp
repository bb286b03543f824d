/*
 * Provides the shared base of the pickers: the constructor places the widgets at their design
 * rectangles and takes ownership of the model. Each subclass then calls FormCreate to scale, load
 * and centre the window. Key presses in the search box and double-clicks on the grid come in
 * through eventFilter. Typing and TEMİZLE both go through search, which asks the model to filter
 * and then makes the first row current. A double-click on a row with a nonzero key releases the
 * opener's lock, calls the subclass's handOver and closes the window, which WA_DeleteOnClose then
 * frees.
 */
#include "catalogue/PickerWindow.h"

#include "catalogue/CatalogueWidgets.h"
#include "catalogue/logic/CatalogueLayout.h"
#include "catalogue/logic/PickerModels.h"
#include "platform/ColourText.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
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

PickerWindow::PickerWindow(const Design& design, PickerModel* model, QWidget* opener)
    // Not a child of the opener: the opener is disabled while the list is open, and a disabled parent would
    // disable the list with it. It goes with its opener all the same.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_opener(opener),
      m_model(model)
{
    // The window owns the model from here, so the model is freed with it.
    m_model->setParent(this);
    setObjectName(design.objectName);
    setWindowTitle(design.windowTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    // Because the window has no parent, this connection is what frees it when the opener goes.
    if (opener)
        connect(opener, &QObject::destroyed, this, &QObject::deleteLater);
    resize(design.size);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(0xFF000000u | 28));
    setPalette(palette);
    setFont(pixelFont(QStringLiteral("Arial"), 16));

    sLabelFX1 = catalogueLabel(this, QStringLiteral("sLabelFX1"), design.heading, design.headingRect,
                               pixelFont(QStringLiteral("Arial"), 29));
    m_caption = catalogueLabel(this, design.captionName, design.caption, design.captionRect,
                               pixelFont(QStringLiteral("Arial"), 19));
    const QFont panelFont = pixelFont(QStringLiteral("Arial"), 12, true);
    // KLAVYE and TEMİZLE share this tooltip.
    const QString panelTip = QStringLiteral("STOK GRUBU İÇİNDE SATIŞ DETAY ANALİZİ");
    m_keyboardButton = panelButton(this, QStringLiteral("sPanel1"), design.keyboardName, QStringLiteral("KLAVYE"),
                                   design.keyboardRect, PanelColour, panelFont);
    m_keyboardButton->setToolTip(panelTip);
    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName(design.searchName);
    m_searchBox->setGeometry(design.searchRect);
    m_searchBox->setFrame(false);
    m_searchBox->setFont(pixelFont(QStringLiteral("Arial"), 23));
    Label15 = panelButton(this, QStringLiteral("sPanel6"), QStringLiteral("Label15"), QStringLiteral("TEMİZLE"),
                          design.clearRect, PanelColour, panelFont);
    Label15->setToolTip(panelTip);
    m_closeButton = panelButton(this, QStringLiteral("sBitBtn4"), design.closeName, QStringLiteral("KAPAT"),
                                design.closeRect, Red, pixelFont(QStringLiteral("Arial"), 25, true));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(design.gridRect);
    Label7 = catalogueLabel(this, QStringLiteral("Label7"), QStringLiteral("Not: Seçmek için çift tıklayın."),
                            design.noteRect, pixelFont(QStringLiteral("Arial"), 16));

    DBGrid1->setModel(m_model);

    connectGuarded(Label15, &ClickLabel::clicked, this, [this] { Label15Click(); });
    // textEdited fires only on the user's own edits, not when the text is set or cleared in code,
    // so Label15Click's clear does not search a second time.
    connectGuarded(m_searchBox, &QLineEdit::textEdited, this, [this](const QString& text) { search(text); });
    // The search box is filtered for Enter and Down, and both the grid and header viewports for
    // double-clicks, because those events land on the viewports rather than the views.
    m_searchBox->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->horizontalHeader()->viewport()->installEventFilter(this);
}

void PickerWindow::FormCreate(const QList<int>& columnShares)
{
    const int width = ScreenMetrics::primaryScreenSize().width();
    // Scaled first: setUpPickerGrid below splits the grid's width into columns, so the width must
    // already be the scaled one.
    scaleWidgetTree(this, width, pickerDesignWidth);
    // A failed load is reported, but the window is still set up and shown, with whatever rows the
    // model holds.
    if (!showOpeningRows())
        prompt().error(m_model->lastErrorText(), this);
    setUpPickerGrid(DBGrid1, width, columnShares);
    // The close caption's parent is its coloured panel, which is the part that gets rounded.
    applyRoundedClip(m_closeButton->parentWidget());
    showFirstRow();
    const QSize screen = ScreenMetrics::primaryScreenSize();
    // Centred only after scaling, since scaling changes the window's size.
    move((screen.width() - this->width()) / 2, (screen.height() - height()) / 2);
    keepTextsFitted(this);
}

void PickerWindow::lockOpener()
{
    // Locks at most once while the lock object lives; the QPointer clears when that object goes,
    // and a later call can then lock again.
    if (m_opener && !m_lock)
        m_lock = OpenerLock::lock(m_opener, this);
}

void PickerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every show moves the focus back to the search box.
    FormShow();
}

void PickerWindow::FormShow()
{
    activateWindow();
    m_searchBox->setFocus();
}

void PickerWindow::Label15Click()
{
    m_searchBox->clear();
    search(QString());
}

void PickerWindow::search(const QString& text)
{
    if (!m_model->search(text))
        prompt().error(m_model->lastErrorText(), this);
    showFirstRow();
}

void PickerWindow::showFirstRow()
{
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

void PickerWindow::DBGrid1DblClick()
{
    const int row = DBGrid1->currentIndex().row();
    if (m_model->keyAt(row) == 0)
        return; // an empty list hands over nothing
    // Released before handOver, which relies on the opener being enabled again.
    if (m_lock)
        m_lock->release();
    handOver(row);
    // Closing frees the window, because WA_DeleteOnClose is set.
    close();
}

bool PickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter searches again with the whole text even when it has not changed, and the key
            // is consumed.
            guarded([this] { search(m_searchBox->text()); });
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
    // Anything not handled here gets the default handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace karven
