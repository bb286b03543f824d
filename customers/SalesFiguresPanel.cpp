/*
 * Builds the sales figures panel in a grid layout: each figure is a caption spanning columns 0 and
 * 1 with its value label in column 2. The day summary kind opens with a large turnover banner. The
 * history kind keeps its first three captions so resetTitles() can rewrite them; in the day
 * summary those stay null. The common figures and a five-row cashier table follow in both kinds.
 * setTexts() and texts() write and read every value label as one SummaryTexts, and the constructor
 * starts from initialSummaryTexts().
 */
#include "customers/SalesFiguresPanel.h"

#include "platform/ui/TextFitting.h"

#include <QGridLayout>
#include <QLabel>

namespace karven {

namespace {

// An empty name leaves the object name unset. The given horizontal alignment is combined with
// vertical centring.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

SalesFiguresPanel::SalesFiguresPanel(Kind kind, QWidget* parent) : QGroupBox(parent)
{
    const bool day = kind == Kind::DaySummary;
    setObjectName(QStringLiteral("GroupBox1"));
    setTitle(day ? QStringLiteral("Günlük Detay") : QStringLiteral("Satış Detayı"));
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    // Every amount shows to the kuruş: the figures' column keeps what little the captions leave at 1024 × 768.
    grid->setHorizontalSpacing(2);
    // The running row is captured by reference, so each figure call, and each row++ in the day
    // branch, takes the next grid row.
    int row = 0;
    // Stores the new value label through value and returns the caption, which only the history
    // branch keeps.
    const auto figure = [&](QLabel*& value, const QString& name, const QString& caption, const QString& captionName) {
        QLabel* title = makeLabel(this, captionName, caption, Qt::AlignRight);
        grid->addWidget(title, row, 0, 1, 2);
        value = makeLabel(this, name, QString(), Qt::AlignLeft);
        grid->addWidget(value, row, 2);
        ++row;
        return title;
    };
    if (day) {
        grid->addWidget(makeLabel(this, QString(), QStringLiteral("Günlük Toplam Ciro  :"), Qt::AlignLeft), row++, 0, 1,
                        3);
        // In the day summary the turnover is a centred banner spanning all three columns: 24-pixel
        // bold white text on red, at least 36 pixels high.
        m_turnover = makeLabel(this, QStringLiteral("toplam"), QString(), Qt::AlignCenter);
        QFont big = m_turnover->font();
        big.setPixelSize(24);
        big.setBold(true);
        m_turnover->setFont(big);
        m_turnover->setAutoFillBackground(true);
        m_turnover->setStyleSheet(QStringLiteral("QLabel { background: #cc0000; color: white; }"));
        m_turnover->setMinimumHeight(36);
        grid->addWidget(m_turnover, row++, 0, 1, 3);
        // The day summary keeps no captions, so lSatisSayisi stays null and resetTitles() does
        // nothing.
        figure(m_saleCount, QStringLiteral("Label7"), QStringLiteral("Satış Sayısı : "), QString());
        figure(m_profit, QStringLiteral("Label8"), QStringLiteral("Toplam Satış Kârı : "), QString());
    } else {
        // In history the turnover is an ordinary figure named Label5, placed between the sale
        // count and the profit.
        lSatisSayisi = figure(m_saleCount, QStringLiteral("Label7"), QStringLiteral("Satış Sayısı : "),
                              QStringLiteral("lSatisSayisi"));
        lToplamSatisTutari = figure(m_turnover, QStringLiteral("Label5"), QStringLiteral("Toplam Satış Tutarı : "),
                                    QStringLiteral("lToplamSatisTutari"));
        lToplamSatisKari = figure(m_profit, QStringLiteral("Label8"), QStringLiteral("Toplam Satış Kârı : "),
                                  QStringLiteral("lToplamSatisKari"));
    }
    figure(m_discounts, QStringLiteral("Label10"), QStringLiteral("Toplam İndirim : "), QString());
    // "Masraf&&Gider :" on the form: the doubled ampersand shows as one.
    figure(m_expenses, QStringLiteral("Label12"), QStringLiteral("Masraf&Gider :"), QString());
    // Object names depend on the kind. Label32 is the cash figure in the day summary but the
    // credit figure in history.
    figure(m_cash, day ? QStringLiteral("Label32") : QStringLiteral("Label6"), QStringLiteral("Toplam Nakit Satış :"),
           QString());
    figure(m_card, day ? QStringLiteral("Label33") : QStringLiteral("Label11"), QStringLiteral("Toplam Kartlı Satış :"),
           QString());
    figure(m_credit, day ? QStringLiteral("Label34") : QStringLiteral("Label32"), QStringLiteral("Toplam Veresiye :"),
           QString());
    figure(m_payments, QStringLiteral("Label35"), QStringLiteral("Yapılan Ödeme :"), QString());

    grid->addWidget(makeLabel(this, QString(), QStringLiteral("Kasiyer"), Qt::AlignLeft), row, 0);
    grid->addWidget(makeLabel(this, QString(), QStringLiteral("Satış Sayısı"), Qt::AlignCenter), row, 1);
    grid->addWidget(makeLabel(this, QString(), QStringLiteral("Satış Tutarı"), Qt::AlignCenter), row, 2);
    ++row;
    // Object names of the five count labels. The totals are named Label26 to Label30.
    static const std::array<int, 5> countLabels{17, 22, 23, 24, 25};
    for (int n = 0; n < 5; ++n) {
        grid->addWidget(makeLabel(this, QString(), QStringLiteral("Kasiyer %1").arg(n + 1), Qt::AlignLeft), row, 0);
        // Row n reads "Kasiyer n+1". For n = 0 that is "Kasiyer 1", with counts in Label17 and the
        // total in Label26.
        m_cashierCounts[std::size_t(n)] =
            makeLabel(this, QStringLiteral("Label%1").arg(countLabels[std::size_t(n)]), QString(), Qt::AlignCenter);
        m_cashierTotals[std::size_t(n)] =
            makeLabel(this, QStringLiteral("Label%1").arg(26 + n), QString(), Qt::AlignRight);
        grid->addWidget(m_cashierCounts[std::size_t(n)], row, 1);
        grid->addWidget(m_cashierTotals[std::size_t(n)], row, 2);
        ++row;
    }
    // Column 2 takes the spare width, and the stretch row after the last cashier keeps all rows at
    // the top.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    // The initial texts are set before keepTextsFitted() is applied to the panel.
    setTexts(initialSummaryTexts());
    keepTextsFitted(this);
}

// Every value pointer is set by the constructor in both kinds, so all of them can be written. The
// cashier arrays map index n to cashier n+1.
void SalesFiguresPanel::setTexts(const SummaryTexts& texts)
{
    m_turnover->setText(texts.turnover);
    m_saleCount->setText(texts.saleCount);
    m_profit->setText(texts.profit);
    m_discounts->setText(texts.discounts);
    m_expenses->setText(texts.expenses);
    m_cash->setText(texts.cash);
    m_card->setText(texts.card);
    m_credit->setText(texts.credit);
    m_payments->setText(texts.payments);
    for (std::size_t n = 0; n < 5; ++n) {
        m_cashierCounts[n]->setText(texts.cashierCounts[n]);
        m_cashierTotals[n]->setText(texts.cashierTotals[n]);
    }
}

// Mirrors setTexts() field for field. The two empty braces start the cashier arrays, which the
// loop then fills.
SummaryTexts SalesFiguresPanel::texts() const
{
    SummaryTexts texts{m_turnover->text(),
                       m_saleCount->text(),
                       m_profit->text(),
                       m_discounts->text(),
                       m_expenses->text(),
                       m_cash->text(),
                       m_card->text(),
                       m_credit->text(),
                       m_payments->text(),
                       {},
                       {}};
    for (std::size_t n = 0; n < 5; ++n) {
        texts.cashierCounts[n] = m_cashierCounts[n]->text();
        texts.cashierTotals[n] = m_cashierTotals[n]->text();
    }
    return texts;
}

void SalesFiguresPanel::resetTitles()
{
    // Null in the day summary panel, which has no titles to reset.
    if (!lSatisSayisi)
        return;
    lSatisSayisi->setText(QStringLiteral("Satış Sayısı : "));
    lToplamSatisTutari->setText(QStringLiteral("Toplam Satış Tutarı : "));
    lToplamSatisKari->setText(QStringLiteral("Toplam Satış Karı : "));
}

} // namespace karven
