#pragma once

#include "sale/logic/ScaleConfig.h"
#include "settings/logic/ScaleSettings.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karven {

// The scale settings "TERAZİ AYAR": which of the three scale models the sale screen reads, on which serial
// port and how often, or no scale at all. It only writes the settings; the sale screen applies them the
// next time it is opened. The settings window stays disabled while it is open.
class TFormterazi : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 1024;

    explicit TFormterazi(QWidget* settingsWindow);

    // What the settings window's "ONLINE TERAZİ AYARI" does: create the window and show it.
    static TFormterazi* open(QWidget* settingsWindow);

    void BitBtn1Click(); // "ACLAS PS1 TERAZİ AKTİF ET"
    void BitBtn2Click(); // "CAS ER JR TERAZİ AKTİF ET"
    void BitBtn5Click(); // "CAS SW 1 TERAZİ AKTİF ET"
    void BitBtn3Click(); // "TERAZİ PASİF ET"
    void BitBtn4Click(); // "KAPAT"

private:
    void FormCreate();
    void activate(ScaleModel model);
    void tell(const scalesettings::Result& result);

    QPointer<QWidget> m_settingsWindow;
    QComboBox* ComboBox1 = nullptr; // the port
    QLineEdit* Edit2 = nullptr;     // the poll interval in milliseconds
};

} // namespace karven
