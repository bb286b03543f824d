/*
 * Builders that fill a ReportObject or ReportBand from a few arguments and leave every other field
 * at the defaults the structs declare, plus a conversion from points to pixels at 96 per inch.
 */
#include "report/ReportTemplate.h"

#include <cmath>

namespace karven {

ReportObject reportText(QRectF rect, const QString& text, int pixelSize, bool bold, ReportHAlign align)
{
    ReportObject object;
    object.type = ReportObject::Type::Text;
    object.rect = rect;
    object.text = text;
    object.font.pixelSize = pixelSize;
    object.font.bold = bold;
    object.hAlign = align;
    return object;
}

ReportObject reportLine(double left, double top, double width, double height)
{
    ReportObject object;
    object.type = ReportObject::Type::Line;
    object.rect = QRectF(left, top, width, height);
    return object;
}

ReportBand reportBand(ReportBand::Kind kind, const QString& name, double height, QList<ReportObject> objects)
{
    ReportBand band;
    band.kind = kind;
    band.name = name;
    band.height = height;
    band.objects = std::move(objects);
    return band;
}

// Multiplies by 96/72 and rounds half away from zero: 12 points gives 16 pixels, and 10 points
// gives 13.33, which rounds to 13.
int pixelsFromPoints(double points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

} // namespace karven
