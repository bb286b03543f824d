// Draws the "Yerli Üretim" badge of the import labels (123 x 58 pixels) into the PNG given as the argument.
// Built and run by make-label-badge.sh; the PNG is committed under report/pictures.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;

    QImage image(123, 58, QImage::Format_RGB32);
    image.fill(QColor(0xE3, 0x0A, 0x17));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);

    // Crescent and star, left of the words.
    QPainterPath crescent;
    crescent.addEllipse(QPointF(20, 29), 14, 14);
    QPainterPath bite;
    bite.addEllipse(QPointF(24, 29), 11, 11);
    painter.drawPath(crescent.subtracted(bite));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? 7.0 : 2.8;
        star << QPointF(34 + radius * std::cos(angle), 29 + radius * std::sin(angle));
    }
    painter.drawPolygon(star);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(17);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(44, 4, 77, 50), Qt::AlignCenter, QStringLiteral("Yerli\nÜretim"));
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
