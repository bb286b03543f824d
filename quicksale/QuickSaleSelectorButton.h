#pragma once

#include "platform/ui/TextFitting.h"

#include <QString>
#include <QWidget>

namespace karven {

// A flat page-selector button filling its coloured panel: a page title in bold white, or, for the two
// set switches, an arrow pointing the way the set changes. A title too long for the button shrinks, then
// wraps between words.
class QuickSaleSelectorButton : public QWidget, public PaintedText
{
    Q_OBJECT

public:
    enum class Arrow { None, Down, Up };

    explicit QuickSaleSelectorButton(Arrow arrow, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    Arrow arrow() const { return m_arrow; }
    void setCaptionPixelSize(int pixels);

    QString fullText() const override { return m_caption; }
    QRect paintedTextArea() const override;
    FittedText paintedText() const override;

signals:
    void clicked();
    void menuRequested(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Arrow m_arrow;
    QString m_caption;
};

} // namespace karven
