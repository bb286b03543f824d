/*
 * Builds the settings window in four areas (shop data fields, printer groups, receipt mode groups
 * and a grid of eight tiles), then FormCreate loads the stored values before text fitting,
 * centring and locking the main window. Each save button passes its widgets' values to a
 * shopsettings save function and reports the Result through tell. The tiles open other windows or
 * run the backup, background picture, scale file and keyboard actions. The second screen and
 * background display are reached only through SettingsWindowLinks callbacks, each checked before
 * use. Dialog file names are kept for the run in function-local statics.
 */
#include "settings/UnitUreticiBilgileriD.h"

#include "catalogue/UnitFiyatDegisiklikleri.h"
#include "catalogue/logic/LabelPrinting.h"
#include "platform/ExternalProgram.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HomeTileButton.h"
#include "platform/ui/PlacedWidget.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "platform/ui/WorkProgress.h"
#include "report/ReportTemplateFile.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPicturesWait.h"
#include "sale/logic/ReceiptModes.h"
#include "settings/SettingsTile.h"
#include "settings/UnitTASARIMDIZAYN.h"
#include "settings/Unitteraziayar.h"
#include "settings/logic/BackgroundPicture.h"
#include "settings/logic/DatabaseBackup.h"
#include "settings/logic/ScaleTextFile.h"
#include "settings/logic/ShopSettings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace karven {

namespace {

// A radio button's id and its place in each group's choices are its index here, and
// saveReceiptMode maps the checked id back through the same array, so one reorder changes the
// shown order and the saved mapping together.
constexpr ReceiptMode modesInOrder[] = {ReceiptMode::Print, ReceiptMode::Preview, ReceiptMode::Ask, ReceiptMode::None};

// The file dialogs offer again the name chosen last in this run.
QString& lastBackupName()
{
    // Static, so the name lasts until the program ends or forgetChosenFileNames clears it.
    static QString name;
    return name;
}

QString& lastPictureName()
{
    static QString name;
    return name;
}

QFont plainFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* label = placedWidget<QLabel>(parent, name, rect, text);
    // Plain text, so captions are shown as written and never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Fills a printer list and selects the stored printer, letter case aside; with none stored, the first.
void fillPrinters(QComboBox* list, const QStringList& printers, const QString& stored)
{
    list->clear();
    list->addItems(printers);
    // With printers A and B and nothing stored, A is selected; with no printers and nothing stored
    // the index is -1, so nothing is selected; otherwise whatever index entryOf gives is used as
    // it is.
    list->setCurrentIndex(stored.isEmpty() ? (printers.isEmpty() ? -1 : 0) : shopsettings::entryOf(printers, stored));
}

} // namespace

TformUreticiBilgileriD::TformUreticiBilgileriD(const QSqlDatabase& db, QWidget* mainWindow, SettingsWindowLinks links)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_db(db), m_links(std::move(links))
{
    // No parent: the main window is disabled while this window is open, and a child would be too.
    setObjectName(QStringLiteral("formUreticiBilgileriD"));
    setWindowTitle(QStringLiteral("AYARLAR"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed 797×588 size, which the placements below fill.
    setFixedSize(797, 588);
    setFont(plainFont(13));

    auto* title = addLabel(this, QStringLiteral("Label10"), QStringLiteral("AYARLAR"), QRect(0, 6, 797, 30));
    title->setFont(plainFont(22, true));
    title->setAlignment(Qt::AlignCenter);

    // The builders run before the font loop so it reaches every group box, and before FormCreate,
    // which fills their widgets.
    buildShopData();
    buildPrinters();
    buildReceiptModes();
    buildTiles();
    // Bold group titles; the controls inside keep the window's font.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setFont(plainFont(13, true));
        for (QWidget* inside : box->findChildren<QWidget*>())
            inside->setFont(font());
    }

    FormCreate();
    keepTextsFitted(this);
    centreOnScreen(this);
    // Locked last, once the window is built and filled.
    if (mainWindow)
        OpenerLock::lock(mainWindow, this);
}

void TformUreticiBilgileriD::forgetChosenFileNames()
{
    // The next backup and picture dialogs then offer their defaults again.
    lastBackupName().clear();
    lastPictureName().clear();
}

TformUreticiBilgileriD* TformUreticiBilgileriD::open(const QSqlDatabase& db, QWidget* mainWindow,
                                                     SettingsWindowLinks links)
{
    auto* window = new TformUreticiBilgileriD(db, mainWindow, std::move(links));
    window->show();
    // Raised and activated so the new window comes to the front at once.
    window->raise();
    window->activateWindow();
    return window;
}

void TformUreticiBilgileriD::buildShopData()
{
    const QString captions[] = {QStringLiteral("Mağaza Adı"), QStringLiteral("Kişi Adı"), QStringLiteral("Telefon No"),
                                QStringLiteral("Adres"),      QStringLiteral("E-Posta"),  QStringLiteral("Web Site")};
    for (int i = 0; i < 6; ++i) {
        // Rows are 32 apart: the third (i = 2) has its box at y 114 and its caption 3 lower at
        // 117; the sixth box ends at 237, above the buttons at 248.
        const int top = 50 + i * 32;
        addLabel(this, QStringLiteral("Label%1").arg(i + 1), captions[i], QRect(14, top + 3, 92, 22));
        m_shopBoxes.at(i) =
            placedWidget<QLineEdit>(this, QStringLiteral("Edit%1").arg(i + 1), QRect(108, top, 282, 27));
    }
    // The two shop tiles take sPanel1 and sPanel2, which is why buildTiles numbers its panels from
    // 3.
    connectGuarded(addSettingsTile(this, QStringLiteral("sPanel1"), QStringLiteral("BitBtn1"), QStringLiteral("KAYDET"),
                                   settingsColour("$0000A400"), QRect(108, 248, 136, 42), 15),
                   &HomeTileButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(addSettingsTile(this, QStringLiteral("sPanel2"), QStringLiteral("kapat"), QStringLiteral("KAPAT"),
                                   settingsColour("clRed"), QRect(254, 248, 136, 42), 15),
                   &HomeTileButton::clicked, this, [this] { kapatClick(); });
}

void TformUreticiBilgileriD::buildPrinters()
{
    auto* receipt = placedWidget<QGroupBox>(this, QStringLiteral("sGroupBox4"), QRect(404, 44, 381, 126),
                                            QStringLiteral("FİŞ AYARI"));
    addLabel(receipt, QStringLiteral("Label11"), QStringLiteral("Yazıcı"), QRect(12, 28, 62, 24));
    ComboBox1 = placedWidget<QComboBox>(receipt, QStringLiteral("ComboBox1"), QRect(78, 26, 291, 27));
    addLabel(receipt, QStringLiteral("Label12"), QStringLiteral("Tasarım"), QRect(12, 61, 62, 24));
    ComboBox2 = placedWidget<QComboBox>(receipt, QStringLiteral("ComboBox2"), QRect(78, 59, 291, 27));
    connectGuarded(placedWidget<QPushButton>(receipt, QStringLiteral("sBitBtn4"), QRect(269, 92, 100, 28),
                                             QStringLiteral("Kaydet")),
                   &QPushButton::clicked, this, [this] { sBitBtn4Click(); });

    auto* label = placedWidget<QGroupBox>(this, QStringLiteral("sGroupBox5"), QRect(404, 180, 381, 110),
                                          QStringLiteral("BARKOD AYARI"));
    addLabel(label, QStringLiteral("Label13"), QStringLiteral("Yazıcı"), QRect(12, 28, 62, 24));
    ComboBox4 = placedWidget<QComboBox>(label, QStringLiteral("ComboBox4"), QRect(78, 26, 291, 27));
    connectGuarded(
        placedWidget<QPushButton>(label, QStringLiteral("sBitBtn5"), QRect(269, 72, 100, 28), QStringLiteral("Kaydet")),
        &QPushButton::clicked, this, [this] { sBitBtn5Click(); });
}

void TformUreticiBilgileriD::buildReceiptModes()
{
    const PaymentType types[] = {PaymentType::Nakit, PaymentType::Kart, PaymentType::Veresiye};
    for (int g = 0; g < 3; ++g) {
        ReceiptModeGroup& group = m_receiptModes.at(g);
        group.type = types[g];
        // Groups are 261 apart, at x 12, 273 and 534; the last ends at 785, inside the 797-wide
        // window.
        group.box =
            placedWidget<QGroupBox>(this, QStringLiteral("sGroupBox%1").arg(g + 1), QRect(12 + g * 261, 296, 251, 146),
                                    shopsettings::receiptModeGroupTitle(group.type));
        group.group = new QButtonGroup(group.box);
        const QString setting = receiptModeSetting(group.type).name();
        for (int m = 0; m < 4; ++m) {
            // Each radio button is named after the group's setting with the mode's code appended.
            auto* choice = placedWidget<QRadioButton>(group.box, setting + receiptModeCode(modesInOrder[m]),
                                                      QRect(12, 24 + m * 22, 230, 22),
                                                      shopsettings::receiptModeCaption(modesInOrder[m]));
            group.group->addButton(choice, m);
            group.choices.at(m) = choice;
        }
        group.save = placedWidget<QPushButton>(group.box, QStringLiteral("sBitBtn%1").arg(g + 1),
                                               QRect(139, 114, 100, 26), QStringLiteral("Kaydet"));
    }
    // The save buttons exist only after the loop, so they are connected here, one handler per
    // payment type.
    connectGuarded(m_receiptModes[0].save, &QPushButton::clicked, this, [this] { sBitBtn1Click(); });
    connectGuarded(m_receiptModes[1].save, &QPushButton::clicked, this, [this] { sBitBtn2Click(); });
    connectGuarded(m_receiptModes[2].save, &QPushButton::clicked, this, [this] { sBitBtn3Click(); });
}

void TformUreticiBilgileriD::buildTiles()
{
    struct Tile
    {
        const char* button;
        const char* caption;
        void (TformUreticiBilgileriD::*handler)();
    };
    const Tile tiles[] = {
        {"BitBtn4", "TASARIM\r\nDİZAYN", &TformUreticiBilgileriD::BitBtn4Click},
        {"BitBtn7", "TERAZİ (Txt) \r\nDOSYASI", &TformUreticiBilgileriD::BitBtn7Click},
        {"sSpeedButton8", "KLAVYE", &TformUreticiBilgileriD::sSpeedButton8Click},
        {"BitBtn6", "ARKAPLAN\r\nRESİM", &TformUreticiBilgileriD::BitBtn6Click},
        {"BitBtn3", "VERİTABANI\r\nYEDEKLE", &TformUreticiBilgileriD::BitBtn3Click},
        {"BitBtn8", "ONLINE TERAZİ\r\nAYARI", &TformUreticiBilgileriD::BitBtn8Click},
        {"BitBtn5", "TOPLU FİYAT\r\nDEĞİŞTİRME", &TformUreticiBilgileriD::BitBtn5Click},
        {"sSpeedButton9", "REKLAM\r\nİKİNCİ EKRAN", &TformUreticiBilgileriD::sSpeedButton9Click},
    };
    const QColor blue = settingsTileBlue();
    for (int k = 0; k < 8; ++k) {
        // Four columns 195 apart and two rows 68 apart: k = 5 is column 1, row 1, at (207, 518);
        // the panels are named sPanel3 to sPanel10.
        const QRect rect(12 + (k % 4) * 195, 450 + (k / 4) * 68, 187, 62);
        HomeTileButton* button =
            addSettingsTile(this, QStringLiteral("sPanel%1").arg(k + 3), QString::fromLatin1(tiles[k].button),
                            QString::fromUtf8(tiles[k].caption), blue, rect, 15);
        // The member pointer is copied so each lambda calls its own tile's handler.
        const auto handler = tiles[k].handler;
        connectGuarded(button, &HomeTileButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
}

void TformUreticiBilgileriD::FormCreate()
{
    // The print service is asked beside the window, which opens at once. Until it answers, each list holds the
    // printer in force, so that "Kaydet" meanwhile keeps it.
    const ReceiptSettings receipt = ReceiptSettings::read(PaymentType::Nakit);
    const QString labelPrinter = labelPrinterName();
    const auto inForce = [](const QString& printer) {
        // An empty printer gives an empty list, which fillPrinters leaves with nothing selected.
        return printer.isEmpty() ? QStringList() : QStringList{printer};
    };
    fillPrinters(ComboBox1, inForce(receipt.printer), receipt.printer);
    fillPrinters(ComboBox4, inForce(labelPrinter), labelPrinter);
    printerSink().listPrinters()->whenKnown(this, [this](const PrinterList& printers) {
        if (!printers.answered)
            return; // the lists keep the printers in force
        // A choice made meanwhile stays chosen.
        fillPrinters(ComboBox1, printers.names, ComboBox1->currentText());
        fillPrinters(ComboBox4, printers.names, ComboBox4->currentText());
    });

    ComboBox2->clear();
    // Template files are listed from the working directory, then the stored one is selected.
    ComboBox2->addItems(reportTemplateFiles(QDir::current()));
    showStoredTemplate();

    QString error;
    // If the shop data cannot be read, the error is shown and the six boxes stay empty.
    const std::optional<shopsettings::ShopData> shop = shopsettings::readShopData(m_db, &error);
    if (shop) {
        const QString values[] = {shop->UreticiAdi, shop->KisiAdi,      shop->TelefonNumarasi,
                                  shop->Adres,      shop->EpostaAdresi, shop->InternetAdresi};
        for (int i = 0; i < 6; ++i) {
            m_shopBoxes.at(i)->setText(values[i]);
            m_shopBoxes.at(i)->setCursorPosition(0); // a long address shows its beginning
        }
    } else {
        prompt().error(error, this);
    }

    // One choice is always checked: what the till does with the stored value, asking for anything unknown.
    for (ReceiptModeGroup& group : m_receiptModes) {
        const ReceiptMode stored = ReceiptSettings::read(group.type).mode;
        // Each group reads the mode stored for its own payment type.
        for (int m = 0; m < 4; ++m)
            group.choices.at(m)->setChecked(modesInOrder[m] == stored);
    }
}

void TformUreticiBilgileriD::showStoredTemplate()
{
    // With no template stored the list shows no selection; otherwise the index is what entryOf
    // gives for the listed names.
    const QString stored = ReceiptSettings::read(PaymentType::Nakit).templateName;
    QStringList templates;
    for (int i = 0; i < ComboBox2->count(); ++i)
        templates.append(ComboBox2->itemText(i));
    ComboBox2->setCurrentIndex(stored.isEmpty() ? -1 : shopsettings::entryOf(templates, stored));
}

void TformUreticiBilgileriD::tell(bool ok, const QString& message)
{
    // Success is information; failure is a warning, not an error.
    if (ok)
        prompt().information(message, this);
    else
        prompt().warning(message, this);
}

void TformUreticiBilgileriD::BitBtn1Click()
{
    // The boxes are read in their build order, which must follow the field order of ShopData for
    // this brace initialisation.
    const shopsettings::ShopData data{m_shopBoxes[0]->text(), m_shopBoxes[1]->text(), m_shopBoxes[2]->text(),
                                      m_shopBoxes[3]->text(), m_shopBoxes[4]->text(), m_shopBoxes[5]->text()};
    const shopsettings::Result result = shopsettings::saveShopData(m_db, data);
    tell(result.ok, result.message);
}

void TformUreticiBilgileriD::kapatClick()
{
    close();
}

void TformUreticiBilgileriD::saveReceiptMode(const ReceiptModeGroup& group)
{
    const int checked = group.group->checkedId();
    // With no choice checked, nothing is saved and nothing is shown.
    if (checked < 0)
        return;
    const shopsettings::Result result = shopsettings::saveReceiptMode(group.type, modesInOrder[checked]);
    tell(result.ok, result.message);
}

void TformUreticiBilgileriD::sBitBtn1Click()
{
    saveReceiptMode(m_receiptModes[0]);
}

void TformUreticiBilgileriD::sBitBtn2Click()
{
    saveReceiptMode(m_receiptModes[1]);
}

void TformUreticiBilgileriD::sBitBtn3Click()
{
    saveReceiptMode(m_receiptModes[2]);
}

void TformUreticiBilgileriD::sBitBtn4Click()
{
    // The template's pictures are decoded beside the window; it answers, and a long wait shows "İptal".
    const shopsettings::Result result =
        shopsettings::saveReceiptPrinting(ComboBox1->currentText(), ComboBox2->currentText(),
                                          [this](const QList<ReportPictureWanted>& pictures, QString* problem) {
                                              return waitForReportPictures(this, pictures, problem);
                                          });
    if (!result.ok)
        showStoredTemplate(); // a refused template is not shown as if it were the choice
    tell(result.ok, result.message);
}

void TformUreticiBilgileriD::sBitBtn5Click()
{
    const shopsettings::Result result = shopsettings::saveLabelPrinter(ComboBox4->currentText());
    tell(result.ok, result.message);
}

void TformUreticiBilgileriD::BitBtn3Click()
{
    QString& last = lastBackupName();
    // The first offer in a run is the default base name in the working directory; after that, the
    // last file chosen.
    const QString offered = last.isEmpty() ? QDir::current().filePath(backup::defaultBaseName()) : last;
    const QString chosen =
        prompt().saveFileName(QStringLiteral("VERİTABANI YEDEKLE"), offered, backup::dialogFilter(), this);
    // An empty name stops here and nothing is written.
    if (chosen.isEmpty())
        return;
    // The name is remembered before the backup runs, so it is offered again even if the backup
    // fails.
    last = chosen;
    backup::Result result;
    {
        // A large shop takes seconds.
        WorkProgress work(this, QStringLiteral("VERİTABANI YEDEKLE"),
                          QStringLiteral("Veritabanı yedekleniyor...\nİptal edilirse yedek dosyası yazılmaz."));
        // The enclosing block ends the progress window before any result prompt; the callback
        // reports each step and returns keepGoing, so a false answer stops the backup.
        result = backup::run(m_db, chosen, QDate::currentDate(), [&](qint64 done, qint64 total) {
            work.setProgress(done, total);
            return work.keepGoing();
        });
    }
    // A cancelled backup is reported as information, like success; only a failure is an error.
    if (result.ok || result.cancelled)
        prompt().information(result.message, this);
    else
        prompt().error(result.message, this);
}

void TformUreticiBilgileriD::BitBtn6Click()
{
    // With a picture set, "Hayır" removes it.
    if (!background::storedPath().isEmpty() &&
        !prompt().question(background::questionTitle(), background::questionText(), this)) {
        // Reached only when a picture is stored and the question is answered no; with none stored,
        // the file dialog opens directly.
        const background::Result removed = background::remove();
        // After a removal the display gets a null QImage, if the callback is set.
        if (removed.ok && m_links.showBackgroundPicture)
            m_links.showBackgroundPicture(QImage());
        tell(removed.ok, removed.message);
        return;
    }
    QString& last = lastPictureName();
    // The first offer in a run is the user's pictures folder; after that, the last file chosen.
    const QString offered = last.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : last;
    const QString chosen =
        prompt().openFileName(QStringLiteral("ARKAPLAN RESİM"), offered, background::dialogFilter(), this);
    if (chosen.isEmpty())
        return;
    last = chosen;
    const background::Result result = background::choose(chosen);
    // A refused picture is an error and the display is left unchanged.
    if (!result.ok) {
        prompt().error(result.message, this);
        return;
    }
    if (m_links.showBackgroundPicture)
        m_links.showBackgroundPicture(result.picture);
    prompt().information(result.message, this);
}

void TformUreticiBilgileriD::BitBtn7Click()
{
    // The scale file is written into the working directory; only the Failed outcome is an error,
    // and every other outcome is information.
    const ScaleFileResult result = writeScaleFile(m_db, QDir::current());
    if (result.outcome == ScaleFileResult::Outcome::Failed)
        prompt().error(result.message, this);
    else
        prompt().information(result.message, this);
}

void TformUreticiBilgileriD::BitBtn8Click()
{
    // Opened with this window as its opener.
    TFormterazi::open(this);
}

void TformUreticiBilgileriD::BitBtn4Click()
{
    TFormTASARIMDIZAYN::open(this);
}

void TformUreticiBilgileriD::BitBtn5Click()
{
    // It shows itself and keeps this window disabled until it closes.
    formFiyatDegisiklikleri = new TformFiyatDegisiklikleri(m_db, this);
}

void TformUreticiBilgileriD::sSpeedButton9Click()
{
    // With no secondScreen callback set, the tile does nothing.
    if (m_links.secondScreen)
        m_links.secondScreen(this);
}

void TformUreticiBilgileriD::sSpeedButton8Click()
{
    // Starts the same on-screen keyboard as the KLAVYE button of the advert window.
    ExternalProgram::startOnScreenKeyboard();
}

} // namespace karven
