/*
 * Holds one report template under design, along with the selected object or band, a drag in
 * progress, an undo history and the copy last saved. Object rectangles are kept in millimetres
 * relative to their band, or to the printable area for page objects, and objectRect turns them
 * into canvas positions. Edits run through change or remember, so each undo step restores both the
 * template and the selection. A drag starts from a snapshot taken in beginDrag, each dragTo
 * recomputes from it, and endDrag records the whole drag as one step. Saving is limited to file
 * names in the working folder.
 */
#include "report/ReportDesign.h"

#include "report/Barcode.h"
#include "report/ReportData.h"
#include "report/ReportExpression.h"
#include "report/ReportTemplateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace karven {

namespace {

// Past this many steps the oldest snapshot is dropped.
constexpr qsizetype maximumUndoSteps = 200;
// Smallest width or height, in millimetres, a resize or drag leaves an object, except for a line's
// zero side.
constexpr double minimumSize = 1;
constexpr double maximumBandHeight = 2000;

// Hundredths of a millimetre are as fine as anyone places an object; it keeps stored numbers short.
double rounded(double millimetres)
{
    // Example: 12.3456 becomes 1234.56, rounds to 1235 and comes back as 12.35.
    return std::round(millimetres * 100) / 100;
}

QRectF roundedRect(const QRectF& rect)
{
    return QRectF(rounded(rect.left()), rounded(rect.top()), rounded(rect.width()), rounded(rect.height()));
}

double lowestObject(const ReportBand& band)
{
    // Starting at 0 makes an empty band's lowest object 0, so its height may shrink to nothing.
    double bottom = 0;
    for (const ReportObject& object : band.objects)
        bottom = std::max(bottom, object.rect.bottom());
    return bottom;
}

bool hasLeft(DesignGrip grip)
{
    return grip == DesignGrip::Left || grip == DesignGrip::TopLeft || grip == DesignGrip::BottomLeft;
}

bool hasRight(DesignGrip grip)
{
    return grip == DesignGrip::Right || grip == DesignGrip::TopRight || grip == DesignGrip::BottomRight;
}

bool hasTop(DesignGrip grip)
{
    return grip == DesignGrip::Top || grip == DesignGrip::TopLeft || grip == DesignGrip::TopRight;
}

bool hasBottom(DesignGrip grip)
{
    return grip == DesignGrip::Bottom || grip == DesignGrip::BottomLeft || grip == DesignGrip::BottomRight;
}

double snapped(double offset)
{
    // Rounds the offset to the nearest whole number of drag steps, so dragged objects land on a
    // grid measured from where the drag began.
    return std::round(offset / ReportDesign::dragStep) * ReportDesign::dragStep;
}

} // namespace

ReportTemplate ReportDesign::newTemplate()
{
    ReportTemplate report;
    // A4 portrait in millimetres, with 10 mm margins on each side.
    report.page.width = 210;
    report.page.height = 297;
    report.page.margins = QMarginsF(10, 10, 10, 10);
    return report;
}

ReportDesign::ReportDesign(ReportTemplate report, QString fileName)
{
    replace(std::move(report), std::move(fileName));
}

void ReportDesign::replace(ReportTemplate report, QString fileName)
{
    m_report = std::move(report);
    // The saved copy starts equal to the loaded template; only saveAs renews it.
    m_saved = m_report;
    m_fileName = std::move(fileName);
    m_selection = {};
    m_band = -1;
    m_drag = {};
    // Undo cannot reach back into a template that was replaced.
    m_history.clear();
}

// ---- the design view

QSizeF ReportDesign::canvasSize() const
{
    const ReportPageSetup& page = m_report.page;
    // Example: margins of 10 and 10 with bands of 20 and 30 give 70, so an endless page is 70 mm
    // long and an A4 sheet stays 297 mm.
    double content = page.margins.top() + page.margins.bottom();
    for (const ReportBand& band : m_report.bands)
        content += band.height;
    // A roll is as long as its bands; a sheet keeps its size unless the bands run past it.
    const double height = page.endless && !m_report.bands.isEmpty() ? content : std::max(page.height, content);
    return QSizeF(page.width, height);
}

QRectF ReportDesign::printableRect() const
{
    const ReportPageSetup& page = m_report.page;
    // The height follows the canvas, so a sheet whose bands overflow it gets a taller printable
    // area.
    return QRectF(page.margins.left(), page.margins.top(), page.width - page.margins.left() - page.margins.right(),
                  canvasSize().height() - page.margins.top() - page.margins.bottom());
}

QRectF ReportDesign::bandRect(int band) const
{
    // An out-of-range band gives an empty rectangle.
    if (band < 0 || band >= m_report.bands.size())
        return {};
    const QRectF area = printableRect();
    double top = area.top();
    // Bands are stacked from the top of the printable area, each starting where the heights before
    // it end.
    for (int i = 0; i < band; ++i)
        top += m_report.bands.at(i).height;
    return QRectF(area.left(), top, area.width(), m_report.bands.at(band).height);
}

const ReportObject* ReportDesign::object(DesignObjectRef ref) const
{
    // Band -1 stands for the page objects; a band past the end or an index past its list gives
    // null.
    if (!ref.isValid() || ref.band >= m_report.bands.size())
        return nullptr;
    const QList<ReportObject>& objects = ref.band < 0 ? m_report.pageObjects : m_report.bands.at(ref.band).objects;
    return ref.index < objects.size() ? &objects.at(ref.index) : nullptr;
}

QRectF ReportDesign::objectRect(DesignObjectRef ref) const
{
    const ReportObject* found = object(ref);
    if (!found)
        return {};
    // Page objects are measured from the printable area's corner, band objects from their band's
    // corner.
    const QPointF origin = ref.band < 0 ? printableRect().topLeft() : bandRect(ref.band).topLeft();
    return found->rect.translated(origin);
}

DesignObjectRef ReportDesign::objectAt(QPointF point, double tolerance) const
{
    // What lies exactly under the point comes first, the topmost of them; else the nearest within reach,
    // so that a thin line can be taken hold of.
    DesignObjectRef nearest;
    double nearestDistance = tolerance;
    // Later bands and later objects are drawn over earlier ones, so the search walks backwards to
    // meet the topmost first.
    for (int band = int(m_report.bands.size()) - 1; band >= -1; --band) {
        const QList<ReportObject>& objects = band < 0 ? m_report.pageObjects : m_report.bands.at(band).objects;
        for (int i = int(objects.size()) - 1; i >= 0; --i) {
            const DesignObjectRef ref{band, i};
            const QRectF rect = objectRect(ref);
            if (rect.contains(point))
                return ref;
            // The gap outside the rectangle on each axis, 0 when the point lies within that axis's
            // span.
            const double dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
            const double dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
            const double distance = std::hypot(dx, dy);
            // A nearer object always wins; one exactly at the tolerance is taken only when nothing
            // has been found yet.
            if (distance < nearestDistance || (!nearest.isValid() && distance <= tolerance)) {
                nearest = ref;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

int ReportDesign::bandAt(QPointF point) const
{
    for (int band = 0; band < m_report.bands.size(); ++band) {
        const QRectF rect = bandRect(band);
        if (point.y() >= rect.top() && point.y() < rect.bottom())
            return band;
    }
    return -1;
}

DesignGrip ReportDesign::gripAt(QPointF point, double tolerance) const
{
    const ReportObject* selected = selectedObject();
    if (!selected)
        return DesignGrip::None;
    const QRectF r = objectRect(m_selection);
    // Points beyond the tolerance around the selected object's box hit no grip at all.
    if (!r.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point))
        return DesignGrip::None;
    // Inside the object an edge takes at most a quarter of it, so a small object can still be moved.
    const auto near = [tolerance](double value, double edge, double inside, double extent) {
        // Example: with a tolerance of 2 on a 4 mm wide object, reach is 1, so the left grip spans
        // from 2 mm outside the edge to 1 mm inside it.
        const double reach = std::min(tolerance, extent / 4);
        // inside > 0 means the object lies at larger values, as for the left and top edges.
        return inside > 0 ? value >= edge - tolerance && value <= edge + reach
                          : value <= edge + tolerance && value >= edge - reach;
    };
    const bool left = near(point.x(), r.left(), 1, r.width());
    const bool right = near(point.x(), r.right(), -1, r.width());
    const bool top = near(point.y(), r.top(), 1, r.height());
    const bool bottom = near(point.y(), r.bottom(), -1, r.height());
    const bool line = selected->type == ReportObject::Type::Line;
    // A flat line has only its two ends and its body to take hold of; an upright one has its top
    // and bottom.
    if (line && r.height() == 0)
        return left ? DesignGrip::Left : right ? DesignGrip::Right : DesignGrip::Body;
    if (line && r.width() == 0)
        return top ? DesignGrip::Top : bottom ? DesignGrip::Bottom : DesignGrip::Body;
    // Corners are tested before single edges, so a point near two edges resizes both.
    if (top && left)
        return DesignGrip::TopLeft;
    if (top && right)
        return DesignGrip::TopRight;
    if (bottom && left)
        return DesignGrip::BottomLeft;
    if (bottom && right)
        return DesignGrip::BottomRight;
    if (left)
        return DesignGrip::Left;
    if (right)
        return DesignGrip::Right;
    if (top)
        return DesignGrip::Top;
    if (bottom)
        return DesignGrip::Bottom;
    return DesignGrip::Body;
}

QList<PlacedObject> ReportDesign::placedObjects() const
{
    QList<PlacedObject> result;
    // Page objects lie under the bands, as on a printed page.
    for (int band = -1; band < m_report.bands.size(); ++band) {
        const QList<ReportObject>& objects = band < 0 ? m_report.pageObjects : m_report.bands.at(band).objects;
        for (int i = 0; i < objects.size(); ++i) {
            PlacedObject placed;
            placed.object = objects.at(i);
            placed.rect = objectRect({band, i});
            if (placed.object.type == ReportObject::Type::Text) {
                placed.text = designDisplayText(placed.object.text);
                // An expression wider than its box shows its beginning, the part that says what it is.
                const bool turned = placed.object.rotation == 90 || placed.object.rotation == 270;
                // A text turned by 90 or 270 degrees runs along the box's height; the room is
                // measured in pixels to match the font metrics.
                const double room = (turned ? placed.rect.height() : placed.rect.width()) / millimetresPerPixel;
                if (!placed.object.wordWrap &&
                    QFontMetricsF(reportQFont(placed.object.font)).horizontalAdvance(placed.text) > room)
                    placed.object.hAlign = ReportHAlign::Left;
                // The lines as they would print; the box stays the one being designed.
                fitPlacedText(&placed);
                // fitPlacedText may alter the rectangle, so the design box is set back afterwards.
                placed.rect = objectRect({band, i});
            } else if (placed.object.type == ReportObject::Type::Barcode) {
                // Bars of a sample number show the symbol's real size; the data itself comes at print time.
                const QString sample = placed.object.barcodeType == BarcodeType::Code128
                                           ? QStringLiteral("12345678")
                                           : QStringLiteral("8690000000012");
                placed.text = placed.object.text;
                // No error text is asked for; a failed encoding just leaves the bars as
                // encodeBarcode leaves them.
                encodeBarcode(placed.object.barcodeType, sample, &placed.barcode, nullptr);
            }
            result.append(placed);
        }
    }
    return result;
}

// ---- selection

void ReportDesign::select(DesignObjectRef ref)
{
    // A reference to no object clears the selection, and the selected band follows the object, -1
    // for page objects.
    m_selection = object(ref) ? ref : DesignObjectRef{};
    m_band = m_selection.isValid() ? m_selection.band : -1;
}

void ReportDesign::selectBand(int band)
{
    m_selection = {};
    // An out-of-range band leaves no band selected.
    m_band = band >= 0 && band < m_report.bands.size() ? band : -1;
}

void ReportDesign::clearSelection()
{
    m_selection = {};
    m_band = -1;
}

ReportObject* ReportDesign::mutableSelected()
{
    if (!selectedObject())
        return nullptr;
    QList<ReportObject>& objects =
        m_selection.band < 0 ? m_report.pageObjects : m_report.bands[m_selection.band].objects;
    // The pointer leads into the template's lists, so it holds only until an object is added or
    // removed.
    return &objects[m_selection.index];
}

// ---- changes

void ReportDesign::remember(const ReportTemplate& before)
{
    // The selection is stored with the template, so undo also brings back what was selected.
    m_history.append({before, m_selection, m_band});
    if (m_history.size() > maximumUndoSteps)
        m_history.removeFirst();
}

template <typename Change> void ReportDesign::change(Change apply)
{
    const ReportTemplate before = m_report;
    apply();
    // A change that leaves the template equal, such as setting bold on bold text, adds no undo
    // step.
    if (m_report != before)
        remember(before);
}

void ReportDesign::place(QRectF rect)
{
    // place records no history of its own; its callers wrap it in change or run it inside a drag.
    ReportObject* selected = mutableSelected();
    if (!selected)
        return;
    const QRectF area = printableRect();
    // Keeps the object within the printable width: at a width of 190, a 30 mm object asked to sit
    // at 170 is moved to 160, and an object wider than the area sits at 0.
    rect.moveLeft(std::clamp(rect.left(), 0.0, std::max(0.0, area.width() - rect.width())));
    rect.moveTop(std::max(0.0, rect.top()));
    // Band objects may reach downwards, since their band grows to hold them; page objects stay
    // within the printable height.
    if (m_selection.band < 0)
        rect.moveTop(std::min(rect.top(), std::max(0.0, area.height() - rect.height())));
    selected->rect = roundedRect(rect);
    if (m_selection.band >= 0) {
        ReportBand& band = m_report.bands[m_selection.band];
        // The band only ever grows here; moving an object up never shrinks it.
        band.height = std::max(band.height, rounded(selected->rect.bottom()));
    }
}

void ReportDesign::moveSelected(double dx, double dy)
{
    if (const ReportObject* selected = selectedObject()) {
        // The offset applies to the stored, band-relative rectangle.
        const QRectF target = selected->rect.translated(dx, dy);
        change([&] { place(target); });
    }
}

void ReportDesign::setSelectedGeometry(const QRectF& rect)
{
    const ReportObject* selected = selectedObject();
    if (!selected)
        return;
    const QRectF area = printableRect();
    QRectF target = rect;
    // A line keeps lying flat (or upright); anything else keeps a size one can still take hold of.
    const bool line = selected->type == ReportObject::Type::Line;
    // A line is flat or upright by a zero height or width, and resizing keeps that side at zero.
    const bool flat = line && selected->rect.height() == 0;
    const bool upright = line && selected->rect.width() == 0;
    // Widths stay between the minimum and the printable width, even for an area narrower than the
    // minimum.
    target.setWidth(upright ? 0 : std::clamp(target.width(), minimumSize, std::max(minimumSize, area.width())));
    target.setHeight(flat ? 0 : std::max(minimumSize, target.height()));
    // Only page objects are capped in height; band objects make their band taller instead.
    if (m_selection.band < 0 && !flat)
        target.setHeight(std::min(target.height(), std::max(minimumSize, area.height())));
    change([&] { place(target); });
}

void ReportDesign::beginDrag(DesignGrip grip, QPointF at)
{
    const ReportObject* selected = selectedObject();
    // Any earlier drag state is dropped, even when no new drag begins.
    m_drag = {};
    if (!selected || grip == DesignGrip::None)
        return;
    m_drag.grip = grip;
    m_drag.start = at;
    m_drag.original = selected->rect;
    // The whole template is kept so that each move, and the final undo step, can start from it.
    m_drag.before = m_report;
}

void ReportDesign::dragTo(QPointF at)
{
    if (!selectedObject() || !isDragging())
        return;
    // Offsets are measured from the press point and snapped, never added up from the last move.
    const double dx = snapped(at.x() - m_drag.start.x());
    const double dy = snapped(at.y() - m_drag.start.y());
    const QRectF r = m_drag.original;
    // Each move begins again from the snapshot, which also undoes any band growth left by the
    // moves before.
    m_report = m_drag.before;
    if (m_drag.grip == DesignGrip::Body) {
        place(r.translated(dx, dy));
        return;
    }
    const QRectF area = printableRect();
    const bool line = selectedObject()->type == ReportObject::Type::Line;
    const bool flat = line && r.height() == 0;
    const bool upright = line && r.width() == 0;
    double left = r.left();
    double right = r.right();
    double top = r.top();
    double bottom = r.bottom();
    if (!upright && hasLeft(m_drag.grip))
        left = std::clamp(r.left() + dx, 0.0, std::max(0.0, r.right() - minimumSize));
    if (!upright && hasRight(m_drag.grip))
        right = std::clamp(r.right() + dx, std::min(area.width(), r.left() + minimumSize),
                           std::max(area.width(), r.right()));
    if (!flat && hasTop(m_drag.grip))
        top = std::clamp(r.top() + dy, 0.0, std::max(0.0, r.bottom() - minimumSize));
    if (!flat && hasBottom(m_drag.grip)) {
        // The bottom is bounded only in keeping the minimum height; for band objects the band
        // grows to fit.
        bottom = std::max(r.bottom() + dy, r.top() + minimumSize);
        if (m_selection.band < 0)
            bottom = std::min(bottom, std::max(area.height(), r.bottom()));
    }
    // Built from two corners, so the edges set above fix position and size together.
    place(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

void ReportDesign::endDrag()
{
    // A whole drag becomes one undo step, and only when it changed something.
    if (isDragging() && m_report != m_drag.before)
        remember(m_drag.before);
    m_drag = {};
}

bool ReportDesign::setText(const QString& text, QString* error)
{
    if (!selectedObject())
        return false;
    QString problem;
    // Text the report could not use is refused before anything changes, with the reason in error.
    if (!checkReportText(text, &problem)) {
        if (error)
            *error = QStringLiteral("Metin kullanılamaz: %1").arg(problem);
        return false;
    }
    change([&] { mutableSelected()->text = text; });
    return true;
}

void ReportDesign::setFontPixelSize(int pixels)
{
    if (selectedObject())
        change([&] { mutableSelected()->font.pixelSize = std::clamp(pixels, 1, 1000); });
}

void ReportDesign::setBold(bool bold)
{
    if (selectedObject())
        change([&] { mutableSelected()->font.bold = bold; });
}

void ReportDesign::setAlignment(ReportHAlign align)
{
    if (selectedObject())
        change([&] { mutableSelected()->hAlign = align; });
}

void ReportDesign::setBarcodeType(BarcodeType type)
{
    const ReportObject* selected = selectedObject();
    // The barcode type is only set on barcode objects; other objects ignore it.
    if (selected && selected->type == ReportObject::Type::Barcode)
        change([&] { mutableSelected()->barcodeType = type; });
}

void ReportDesign::setBandHeight(double height)
{
    const int band = selectedBand();
    if (band < 0)
        return;
    change([&] {
        ReportBand& target = m_report.bands[band];
        // A band is never made shorter than its lowest object: with objects reaching 18 mm, asking
        // for 10 gives 18.
        target.height = rounded(std::clamp(height, lowestObject(target), maximumBandHeight));
    });
}

DesignObjectRef ReportDesign::addObject(ReportObject::Type type)
{
    ReportObject object;
    object.type = type;
    // New objects are 30 mm wide, or as wide as the printable area when that is narrower.
    const double width = std::min(30.0, printableRect().width());
    QString stem;
    switch (type) {
    case ReportObject::Type::Text:
        stem = QStringLiteral("Metin");
        object.rect = QRectF(0, 0, width, 5);
        object.text = QStringLiteral("Metin");
        break;
    case ReportObject::Type::Line:
        stem = QStringLiteral("Cizgi");
        object.rect = QRectF(0, 0, width, 0);
        break;
    case ReportObject::Type::Barcode:
        stem = QStringLiteral("Barkod");
        object.rect = QRectF(0, 0, width, 15);
        object.hAlign = ReportHAlign::Center;
        break;
    case ReportObject::Type::Picture:
        stem = QStringLiteral("Resim");
        object.rect = QRectF(0, 0, std::min(20.0, width), 20);
        break;
    }
    // A name no other object has, as the layout finds objects by name.
    QStringList names;
    // Names are gathered from the page objects and from every band.
    for (const QList<ReportObject>* objects : [this] {
             QList<const QList<ReportObject>*> all{&m_report.pageObjects};
             for (const ReportBand& band : m_report.bands)
                 all.append(&band.objects);
             return all;
         }()) {
        for (const ReportObject& o : *objects)
            names.append(o.name);
    }
    int number = 1;
    // The first free number, letter case aside: with "Metin1" and "metin2" taken, the new text is
    // "Metin3".
    while (names.contains(stem + QString::number(number), Qt::CaseInsensitive))
        ++number;
    object.name = stem + QString::number(number);

    // Under the selected object, so that objects added one after another do not cover each other.
    const int band = selectedBand();
    if (const ReportObject* selected = selectedObject()) {
        const QRectF area = printableRect();
        // 1 mm below the selected object and at its left edge, pulled left as far as needed to
        // stay within the width.
        object.rect.moveTo(std::min(selected->rect.left(), std::max(0.0, area.width() - object.rect.width())),
                           rounded(selected->rect.bottom() + 1));
        if (band < 0)
            object.rect.moveTop(std::min(object.rect.top(), std::max(0.0, area.height() - object.rect.height())));
    }
    // Adding always changes the template, so the snapshot is recorded directly rather than
    // compared through change.
    const ReportTemplate before = m_report;
    DesignObjectRef ref;
    if (band >= 0) {
        ReportBand& target = m_report.bands[band];
        target.objects.append(object);
        // The band grows to hold the new object's bottom.
        target.height = std::max(target.height, rounded(object.rect.bottom()));
        ref = {band, int(target.objects.size()) - 1};
    } else {
        m_report.pageObjects.append(object);
        ref = {-1, int(m_report.pageObjects.size()) - 1};
    }
    // History is written before select, so undo brings back the earlier selection.
    remember(before);
    select(ref);
    return ref;
}

void ReportDesign::removeSelected()
{
    if (!selectedObject())
        return;
    const int band = m_selection.band;
    change([&] {
        QList<ReportObject>& objects = band < 0 ? m_report.pageObjects : m_report.bands[band].objects;
        // m_selection still names the object here, since selection only changes after the change
        // is made.
        objects.removeAt(m_selection.index);
    });
    // The band that held the object stays selected; after removing a page object nothing stays
    // selected.
    selectBand(band);
}

void ReportDesign::undo()
{
    if (m_history.isEmpty())
        return;
    // Each undo takes one snapshot off the end; nothing keeps it for a redo.
    const Snapshot last = m_history.takeLast();
    m_report = last.report;
    m_selection = last.selection;
    m_band = last.band;
    // Undoing during a drag ends the drag without recording it.
    m_drag = {};
}

// ---- saving

bool ReportDesign::save(QString* error)
{
    // A template that has never been named must go through saveAs.
    if (m_fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("Şablonun henüz bir dosya adı yok.");
        return false;
    }
    return saveAs(m_fileName, error);
}

bool ReportDesign::saveAs(const QString& fileName, QString* error)
{
    QString name;
    // The chosen name is checked and completed first; file name and saved copy change only once
    // the write succeeds.
    if (!designFileName(fileName, &name, error) || !saveReportTemplate(name, m_report, error))
        return false;
    m_fileName = name;
    m_saved = m_report;
    return true;
}

bool designFileName(const QString& chosen, QString* fileName, QString* error)
{
    // A relative path is resolved against the current working folder.
    const QString path = QDir::fromNativeSeparators(chosen.trimmed());
    const QFileInfo info(QDir::current().absoluteFilePath(path));
    const QDir working = QDir::current();
    // Compares cleaned absolute paths, else canonical ones, so a folder reached through a link
    // still counts; canonical paths are only used when the working folder's can be found.
    const bool inWorkingFolder =
        QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(working.absolutePath()) ||
        (!working.canonicalPath().isEmpty() && QDir(info.absolutePath()).canonicalPath() == working.canonicalPath());
    QString name = info.fileName();
    // Empty names, folder paths and "." or ".." name no file to write.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        if (error)
            *error = QStringLiteral("Şablon için bir dosya adı yazınız.");
        return false;
    }
    if (!inWorkingFolder) {
        if (error)
            *error = QStringLiteral("Şablonlar yalnızca çalışma klasörüne (%1) kaydedilebilir.")
                         .arg(QDir::toNativeSeparators(working.absolutePath()));
        return false;
    }
    // The extension is added when missing or different, compared without regard to letter case.
    if (info.suffix().compare(reportTemplateExtension, Qt::CaseInsensitive) != 0)
        name += QLatin1Char('.') + reportTemplateExtension;
    *fileName = name;
    return true;
}

QStringList designFieldChoices(const ReportData& sample)
{
    // The date, time and page number fields are offered before any data.
    QStringList choices{QStringLiteral("[Date]"), QStringLiteral("[Time]"), QStringLiteral("[Page#]")};
    for (const ReportDataSet& dataSet : sample.dataSets()) {
        // The columns of a sample that has rows.
        const QStringList fields = dataSet.rows.isEmpty() ? QStringList() : dataSet.columns;
        for (const QString& field : fields)
            choices.append(QStringLiteral("[%1.\"%2\"]").arg(dataSet.name, field));
    }
    for (const QString& variable : sample.variableNames())
        choices.append(QStringLiteral("[%1]").arg(variable));
    return choices;
}

QString designBandKindText(ReportBand::Kind kind)
{
    switch (kind) {
    case ReportBand::Kind::ReportTitle:
        return QStringLiteral("Rapor başlığı");
    case ReportBand::Kind::PageHeader:
        return QStringLiteral("Sayfa başlığı");
    case ReportBand::Kind::GroupHeader:
        return QStringLiteral("Grup başlığı");
    case ReportBand::Kind::MasterData:
        return QStringLiteral("Veri");
    case ReportBand::Kind::GroupFooter:
        return QStringLiteral("Grup altlığı");
    case ReportBand::Kind::Footer:
        return QStringLiteral("Rapor altlığı");
    case ReportBand::Kind::PageFooter:
        return QStringLiteral("Sayfa altlığı");
    }
    // Reached only for a value outside the listed kinds, which gets empty text.
    return {};
}

QString designDisplayText(const QString& text)
{
    // Drops the data set prefix and quotes from each field reference, along with any angle
    // brackets around it: [Stok."Adi"] is shown as [Adi].
    static const QRegularExpression field(QStringLiteral(R"re(<?\b[A-Za-z_][A-Za-z0-9_]*\."([^"]*)">?)re"));
    QString shown = text;
    shown.replace(field, QStringLiteral("\\1"));
    return shown;
}

} // namespace karven
