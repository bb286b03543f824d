#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace karven {

// The speed button that fills a home tile: flat, its picture above its caption, the caption in white and
// wrapped to the tile's width. text() holds the caption as stored, "\r\n" included.
class HomeTileButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HomeTileButton(QWidget* parent);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace karven
