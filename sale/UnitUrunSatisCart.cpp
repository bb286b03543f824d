// The cart handlers of the sale screen: each reads its widgets, calls the cashier's sale and shows what came back.
#include "sale/UnitUrunSatis.h"

#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/QuotedText.h"
#include "platform/ui/BoxColours.h"
#include "platform/ui/Guarded.h"
#include "quicksale/QuickSaleGrid.h"
#include "sale/SaleAnnounce.h"
#include "sale/SalePayment.h"
#include "sale/UnitARATOPLAM.h"
#include "sale/UnitUrunSatisWidgets.h"
#include "sale/logic/CartModel.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/ParkedCarts.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace karven {

namespace {

const QString kStartingDiscount = QStringLiteral("0,00");

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A key press that types a character (not a movement, deletion or shortcut).
bool typesCharacter(const QKeyEvent* event)
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

void TFormUrunSatis::connectSale()
{
    connect(m_sale.get(), &CashierSale::totalChanged, labelToplamTutar, &QLabel::setText);
    connect(m_sale.get(), &CashierSale::cartChanged, this, [this] { afterCartChange(); });
    connect(m_sale.get(), &CashierSale::multiplierTextChanged, this, [this](const QString& text) {
        if (Edit2->text() != text)
            Edit2->setText(text);
    });
    connect(m_sale.get(), &CashierSale::discountTextChanged, this, [this](const QString& text) {
        if (indirim->text() != text) {
            const QSignalBlocker blocker(indirim);
            indirim->setText(text);
        }
    });
    connect(m_sale.get(), &CashierSale::multiplierSetChanged, this, [this](int set) { showMultiplierSet(set); });
    connect(m_sale.get(), &CashierSale::priceModeChanged, this, [this](bool on) {
        m_priceModeButton->setCaption(on ? QStringLiteral("Fiyat Modu\r\nAktif") : QStringLiteral("Fiyat\r\nModu"));
    });
    connect(m_sale.get(), &CashierSale::priceCheckModeChanged, this, [this](bool on) {
        m_priceCheckButton->setCaption(on ? QStringLiteral("Fiyat Gör\r\nAktif") : QStringLiteral("Fiyat\r\nGör"));
    });
    connectGuarded(Edit2, &QLineEdit::textEdited, this,
                   [this](const QString& text) { m_sale->setMultiplierText(text); });
    // Every change of the customer box, typed, keyed on the keyboard or set from a list, first lets go of a
    // customer it no longer names: a sale is never charged to a name that is not on show.
    connectGuarded(comboMusteriAdi->lineEdit(), &QLineEdit::textChanged, this,
                   [this](const QString& text) { m_sale->customerBoxChanged(text); });
}

void TFormUrunSatis::focusBarcode()
{
    seriNumarasi->setFocus();
}

ScaleReading TFormUrunSatis::scaleReading() const
{
    return m_scale.reading();
}

void TFormUrunSatis::showTotal()
{
    labelToplamTutar->setText(m_sale->totalText());
}

void TFormUrunSatis::cartChanged()
{
    // The recount reports both: its cartChanged re-reads the grid, its totalChanged writes the total.
    announce(m_sale->recount(), this);
}

void TFormUrunSatis::afterCartChange()
{
    m_cart->refresh();
    DBGrid1->setEnabled(m_cart->rowCount() > 0);
    // The newest line, on top, is the current one after every change; the cashier may touch another.
    if (m_cart->rowCount() > 0)
        DBGrid1->selectRow(0);
}

qint64 TFormUrunSatis::currentLineNumber() const
{
    const QModelIndexList rows =
        DBGrid1->selectionModel() ? DBGrid1->selectionModel()->selectedRows() : QModelIndexList();
    if (!rows.isEmpty())
        return m_cart->lineNumberAt(rows.first().row());
    return m_cart->lineNumberAt(0);
}

void TFormUrunSatis::showAddResult(const AddResult& result)
{
    switch (result.outcome) {
    case AddResult::Outcome::Ignored:
        return;
    case AddResult::Outcome::PriceCheck:
        if (m_openers.showPrice && result.product)
            m_openers.showPrice(result.product->UrunAdi, result.price);
        else if (result.product)
            prompt().information(
                quotedPiece(result.product->UrunAdi) + QStringLiteral("\r\n") + moneyText(result.price), this);
        return; // the barcode stays in its box
    case AddResult::Outcome::EmptyButton:
        return; // handled by the quick-sale button's own offer
    case AddResult::Outcome::Added:
    case AddResult::Outcome::NotFound:
    case AddResult::Outcome::Refused:
        announce(result, this);
        break;
    }
    seriNumarasi->clear();
    focusBarcode();
}

void TFormUrunSatis::seriNumarasiKeyDown(int key)
{
    if (!isEnter(key) || seriNumarasi->text().isEmpty())
        return;
    showAddResult(m_sale->addByBarcode(seriNumarasi->text(), scaleReading()));
}

void TFormUrunSatis::urunAdiKeyDown(int key)
{
    if (!isEnter(key) || urunAdi->currentText().isEmpty())
        return;
    // A row chosen from the lists adds its own product; a name typed adds the first product of that name.
    const qint64 chosen = urunAdi->currentText() == m_chosenName ? m_chosenUrunNo : 0;
    forgetChosenName();
    showAddResult(chosen != 0 ? m_sale->addProduct(chosen, scaleReading())
                              : m_sale->addByName(urunAdi->currentText(), scaleReading()));
}

void TFormUrunSatis::listedengelenUrunClick(qint64 urunNo)
{
    showAddResult(m_sale->addProduct(urunNo, scaleReading()));
}

void TFormUrunSatis::Label419Click(int number)
{
    m_label450 = QString::number(number);
    const AddResult result = m_sale->addByButton(number, scaleReading());
    if (result.outcome != AddResult::Outcome::EmptyButton) {
        showAddResult(result);
        return;
    }
    if (prompt().question(QStringLiteral("HIZLI SATIŞ BUTONA ÜRÜN EKLE"),
                          QStringLiteral("Ürünü olan butona Ürün eklemek ister misiniz?"), this))
        open(m_openers.putProductOnButton ? [this, number] { m_openers.putProductOnButton(number); }
                                          : std::function<void()>());
}

void TFormUrunSatis::silClick()
{
    const SaleResult result = m_sale->deleteLine(currentLineNumber());
    announce(result, this);
    focusBarcode();
}

void TFormUrunSatis::ButtonSilButtonClick()
{
    ButtonSilClick(nullptr);
}

void TFormUrunSatis::ButtonSilClick(QObject* sender)
{
    announce(m_sale->clear(), this);
    showSaleCleared();
    if (sender != this)
        focusBarcode();
}

void TFormUrunSatis::showSaleCleared()
{
    m_parkingButton->setCaption(ParkedCarts::buttonCaption());
    for (QComboBox* box : {comboMusteriAdi, urunAdi}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    Edit2->setText(m_sale->multiplierText());
    {
        const QSignalBlocker blocker(indirim);
        indirim->setText(m_sale->discountText());
    }
    showTotal();
}

void TFormUrunSatis::multiplierClick(int index)
{
    m_sale->applyMultiplierCaption(m_multiplierButtons[index]->caption());
    Edit2->setText(m_sale->multiplierText());
    focusBarcode();
}

void TFormUrunSatis::BitBtn3Click()
{
    multiplierClick(0);
}
void TFormUrunSatis::BitBtn10Click()
{
    multiplierClick(1);
}
void TFormUrunSatis::BitBtn9Click()
{
    multiplierClick(2);
}
void TFormUrunSatis::BitBtn8Click()
{
    multiplierClick(3);
}
void TFormUrunSatis::BitBtn7Click()
{
    multiplierClick(4);
}
void TFormUrunSatis::BitBtn6Click()
{
    multiplierClick(5);
}
void TFormUrunSatis::BitBtn5Click()
{
    multiplierClick(6);
}
void TFormUrunSatis::BitBtn4Click()
{
    multiplierClick(7);
}

void TFormUrunSatis::BitBtn14Click()
{
    m_sale->nextMultiplierSet();
}

void TFormUrunSatis::BitBtn15Click()
{
    m_sale->nextMultiplierSet();
}

void TFormUrunSatis::BitBtn16Click()
{
    m_sale->nextMultiplierSet();
}

void TFormUrunSatis::showMultiplierSet(int set)
{
    const QStringList captions = CashierSale::multiplierCaptions(set);
    for (int i = 0; i < CashierSale::MultiplierButtonCount && i < captions.size(); ++i)
        m_multiplierButtons[i]->setCaption(captions.at(i));
    for (int i = 0; i < CashierSale::MultiplierSetCount; ++i)
        m_setSwitches[i]->setVisible(i == set - 1);
}

void TFormUrunSatis::indirimChange()
{
    const SaleResult result = m_sale->setDiscountText(indirim->text());
    if (!result.ok) {
        // The refused text is taken back out: the box shows the discount that will be posted.
        const QSignalBlocker blocker(indirim);
        indirim->setText(m_sale->discountText());
    }
    announce(result, this);
    showTotal();
}

bool TFormUrunSatis::indirimKeyPress(const QKeyEvent* event)
{
    // A discount is digits with at most one ",", never a leading one.
    if (!typesCharacter(event))
        return false;
    // The starting "0,00" is no discount anyone typed: the first key replaces it, or "2" would make "0,002".
    if (indirim->text() == kStartingDiscount && m_sale->discountText().isEmpty()) {
        const QChar typed = event->text().at(0);
        if (amountKeyAccepted(QString(), typed))
            indirim->setText(QString(typed));
        return true;
    }
    return !amountKeyAccepted(indirim->text(), event->text().at(0));
}

bool TFormUrunSatis::seriNumarasiKeyPress(const QKeyEvent* event) const
{
    // Stock entry and the import take letters in a barcode, and its label prints them: the box takes every
    // printable character, or a scanned "ABC123" would sell the product of "123". Control keys (Backspace, the
    // shortcuts, a scanner's separators) go on to the box, which types none of them; any other character that does
    // not print is dropped.
    const QString text = event->text();
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return false;
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.cbegin(), characters.cend(), [](uint c) { return !QChar::isPrint(char32_t(c)); });
}

void TFormUrunSatis::BitBtn11Click()
{
    m_sale->setPriceCheckMode(!m_sale->priceCheckMode());
    focusBarcode();
}

void TFormUrunSatis::BitBtn12Click()
{
    // A barcode typed before the switch is dropped only when lines were repriced.
    const bool repricing = !m_sale->isEmpty();
    setPriceMode(!m_sale->priceMode());
    if (repricing)
        seriNumarasi->clear();
    focusBarcode();
}

void TFormUrunSatis::setPriceMode(bool secondPrice)
{
    const bool wasOn = m_sale->priceMode();
    announce(m_sale->setPriceMode(secondPrice), this);
    if (m_sale->priceMode() == wasOn)
        return;
    QString error;
    if (!m_grid->relabel(m_db, m_sale->priceMode() ? QuickSalePriceMode::Second : QuickSalePriceMode::First, &error))
        prompt().error(error, this);
}

void TFormUrunSatis::VeresiyeSatisClick()
{
    // The subtotal window pays through this screen's own payment handlers; when it closes, paid or not, the
    // next scan lands in the barcode box.
    TFormARATOPLAM* pad = TFormARATOPLAM::open(*m_sale, this, [this](PaymentType type) { pay(type); });
    if (pad)
        connectGuarded(pad, &TFormARATOPLAM::closed, this, [this] { focusBarcode(); });
    else
        focusBarcode();
}

void TFormUrunSatis::NakitSatisClick()
{
    pay(PaymentType::Nakit);
}

void TFormUrunSatis::KartliSatisClick()
{
    pay(PaymentType::Kart);
}

void TFormUrunSatis::veresiyeSatisGizliClick()
{
    pay(PaymentType::Veresiye);
}

void TFormUrunSatis::pay(PaymentType type)
{
    // The question window may answer later; the screen shows the emptied sale once the sale is posted. What is heard
    // after that (a receipt that failed, a template refused, a cart that would not empty) is told on the screen's
    // notice: the next customer may be scanned already.
    const QPointer<TFormUrunSatis> till(this);
    SalePayment::pay(
        *m_sale, type, this,
        [this](const SalePayment::Outcome& outcome) {
            if (outcome.result == SalePayment::Result::Posted) {
                if (const SaleResult cleared = m_sale->clear(); !cleared.message.isEmpty())
                    tellNews(cleared.message);
                showSaleCleared();
            }
            focusBarcode();
        },
        [till](const QString& news) {
            if (till)
                till->tellNews(news);
        });
}

void TFormUrunSatis::sSpeedButton22Click()
{
    open(m_openers.priceKeypad);
}

void TFormUrunSatis::sSpeedButton23Click()
{
    open(m_openers.quantityKeypad);
}

void TFormUrunSatis::sSpeedButton24Click()
{
    open(m_openers.freePriceSale);
}

void TFormUrunSatis::sSpeedButton25Click()
{
    open(m_openers.parking);
}

bool TFormUrunSatis::eventFilter(QObject* watched, QEvent* event)
{
    bool consumed = false;
    guarded([&] {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
            if (isNameBox(watched))
                fillNameListsIfDue();
            break;
        default:
            break;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == seriNumarasi) {
                if (isEnter(key->key())) {
                    seriNumarasiKeyDown(key->key());
                    consumed = true;
                } else {
                    consumed = seriNumarasiKeyPress(key);
                }
            } else if (watched == indirim) {
                consumed = indirimKeyPress(key);
            }
        } else if (event->type() == QEvent::FocusIn && watched == seriNumarasi) {
            setBoxColours(seriNumarasi,
                          QStringLiteral("background: palette(highlight); color: palette(highlighted-text);"));
        } else if (event->type() == QEvent::FocusOut && watched == seriNumarasi) {
            setBoxColours(seriNumarasi, QStringLiteral("background: red; color: white;"));
        } else if (event->type() == QEvent::FocusOut && (watched == urunAdi || watched == urunAdi->lineEdit())) {
            // The box takes the focus for its line, which only hears of it from the box.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                urunAdiExit();
        }
    });
    return consumed || QWidget::eventFilter(watched, event);
}

} // namespace karven
