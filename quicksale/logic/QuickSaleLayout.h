#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace karven {

// Quick-sale buttons 2 to 449 lie on 14 pages of 32 (8 rows of 4 columns), page p holding 32(p − 1) + 2 to 32p + 1.
inline constexpr int kFirstQuickSaleButton = 2;
inline constexpr int kLastQuickSaleButton = 449;
inline constexpr int kQuickSalePageCount = 14;
inline constexpr int kQuickSaleButtonsPerPage = 32;
inline constexpr int kQuickSaleRows = 8;
inline constexpr int kQuickSaleColumns = 4;

bool isQuickSaleButton(int button);

// Where a button stands: its page (1 to 14) and its cell, row 0 at the top and column 0 at the left.
struct QuickSaleCell
{
    int page = 0;
    int row = 0;
    int column = 0;

    friend bool operator==(const QuickSaleCell&, const QuickSaleCell&) = default;
};

// For a button number outside 2 to 449 both give nothing: an invalid cell (page 0) and button 0.
QuickSaleCell quickSaleCell(int button);
int quickSaleButtonAt(int page, int row, int column);
int quickSalePageOf(int button);

// Names of the controls of a button and of a page.
QString quickSalePanelName(int button);   // "sPanel25" for button 2 ... "sPanel464" for 449
QString quickSalePictureName(int button); // "Image8" for button 2 ... "Image455" for 449
QString quickSaleLabelName(int button);   // "Label<button>": the handlers read the number back from it
QString quickSalePageName(int page);      // "Panel<page>"

// The page selector: two sets of eight slots that take turns in the same places. Slots 0 to 6 show a page;
// slot 7 switches to the other set and shows that set's first page.
enum class SelectorSet { First, Second };

struct SelectorSlot
{
    SelectorSet set = SelectorSet::First;
    int slot = 0;       // 0 (top) to 7
    QString panelName;  // sPanel…
    QString buttonName; // sSpeedButton…
    int page = 0;       // the page it shows; for a switch, the page shown with the other set
    bool switchesSet = false;
    QString titleField;    // "PLU<page>" whose text becomes the caption; empty for the two switches
    QString designCaption; // caption until the titles are applied; empty for the two switches (a picture)
    int designLeft = 0;    // in the 1187-wide design frame; every slot is 93 wide there
};

// All sixteen: the first set's slots 0 to 7, then the second set's slots 0 to 7.
const std::array<SelectorSlot, 16>& pageSelectorSlots();
// The selector button that shows page 1 to 14 and carries its title; nothing for any other page.
const SelectorSlot* selectorSlotOfPage(int page);

struct QuickSaleLayout
{
    QSize screen;
    int slotHeight = 0;             // S: slot k of either set stands at k × (S + 1)
    std::array<QRect, 16> selector; // in the order of pageSelectorSlots()
    QRect page;                     // Panel1 … Panel14 all take these bounds
    QSize button;                   // every button panel; cells are 1 pixel apart
    int labelFontPoints = 0;        // Label2 … Label449
    int selectorFontPixels = 0;     // the page titles: 16 pixels at design, scaled with the window

    // Bounds of the button panel in a cell, in its page's coordinates (the same on every page).
    QRect buttonRect(int row, int column) const;
    // The same for a button number 2 to 449; an empty rectangle for any other number.
    QRect buttonRectOf(int button) const;
};

QuickSaleLayout quickSaleLayout(QSize screen);

// Caption font size of the quick-sale buttons, in points: screen width × 9 / 1000, halves to even.
int quickSaleLabelFontPoints(int screenWidth);

} // namespace karven
