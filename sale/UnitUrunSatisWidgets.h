#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPushButton;

namespace karven {

// A coloured touch button of the sale screen: a panel (named as the panel it stands for, "BitBtn18")
// filled by a flat button (named as its speed button, "NakitSatis") with a bold white caption. Captions
// are given as the screen's texts are written, "NAKİT" or "SATIR\r\nSİL", and shown on as many lines.
class SaleButtonPanel : public QWidget
{
    Q_OBJECT

public:
    SaleButtonPanel(const QString& panelName, const QString& buttonName, const QString& caption, const QColor& colour,
                    QWidget* parent);

    QPushButton* button() const { return m_button; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    void setIcon(const QIcon& icon);
    void setColour(const QColor& colour);
    void setCaptionPixelSize(int pixels);

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* m_button;
    QString m_caption;
};

// The screen's three button colours.
QColor saleBlue();  // $C56F21
QColor saleRed();   // clRed
QColor saleGreen(); // $00A400

} // namespace karven
