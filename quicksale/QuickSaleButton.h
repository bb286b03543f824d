#pragma once

#include "platform/ui/TextFitting.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace karven {

// One quick-sale button: its panel colour, its picture stretched over the button and its caption centred
// and wrapped in front, drawn as plain text; the price under the name always shows whole, a name too long
// for the button gives up its last lines to "…". Its objectName is "Label<number>", from which the handlers
// read the number; the names of its panel and picture are kept as the properties "panelName" and
// "pictureName".
class QuickSaleButton : public QWidget, public PaintedText
{
    Q_OBJECT

public:
    QuickSaleButton(int number, QWidget* parent = nullptr);

    int number() const { return m_number; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    bool hasPicture() const { return !m_picture.isNull(); }
    QImage picture() const { return m_picture; }
    QString picturePath() const { return m_picturePath; }
    // A null image empties the picture.
    void setPicture(const QImage& picture, const QString& path);
    void clearPicture() { setPicture(QImage(), QString()); }

    int captionPointSize() const { return m_captionPoints; }
    void setCaptionPointSize(int points);

    QString fullText() const override;
    QRect paintedTextArea() const override;
    FittedText paintedText() const override;

signals:
    void clicked(int number);
    void menuRequested(int number, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect clientRect() const;

    int m_number;
    QString m_caption;
    QColor m_colour;
    QImage m_picture;
    QString m_picturePath;
    QPixmap m_scaledPicture; // m_picture at the client size, made on first paint after a change
    int m_captionPoints = 12;
};

} // namespace karven
