#pragma once

#include <QAbstractSpinBox>
#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace karven {

class ClickLabel;
class WorkProgress;

// The rate box: a spin box of whole percentages from -99 to 1000 whose text may also hold a fraction
// ("2,5"), which is kept as typed. Leaving it brings a whole number outside the range to the nearer limit.
class RateSpinBox final : public QAbstractSpinBox
{
    Q_OBJECT
public:
    static constexpr int Minimum = -99;
    static constexpr int Maximum = 1000;

    explicit RateSpinBox(QWidget* parent = nullptr);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void focusOutEvent(QFocusEvent* event) override;
};

// "Fiyat Değişiklikleri": both sale prices of every product, or of one group's, raised or lowered by one
// percentage, and the last change taken back. Opened from the settings window ("TOPLU FİYAT DEĞİŞTİRME"),
// which stays disabled while it is open; shows itself when created, stays on top, frees itself on close.
class TformFiyatDegisiklikleri : public QWidget
{
    Q_OBJECT

public:
    explicit TformFiyatDegisiklikleri(const QSqlDatabase& db, QWidget* opener = nullptr);

    void tumKategorilerClick();
    void sadeceBuKategoriClick();
    void degistirClick();
    void Label2Click();
    void Button3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(QWidget* opener);
    // The link follows the database's record of the last change.
    void refreshUndoLink();
    void runWithProgress(bool running);
    // Shows how far the work is; false once the user stopped it.
    bool progress(WorkProgress& work, int done, int total);

    QSqlDatabase m_db;
    // The change or undo running now, if any; a close meanwhile stops it and waits for it.
    WorkProgress* m_work = nullptr;
    bool m_closeAfterWork = false;

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* tumKategoriler = nullptr;
    QRadioButton* sadeceBuKategori = nullptr;
    QComboBox* ComboKategoriler = nullptr;
    QLabel* Label1 = nullptr;
    RateSpinBox* zamOrani = nullptr;
    QPushButton* degistir = nullptr;
    QPushButton* Button3 = nullptr;
    ClickLabel* Label2 = nullptr;
    QProgressBar* pBar = nullptr;
};

} // namespace karven
