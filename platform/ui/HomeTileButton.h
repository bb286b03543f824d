#pragma once

#include "platform/ui/TextFitting.h"

#include <QAbstractButton>
#include <QPixmap>

namespace karven {

// The speed button that fills a home tile: flat, its picture above its caption, the caption in white and
// wrapped to the tile's width, smaller where a word is wider than the tile. text() holds the caption as
// stored, "\r\n" included.
class HomeTileButton : public QAbstractButton, public PaintedText
{
    Q_OBJECT
public:
    explicit HomeTileButton(QWidget* parent);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

    QString fullText() const override;
    QRect paintedTextArea() const override;
    FittedText paintedText() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace karven
