#pragma once

#include "platform/ui/ToolWindow.h"

#include <QColor>
#include <QSqlDatabase>

#include <array>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace karven {

class ColourPicker;
class TFormUrunSatis;

// "GENEL AYARLAR": the titles of the fourteen quick-sale pages, the page selector's colour and the default
// colour of the quick-sale buttons. Saves to the settings row and shows the result on the sale screen at
// once; the sale screen stays disabled while it is open.
class TFormAyarlar : public ToolWindow
{
    Q_OBJECT

public:
    static constexpr int TitleCount = 14;

    // Opened from the sale screen's page selector menu, on the page-title sheet.
    static TFormAyarlar* open(const QSqlDatabase& db, TFormUrunSatis& saleScreen);

    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn34Click();

private:
    friend class ToolWindow;
    TFormAyarlar(const QSqlDatabase& db, TFormUrunSatis& saleScreen);
    void buildControls();
    void FormCreate();

    QSqlDatabase m_db;
    TFormUrunSatis& m_saleScreen;
    QColor m_storedSelectorColour;
    QColor m_storedButtonColour;

    QTabWidget* sPageControl1 = nullptr;
    ColourPicker* HexaColorPicker77 = nullptr;
    ColourPicker* HexaColorPicker1 = nullptr;
    std::array<QLineEdit*, TitleCount> sEdit{};
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn34 = nullptr;
};

} // namespace karven
