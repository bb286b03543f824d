/*
 * Edits one ReportDesign in a window built around it. The canvas draws and changes the design
 * directly, and the side panel's controls write to it through its setters. Every change, from
 * either side, ends in designChanged, which redraws the canvas, reloads the panel from the current
 * selection, retitles the window and sets the undo button. While updatePanel loads values into the
 * controls it raises m_updating, so their change signals do not write those values back as edits.
 * New, open and save pass through mayDiscard and passesCheck. Closing a plain copy only confirms,
 * while closing one opened on a template in force checks the template and may leave it in force.
 */
#include "report/ui/ReportDesigner.h"

#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WindowManager.h"
#include "report/ReportLayout.h"
#include "report/ReportTemplateFile.h"
#include "report/ui/ReportDesignCanvas.h"
#include "report/ui/ReportPreview.h"
#include "report/ui/ReportWork.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace karven {

namespace {

const QString fileFilter = QStringLiteral("Şablon dosyaları (*.sablon)");
// Each zoom button multiplies or divides the canvas zoom by this factor, so one press in and one
// press out return to the start: 1.0 becomes 1.25, then 1.0 again.
constexpr double zoomStep = 1.25;
// Fixed width of the properties panel; the scroll area is added with stretch 1 and takes all the
// remaining width.
constexpr int panelWidth = 280;

// Turkish name of an object type for the panel's type label.
QString typeText(ReportObject::Type type)
{
    switch (type) {
    case ReportObject::Type::Text:
        return QStringLiteral("Metin");
    case ReportObject::Type::Line:
        return QStringLiteral("Çizgi");
    case ReportObject::Type::Picture:
        return QStringLiteral("Resim");
    case ReportObject::Type::Barcode:
        return QStringLiteral("Barkod");
    }
    // Reached only for a value outside the four enumerators; the label then shows only the
    // object's name, if it has one.
    return {};
}

// Millimetre box running from 0 to maximum with two decimals, whose arrow step is
// ReportDesign::dragStep.
QDoubleSpinBox* millimetreBox(QWidget* parent, const QString& name, double maximum)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(0, maximum);
    box->setSingleStep(ReportDesign::dragStep);
    box->setSuffix(QStringLiteral(" mm"));
    // One change per finished entry, not one per keystroke.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

// The window stays on top of the others. m_design is built from the given template and file name,
// and all later editing works on it, not on the caller's template.
ReportDesigner::ReportDesigner(const ReportTemplate& report, const QString& fileName, const ReportData& sample,
                               const QString& printerName, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_design(report, fileName), m_sample(sample),
      m_printerName(printerName)
{
    setObjectName(QStringLiteral("ReportDesigner"));

    auto* tools = new QHBoxLayout;
    QPushButton* newButton = addButton(QStringLiteral("yeniButton"), QStringLiteral("Yeni"));
    QPushButton* openButton = addButton(QStringLiteral("acButton"), QStringLiteral("Aç"));
    QPushButton* saveButton = addButton(QStringLiteral("kaydetButton"), QStringLiteral("Kaydet"));
    QPushButton* saveAsButton = addButton(QStringLiteral("farkliKaydetButton"), QStringLiteral("Farklı Kaydet"));
    QPushButton* previewButton = addButton(QStringLiteral("onizlemeButton"), QStringLiteral("Önizleme"));
    m_undo = addButton(QStringLiteral("geriAlButton"), QStringLiteral("Geri Al"));
    QPushButton* zoomOut = addButton(QStringLiteral("uzaklastirButton"), QStringLiteral("Uzaklaştır"));
    QPushButton* zoomIn = addButton(QStringLiteral("yakinlastirButton"), QStringLiteral("Yakınlaştır"));
    QPushButton* closeButton = addButton(QStringLiteral("kapatButton"), QStringLiteral("Kapat"));
    // The close button is left out of this loop so that it can be placed after the stretch, at the
    // far right.
    for (QPushButton* button :
         {newButton, openButton, saveButton, saveAsButton, previewButton, m_undo, zoomOut, zoomIn})
        tools->addWidget(button);
    tools->addStretch();
    tools->addWidget(closeButton);

    m_canvas = new ReportDesignCanvas(m_design, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("tasarimKaydirma"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_canvas);
    // Resizes of the scroll area reach eventFilter, which refits the page while m_fitting holds.
    m_scroll->installEventFilter(this);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ozellikPaneli"));
    panel->setFixedWidth(panelWidth);
    buildPanel(panel);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_scroll, 1);
    middle->addWidget(panel);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("durumLabel"));
    // Plain text, so a file name or an error containing markup characters is shown literally.
    m_status->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(middle, 1);
    layout->addWidget(m_status);

    connectGuarded(newButton, &QPushButton::clicked, this, [this] { yeniClick(); });
    connectGuarded(openButton, &QPushButton::clicked, this, [this] { acClick(); });
    connectGuarded(saveButton, &QPushButton::clicked, this, [this] { kaydetClick(); });
    connectGuarded(saveAsButton, &QPushButton::clicked, this, [this] { farkliKaydetClick(); });
    connectGuarded(previewButton, &QPushButton::clicked, this, [this] { onizlemeClick(); });
    connectGuarded(m_undo, &QPushButton::clicked, this, [this] { geriAlClick(); });
    // Zooming by hand ends fitting, so later window resizes no longer change the zoom the user
    // chose.
    connectGuarded(zoomIn, &QPushButton::clicked, this, [this] {
        m_fitting = false;
        m_canvas->setZoom(m_canvas->zoom() * zoomStep);
    });
    connectGuarded(zoomOut, &QPushButton::clicked, this, [this] {
        m_fitting = false;
        m_canvas->setZoom(m_canvas->zoom() / zoomStep);
    });
    connectGuarded(closeButton, &QPushButton::clicked, this, [this] { close(); });
    // Drags and selections made on the canvas come back through changed, so the panel and title
    // follow the mouse or finger too.
    connectGuarded(m_canvas, &ReportDesignCanvas::changed, this, [this] { designChanged(); });
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    connectGuarded(undoKey, &QShortcut::activated, this, [this] { geriAlClick(); });
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connectGuarded(saveKey, &QShortcut::activated, this, [this] { kaydetClick(); });

    // Fills the panel, title and undo state before the window first shows. No fit is done here:
    // m_fitting starts true, so the scroll area's first resize fits the page.
    designChanged();
}

// The returned pointer stays valid only until the window is closed, since WA_DeleteOnClose frees
// it then.
ReportDesigner* ReportDesigner::open(const ReportTemplate& report, const QString& fileName, const ReportData& sample,
                                     const QString& printerName, QWidget* parent)
{
    auto* designer = new ReportDesigner(report, fileName, sample, printerName, parent);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->setWindowModality(Qt::ApplicationModal);
    ownWindow(designer, parent);
    designer->showMaximized();
    return designer;
}

// The in-force holder and the check are set after the window is built and shown. Neither the
// constructor nor designChanged reads them; only saving and closing do, so this order is enough.
ReportDesigner* ReportDesigner::open(ReportTemplateInForce& inForce, const ReportData& sample,
                                     const QString& printerName, QWidget* parent, TemplateCheck check)
{
    ReportDesigner* designer = open(inForce.current(), inForce.fileName(), sample, printerName, parent);
    designer->m_inForce = &inForce;
    designer->m_check = std::move(check);
    return designer;
}

// Not auto-default, so pressing Enter in a spin box or the text box does not also press a toolbar
// button. Height 36 keeps the button easy to touch.
QPushButton* ReportDesigner::addButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumHeight(36);
    return button;
}

void ReportDesigner::buildPanel(QWidget* panel)
{
    auto* addBox = new QGroupBox(QStringLiteral("Nesne ekle"), panel);
    auto* addRow = new QGridLayout(addBox);
    // Builds an add button for one object type: a click adds an object of that type and refreshes
    // everything. Only text, line and barcode get such a button here.
    const auto adder = [this, addBox](const QString& name, const QString& text, ReportObject::Type type) {
        auto* button = new QPushButton(text, addBox);
        button->setObjectName(name);
        button->setAutoDefault(false);
        button->setMinimumHeight(36);
        connectGuarded(button, &QPushButton::clicked, this, [this, type] {
            m_design.addObject(type);
            designChanged();
        });
        return button;
    };
    addRow->addWidget(adder(QStringLiteral("metinEkleButton"), QStringLiteral("Metin"), ReportObject::Type::Text), 0,
                      0);
    addRow->addWidget(adder(QStringLiteral("cizgiEkleButton"), QStringLiteral("Çizgi"), ReportObject::Type::Line), 0,
                      1);
    addRow->addWidget(adder(QStringLiteral("barkodEkleButton"), QStringLiteral("Barkod"), ReportObject::Type::Barcode),
                      1, 0);
    // The remove button is enabled by updatePanel only while an object is selected.
    m_remove = new QPushButton(QStringLiteral("Sil"), addBox);
    m_remove->setObjectName(QStringLiteral("silButton"));
    m_remove->setAutoDefault(false);
    m_remove->setMinimumHeight(36);
    addRow->addWidget(m_remove, 1, 1);
    connectGuarded(m_remove, &QPushButton::clicked, this, [this] {
        m_design.removeSelected();
        designChanged();
    });

    m_objectBox = new QGroupBox(QStringLiteral("Seçili nesne"), panel);
    m_objectBox->setObjectName(QStringLiteral("nesneGrubu"));
    auto* form = new QFormLayout(m_objectBox);
    m_type = new QLabel(m_objectBox);
    m_type->setObjectName(QStringLiteral("turLabel"));
    m_left = millimetreBox(m_objectBox, QStringLiteral("solKutusu"), 2000);
    m_top = millimetreBox(m_objectBox, QStringLiteral("ustKutusu"), 2000);
    m_width = millimetreBox(m_objectBox, QStringLiteral("genislikKutusu"), 2000);
    m_height = millimetreBox(m_objectBox, QStringLiteral("yukseklikKutusu"), 2000);
    // Editable list of the sample data's field choices. Any text can still be typed, and NoInsert
    // keeps typed text from being added to the list.
    m_text = new QComboBox(m_objectBox);
    m_text->setObjectName(QStringLiteral("metinKutusu"));
    m_text->setEditable(true);
    m_text->setInsertPolicy(QComboBox::NoInsert);
    m_text->addItems(designFieldChoices(m_sample));
    m_text->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_text->setMinimumContentsLength(8);
    m_fontSize = new QSpinBox(m_objectBox);
    m_fontSize->setObjectName(QStringLiteral("yaziBoyuKutusu"));
    // Font size in pixels from 1 to 200. With keyboard tracking off, typing "12" yields one change
    // to 12, not one to 1 and then one to 12.
    m_fontSize->setRange(1, 200);
    m_fontSize->setSuffix(QStringLiteral(" piksel"));
    m_fontSize->setKeyboardTracking(false);
    m_bold = new QCheckBox(QStringLiteral("Kalın"), m_objectBox);
    m_bold->setObjectName(QStringLiteral("kalinKutusu"));
    m_align = new QComboBox(m_objectBox);
    m_align->setObjectName(QStringLiteral("hizalamaKutusu"));
    // Each alignment and barcode entry carries its enum value as item data, which updatePanel
    // looks up with findData and the handlers read back with currentData.
    m_align->addItem(QStringLiteral("Sola"), int(ReportHAlign::Left));
    m_align->addItem(QStringLiteral("Ortaya"), int(ReportHAlign::Center));
    m_align->addItem(QStringLiteral("Sağa"), int(ReportHAlign::Right));
    m_barcodeType = new QComboBox(m_objectBox);
    m_barcodeType->setObjectName(QStringLiteral("barkodTuruKutusu"));
    m_barcodeType->addItem(QStringLiteral("Code 128"), int(BarcodeType::Code128));
    m_barcodeType->addItem(QStringLiteral("EAN-13"), int(BarcodeType::Ean13));
    m_barcodeType->addItem(QStringLiteral("Otomatik (EAN-13 / Code 128)"), int(BarcodeType::Auto));
    form->addRow(QStringLiteral("Tür"), m_type);
    form->addRow(QStringLiteral("Sol"), m_left);
    form->addRow(QStringLiteral("Üst"), m_top);
    form->addRow(QStringLiteral("Genişlik"), m_width);
    form->addRow(QStringLiteral("Yükseklik"), m_height);
    form->addRow(QStringLiteral("Metin / alan"), m_text);
    form->addRow(QStringLiteral("Yazı boyu"), m_fontSize);
    form->addRow(QString(), m_bold);
    form->addRow(QStringLiteral("Hizalama"), m_align);
    form->addRow(QStringLiteral("Barkod türü"), m_barcodeType);

    m_bandBox = new QGroupBox(QStringLiteral("Seçili bant"), panel);
    m_bandBox->setObjectName(QStringLiteral("bantGrubu"));
    auto* bandForm = new QFormLayout(m_bandBox);
    m_bandName = new QLabel(m_bandBox);
    m_bandName->setObjectName(QStringLiteral("bantLabel"));
    m_bandName->setWordWrap(true);
    m_bandHeight = millimetreBox(m_bandBox, QStringLiteral("bantYuksekligiKutusu"), 2000);
    bandForm->addRow(QStringLiteral("Bant"), m_bandName);
    bandForm->addRow(QStringLiteral("Yükseklik"), m_bandHeight);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(addBox);
    column->addWidget(m_objectBox);
    column->addWidget(m_bandBox);
    column->addStretch();

    // All four geometry boxes go through applyGeometry, so a change to one box sends the whole
    // rectangle.
    for (QDoubleSpinBox* box : {m_left, m_top, m_width, m_height})
        connectGuarded(box, &QDoubleSpinBox::valueChanged, this, [this] { applyGeometry(); });
    // Text is applied when a listed field is picked or typing is finished, not on each keystroke.
    // Both signals can fire for one edit, and applyText ignores the second because the text then
    // already matches.
    connectGuarded(m_text, &QComboBox::activated, this, [this] { applyText(); });
    connectGuarded(m_text->lineEdit(), &QLineEdit::editingFinished, this, [this] { applyText(); });
    // Like every panel handler, this returns while m_updating, so a value that updatePanel loads
    // is not written back into the design as a new edit.
    connectGuarded(m_fontSize, &QSpinBox::valueChanged, this, [this](int pixels) {
        if (m_updating)
            return;
        m_design.setFontPixelSize(pixels);
        designChanged();
    });
    connectGuarded(m_bold, &QCheckBox::toggled, this, [this](bool bold) {
        if (m_updating)
            return;
        m_design.setBold(bold);
        designChanged();
    });
    connectGuarded(m_align, &QComboBox::currentIndexChanged, this, [this] {
        if (m_updating)
            return;
        m_design.setAlignment(ReportHAlign(m_align->currentData().toInt()));
        designChanged();
    });
    connectGuarded(m_barcodeType, &QComboBox::currentIndexChanged, this, [this] {
        if (m_updating)
            return;
        m_design.setBarcodeType(BarcodeType(m_barcodeType->currentData().toInt()));
        designChanged();
    });
    connectGuarded(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double height) {
        if (m_updating)
            return;
        m_design.setBandHeight(height);
        designChanged();
    });
}

// The single refresh after any change. The title shows "(kaydedilmedi)" for a template with no
// file and adds " *" while it is modified, for example "Şablon Tasarımı - (kaydedilmedi) *".
void ReportDesigner::designChanged()
{
    m_canvas->refresh();
    updatePanel();
    const QString name = m_design.fileName().isEmpty() ? QStringLiteral("(kaydedilmedi)") : m_design.fileName();
    setWindowTitle(
        QStringLiteral("Şablon Tasarımı - %1%2").arg(name, m_design.isModified() ? QStringLiteral(" *") : QString()));
    m_undo->setEnabled(m_design.canUndo());
}

void ReportDesigner::updatePanel()
{
    // Raised for the whole method; nothing between here and the reset returns early, so the flag
    // cannot stay set.
    m_updating = true;
    const ReportObject* selected = m_design.selectedObject();
    // With no selection, the object group and the remove button are disabled together.
    m_objectBox->setEnabled(selected != nullptr);
    m_remove->setEnabled(selected != nullptr);
    if (selected) {
        const bool text = selected->type == ReportObject::Type::Text;
        const bool barcode = selected->type == ReportObject::Type::Barcode;
        m_type->setText(typeText(selected->type) +
                        (selected->name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(selected->name)));
        m_left->setValue(selected->rect.left());
        m_top->setValue(selected->rect.top());
        m_width->setValue(selected->rect.width());
        m_height->setValue(selected->rect.height());
        // Lines carry no text, so the text box is disabled for them.
        m_text->setEnabled(selected->type != ReportObject::Type::Line);
        // Leaves the user's typing alone: while the field has focus and already shows the object's
        // text, nothing is reset. Otherwise the object's text is loaded with the cursor at
        // position 0, so the start of a long field name is what shows.
        if (!m_text->lineEdit()->hasFocus() || m_text->currentText() != selected->text) {
            m_text->setEditText(selected->text);
            m_text->lineEdit()->setCursorPosition(0);
        }
        // Font size, bold and alignment apply to text and barcodes only. For other types the boxes
        // still show the object's values but are disabled.
        m_fontSize->setEnabled(text || barcode);
        m_fontSize->setValue(selected->font.pixelSize);
        m_bold->setEnabled(text || barcode);
        m_bold->setChecked(selected->font.bold);
        m_align->setEnabled(text || barcode);
        // findData gives -1 for a value not in the list, which leaves the combo with no current
        // item.
        m_align->setCurrentIndex(m_align->findData(int(selected->hAlign)));
        m_barcodeType->setEnabled(barcode);
        m_barcodeType->setCurrentIndex(m_barcodeType->findData(int(selected->barcodeType)));
    } else {
        m_type->clear();
        m_text->setEditText(QString());
    }
    // A negative band index means no band is selected. The band group is enabled independently of
    // the object selection.
    const int band = m_design.selectedBand();
    m_bandBox->setEnabled(band >= 0);
    if (band >= 0) {
        const ReportBand& b = m_design.report().bands.at(band);
        m_bandName->setText(designBandKindText(b.kind) + QStringLiteral(": ") + b.name);
        m_bandHeight->setValue(b.height);
    } else {
        m_bandName->clear();
    }
    m_updating = false;
}

// Ignores changes made by updatePanel. Otherwise it builds the rectangle from all four boxes: left
// 10, top 20, width 50 and height 5 give QRectF(10, 20, 50, 5), so editing only the width also
// sends the unchanged left and top.
void ReportDesigner::applyGeometry()
{
    if (m_updating)
        return;
    m_design.setSelectedGeometry(QRectF(m_left->value(), m_top->value(), m_width->value(), m_height->value()));
    designChanged();
}

// Skips an unchanged text. When the design refuses a text, its error is shown and updatePanel puts
// the object's own text back into the box.
void ReportDesigner::applyText()
{
    const ReportObject* selected = m_design.selectedObject();
    if (m_updating || !selected || m_text->currentText() == selected->text)
        return;
    QString error;
    if (!m_design.setText(m_text->currentText(), &error)) {
        prompt().warning(error, this);
        updatePanel();
        return;
    }
    designChanged();
}

// True when there is nothing unsaved, or when the user agrees to go on without saving.
bool ReportDesigner::mayDiscard()
{
    return !m_design.isModified() ||
           prompt().question(QStringLiteral("Şablondaki değişiklikler kaydedilmedi. Kaydetmeden devam edilsin mi?"),
                             this);
}

void ReportDesigner::yeniClick()
{
    if (!mayDiscard())
        return;
    // An empty file name makes the next Kaydet go through the save-as dialog.
    m_design.replace(ReportDesign::newTemplate(), QString());
    fitZoom();
    designChanged();
    showStatus(QStringLiteral("Yeni şablon: A4 dikey, kenar boşlukları 10 mm."));
}

void ReportDesigner::acClick()
{
    if (!mayDiscard())
        return;
    // The dialog starts in the current working folder. An empty path means the user cancelled.
    const QString path = prompt().openFileName(QStringLiteral("Şablon Aç"), QDir::currentPath(), fileFilter, this);
    if (path.isEmpty())
        return;
    QString name;
    QString error;
    ReportTemplate report;
    // designFileName turns the chosen path into the name kept with the design, or fails with an
    // error; only then is the file loaded. The design is replaced only when both succeed, so a
    // failed open leaves the current template untouched.
    if (!designFileName(path, &name, &error) || !loadReportTemplate(name, &report, &error)) {
        prompt().warning(error, this);
        return;
    }
    m_design.replace(report, name);
    fitZoom();
    designChanged();
    showStatus(QStringLiteral("\"%1\" açıldı.").arg(name));
}

// True when there is no report check, or when the template already breaks the loader's rules,
// since the save then refuses it in its own words. The report's problem is shown only when the
// loader's rules pass and its check fails.
bool ReportDesigner::passesCheck()
{
    // A template against the loader's rules is refused by the save itself, in the loader's words.
    QString problem;
    if (!m_check || !checkReportTemplate(m_design.report(), nullptr) || m_check(m_design.report(), &problem))
        return true;
    prompt().warning(problem + QStringLiteral(" Şablon kaydedilmedi."), this);
    return false;
}

// A template with no file goes to save-as, which runs its own check, so the check is not repeated
// here.
bool ReportDesigner::kaydetClick()
{
    if (m_design.fileName().isEmpty())
        return farkliKaydetClick();
    if (!passesCheck())
        return false;
    QString error;
    return saved(m_design.save(&error), error);
}

bool ReportDesigner::farkliKaydetClick()
{
    // Said before a name is asked for: no name makes the template usable.
    if (!passesCheck())
        return false;
    // An existing file name is resolved against the current folder to suggest that same file;
    // otherwise the suggestion is the folder itself.
    const QString suggestion =
        m_design.fileName().isEmpty() ? QDir::currentPath() : QDir::current().absoluteFilePath(m_design.fileName());
    const QString path = prompt().saveFileName(QStringLiteral("Farklı Kaydet"), suggestion, fileFilter, this);
    if (path.isEmpty())
        return false;
    QString error;
    return saved(m_design.saveAs(path, &error), error);
}

// On success, designChanged refreshes the title from the design's file name and modified state,
// and the status line names the file written.
bool ReportDesigner::saved(bool ok, const QString& error)
{
    if (!ok) {
        prompt().warning(error, this);
        return false;
    }
    designChanged();
    showStatus(QStringLiteral("\"%1\" kaydedildi.").arg(m_design.fileName()));
    return true;
}

// The ReportWork is scoped to the inner block, so its progress is gone before the preview dialog
// opens.
void ReportDesigner::onizlemeClick()
{
    ReportPages pages;
    QString error;
    bool laidOut = false;
    {
        // The template's pictures are decoded beside the window the first time.
        ReportWork work(this, ReportWork::Step::Layout);
        laidOut = work.layOut(m_design.report(), m_sample, &pages, &error);
    }
    if (!laidOut) {
        // A failure with no error text is a stopped layout, and it shows nothing.
        if (!error.isEmpty())
            prompt().warning(QStringLiteral("Önizleme hazırlanamadı: %1").arg(error), this);
        return;
    }
    ReportPreview::preview(pages, m_printerName, this);
}

void ReportDesigner::geriAlClick()
{
    // Called by both the button and the undo shortcut.
    m_design.undo();
    designChanged();
}

// For example, a new template opened on a report in force has no file name and no modifications,
// yet differs from the template in force, so this returns true.
bool ReportDesigner::hasChangesOutsideFiles() const
{
    // A new template is not modified against itself, yet it is not what is in force either.
    return m_design.isModified() ||
           (m_inForce && m_design.fileName().isEmpty() && !(m_design.report() == m_inForce->current()));
}

// Without an in-force holder, closing only asks to confirm dropping unsaved changes. With one, a
// template that fails the loader's rules or the report's check is reported and never kept. A valid
// one is kept when nothing lies outside files or the user agrees. A refused or declined one leads
// to a last question whether to close without using it; answering no keeps the window open.
void ReportDesigner::closeEvent(QCloseEvent* event)
{
    if (!m_inForce) {
        if (!m_design.isModified() ||
            prompt().question(QStringLiteral("Şablondaki değişiklikler kaydedilmedi. Kaydetmeden kapatılsın mı?"),
                              this)) {
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    // What the editor shows stays in the report for the rest of the run, as a file opened or saved here does;
    // changes in no file only when the user keeps them, and only what a file of it could be loaded as.
    QString problem;
    if (!checkReportTemplate(m_design.report(), &problem) || (m_check && !m_check(m_design.report(), &problem))) {
        prompt().warning(QStringLiteral("Bu şablon yazdırmada kullanılamaz: %1").arg(problem), this);
    } else if (!hasChangesOutsideFiles() ||
               prompt().question(QStringLiteral("Şablondaki değişiklikler bir dosyaya kaydedilmedi. Program kapanana "
                                                "kadar yazdırmada bu şablon kullanılsın mı?"),
                                 this)) {
        // The holder takes the edited template together with its file name, empty when it is in no
        // file.
        m_inForce->keep(m_design.report(), m_design.fileName());
        event->accept();
        return;
    }
    // Reached after a failed check or a declined keep.
    if (prompt().question(QStringLiteral("Değişiklikler kullanılmadan tasarım kapatılsın mı?"), this)) {
        event->accept();
        return;
    }
    event->ignore();
}

// Only observes events: every event is passed on to the base class, so the scroll area still
// handles its own resize.
bool ReportDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize && m_fitting)
        fitZoom();
    return QWidget::eventFilter(watched, event);
}

// Setting m_fitting here makes later resizes keep refitting. The vertical scroll bar's width is
// always taken off: a 1000-pixel contents width with a 17-pixel bar fits the page to 983.
void ReportDesigner::fitZoom()
{
    m_fitting = true;
    // The scroll area's own width, whether its scroll bar shows or not, so that fitting does not toggle it.
    m_canvas->setZoom(
        m_canvas->zoomToFit(m_scroll->contentsRect().width() - m_scroll->verticalScrollBar()->sizeHint().width()));
}

void ReportDesigner::showStatus(const QString& text)
{
    m_status->setText(text);
}

} // namespace karven
