#pragma once

#include <QLabel>

namespace karven {

// A plain-text label whose left press and release inside it is a click: the captions of the coloured panels
// that act as touch buttons. A finger that slides off before lifting does not click.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = {}, QWidget* parent = nullptr);
    ClickLabel(QWidget* parent, const QString& name, const QString& text = {});

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace karven
