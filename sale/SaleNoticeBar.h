#pragma once

#include "platform/ui/TextFitting.h"

#include <QStringList>
#include <QWidget>

namespace karven {

// News that reaches the till after the cashier's own action (a receipt the print service did not take, a scale that
// was lost), shown along the bottom of the sale screen. A scanner types at any moment, and a box that opened under its
// keys would swallow a product: the bar never takes the focus or a key. It shows the oldest news not yet seen, with
// how many wait, until the cashier touches it; then the next one. Hidden while there is none.
class SaleNoticeBar : public QWidget, public PaintedText
{
    Q_OBJECT

public:
    explicit SaleNoticeBar(QWidget* parent = nullptr);

    void add(const QString& text);
    // The news not yet seen, oldest first.
    QStringList waiting() const { return m_waiting; }

    // The text drawn: the oldest news, after "(1/3) " when more wait.
    QString fullText() const override;
    QRect paintedTextArea() const override;
    FittedText paintedText() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The cashier touched the news shown: it is seen.
    void dismiss();
    QRect closeMarkArea() const;

    QStringList m_waiting;
    bool m_pressed = false;
};

} // namespace karven
