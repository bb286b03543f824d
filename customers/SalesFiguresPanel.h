#pragma once

#include "customers/logic/SalesSummary.h"

#include <QGroupBox>

#include <array>

class QLabel;

namespace karven {

// The statistics panel of the day summary ("Günlük Detay") and of the sales history ("Satış Detayı"): a caption
// and a figure label per figure, then the five cashiers' counts and totals. The two windows name some of the
// figure labels apart; the summary page reads the texts shown here.
class SalesFiguresPanel : public QGroupBox
{
    Q_OBJECT

public:
    enum class Kind { DaySummary, History };
    SalesFiguresPanel(Kind kind, QWidget* parent = nullptr);

    void setTexts(const SummaryTexts& texts);
    SummaryTexts texts() const;

    // The history's titles of the first three figures, as after a change of mode or period.
    void resetTitles();

private:
    QLabel* m_turnover = nullptr;
    QLabel* m_saleCount = nullptr;
    QLabel* m_profit = nullptr;
    QLabel* m_discounts = nullptr;
    QLabel* m_expenses = nullptr;
    QLabel* m_cash = nullptr;
    QLabel* m_card = nullptr;
    QLabel* m_credit = nullptr;
    QLabel* m_payments = nullptr;
    std::array<QLabel*, 5> m_cashierCounts{};
    std::array<QLabel*, 5> m_cashierTotals{};
    QLabel* lSatisSayisi = nullptr;
    QLabel* lToplamSatisTutari = nullptr;
    QLabel* lToplamSatisKari = nullptr;
};

} // namespace karven
