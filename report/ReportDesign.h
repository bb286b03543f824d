#pragma once

#include "report/ReportLayout.h"
#include "report/ReportTemplate.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace karven {

class ReportData;

// One object of a template: in a band (band ≥ 0) or among the page's fixed objects (band −1).
struct DesignObjectRef
{
    int band = -1;
    int index = -1;

    bool isValid() const { return index >= 0; }
    bool operator==(const DesignObjectRef&) const = default;
};

// The part of the selected object that a drag takes hold of.
enum class DesignGrip { None, Body, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// A template being edited. The design view shows the page to scale with its bands stacked from the top
// margin at their design heights; every length here is millimetres from the page's top-left corner. One
// object or one band is selected; moves, resizes and property changes each make one undo step, and every
// change leaves a template that a template file holds and loads back unchanged.
class ReportDesign
{
public:
    // A new template: A4 portrait, 10 mm margins, no bands, so its objects stand at fixed places on the page.
    static ReportTemplate newTemplate();

    explicit ReportDesign(ReportTemplate report = newTemplate(), QString fileName = {});

    const ReportTemplate& report() const { return m_report; }
    // The template file in the working folder; empty until the template is saved.
    const QString& fileName() const { return m_fileName; }
    bool isModified() const { return m_report != m_saved; }
    // A new or opened template in place of this one; nothing selected, no undo.
    void replace(ReportTemplate report, QString fileName);

    // The design view.
    QSizeF canvasSize() const;
    // Inside the margins, as long as the canvas.
    QRectF printableRect() const;
    QRectF bandRect(int band) const;
    QRectF objectRect(DesignObjectRef ref) const;
    const ReportObject* object(DesignObjectRef ref) const;
    // The topmost object at a point (within tolerance of its edges), band objects over page objects.
    DesignObjectRef objectAt(QPointF point, double tolerance) const;
    // The band across whose height a point lies, wherever it is left or right of the page.
    int bandAt(QPointF point) const;
    // Where a point takes hold of the selected object: a corner, an edge, its body or nothing.
    DesignGrip gripAt(QPointF point, double tolerance) const;
    // The objects as the design view draws them: expressions shortened, barcodes with sample bars.
    QList<PlacedObject> placedObjects() const;

    DesignObjectRef selection() const { return m_selection; }
    const ReportObject* selectedObject() const { return object(m_selection); }
    // The band of the selected object, or the band selected on its own; −1 for none.
    int selectedBand() const { return m_selection.isValid() ? m_selection.band : m_band; }
    void select(DesignObjectRef ref);
    void selectBand(int band);
    void clearSelection();

    // A drag of the selected object: the offset from where it began is taken in steps of dragStep.
    static constexpr double dragStep = 0.5;
    void beginDrag(DesignGrip grip, QPointF at);
    void dragTo(QPointF at);
    void endDrag();
    bool isDragging() const { return m_drag.grip != DesignGrip::None; }

    // Changes to the selection. Objects stay within the printable width (and height, for page objects);
    // a band grows to hold an object that reaches below it.
    void moveSelected(double dx, double dy);
    void setSelectedGeometry(const QRectF& rect);
    // Refuses text whose [expressions] cannot be read, with a Turkish message.
    bool setText(const QString& text, QString* error);
    void setFontPixelSize(int pixels);
    void setBold(bool bold);
    void setAlignment(ReportHAlign align);
    void setBarcodeType(BarcodeType type);
    // Never lower than the lowest object of the band.
    void setBandHeight(double height);
    // A new object at the top left of the selected band, or on the page when no band is selected; it is selected.
    DesignObjectRef addObject(ReportObject::Type type);
    void removeSelected();

    bool canUndo() const { return !m_history.isEmpty(); }
    void undo();

    // Saves to fileName() / to a bare file name in the working folder (see designFileName); false and a
    // Turkish message when the file cannot be written.
    bool save(QString* error);
    bool saveAs(const QString& fileName, QString* error);

private:
    struct Snapshot
    {
        ReportTemplate report;
        DesignObjectRef selection;
        int band = -1;
    };
    struct Drag
    {
        DesignGrip grip = DesignGrip::None;
        QPointF start;
        QRectF original;
        ReportTemplate before; // every step of a drag starts from here, so a band grows only where it ends
    };

    ReportObject* mutableSelected();
    void remember(const ReportTemplate& before);
    // Runs a change and makes it one undo step when it changed anything.
    template <typename Change> void change(Change apply);
    // Puts the selected object at rect (relative to its band or the printable area), inside the printable
    // width; its band grows to hold it.
    void place(QRectF rect);

    ReportTemplate m_report;
    ReportTemplate m_saved;
    QString m_fileName;
    DesignObjectRef m_selection;
    int m_band = -1;
    Drag m_drag;
    QList<Snapshot> m_history;
};

// The template file for a name the user chose: a bare name, or a path whose folder is the working folder;
// ".sablon" is added when it is missing. Any other folder, or no name, gives false and a Turkish message.
bool designFileName(const QString& chosen, QString* fileName, QString* error);

// What the editor offers for an object's text: [Date], [Time], [Page#], every field of the sample's data
// sets and every variable.
QStringList designFieldChoices(const ReportData& sample);

// The kind of a band in the editor's words ("Veri", "Sayfa altlığı", ...).
QString designBandKindText(ReportBand::Kind kind);

// A text as the design view shows it: data set names left out of fields ([ds."UrunAdi"] shows [UrunAdi]).
QString designDisplayText(const QString& text);

} // namespace karven
