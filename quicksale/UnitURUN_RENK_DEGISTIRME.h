#pragma once

#include "platform/ui/ToolWindow.h"

#include <QColor>
#include <QSqlDatabase>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace karven {

class HexaColorPicker;

// "ÜRÜN BUTON RENK DEĞİŞTİRME": gives one quick-sale button (the product on it) or one home tile a colour of
// its own. The picker starts at the target's colour and every pick shows on the target at once; "KAYDET"
// stores the colour text and closes, closing otherwise puts the target's colour back. The opener (the sale
// screen or the main window) stays disabled while the editor is open.
class TFormRENK_DEGISTIRME : public ToolWindow
{
    Q_OBJECT

public:
    enum class Mode {
        Button, // hizlibutodangeldi: quick-sale button hizlibutonNo, stored in its product's BUTON_RENK
        Tile,   // mdiFormdangeldi: home tile hizlibutonNo, stored in BUTON<k> of ANASAYFABUTONLAR
    };

    // show paints a colour on the target; current is the colour it shows now.
    static TFormRENK_DEGISTIRME* open(const QSqlDatabase& db, Mode mode, int number, const QColor& current,
                                      const std::function<void(const QColor&)>& show, QWidget* opener);

    TFormRENK_DEGISTIRME(const QSqlDatabase& db, Mode mode, int number, const QColor& current,
                         const std::function<void(const QColor&)>& show, QWidget* opener);

    Mode mode() const { return m_mode; }
    int hizlibutonNo() const { return m_number; }

    void ColorBox1Change();
    void BitBtn1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QSqlDatabase m_db;
    Mode m_mode;
    int m_number;
    QColor m_original;
    std::function<void(const QColor&)> m_show;
    bool m_saved = false;

    HexaColorPicker* ColorBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* sLabel1 = nullptr;
};

} // namespace karven
