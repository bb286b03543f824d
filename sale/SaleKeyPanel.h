#pragma once

#include "platform/ui/ClickLabel.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QString>

namespace karven {

// The touch key of the till's small windows: a coloured panel clipped to the rounded shape, holding a
// centred caption label. A press on the panel or its label is the key press.
class SaleKeyPanel : public QFrame
{
    Q_OBJECT
public:
    // The blue of the keys ($C56F21) and the red of "TAMAM", "VAZGEÇ", "KAPAT" and "ÇIKIŞ".
    static QColor keyColour();
    static QColor closeColour();

    // design is the place in design pixels, before the window scales itself. An empty panelName or
    // labelName leaves that part unnamed.
    SaleKeyPanel(QWidget* parent, const QString& panelName, const QString& labelName, const QString& caption,
                 const QRect& design, const QColor& colour, int fontPixels);

    ClickLabel* label() const { return m_label; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ClickLabel* m_label;
};

// Arial of the given pixel height.
QFont arialPixels(int pixels, bool bold = false);

} // namespace karven
