/*
 * Maps quick-sale button numbers to pages, grid cells and the component names of the form, and
 * works out the pixel geometry of the page selector and the button page from the screen size. Page
 * 1 has its own cell table of button numbers, while every later page adds a cell offset to its
 * first button. The sixteen selector slots are built once, on the first call to pageSelectorSlots,
 * and that call serves selectorSlotOfPage, quickSalePageLook and quickSaleLayout alike.
 * quickSaleLayout fixes the button size, and the rectangle methods place buttons on it in a grid
 * with one-pixel gaps.
 */
#include "quicksale/logic/QuickSaleLayout.h"

#include "platform/Rounding.h"
#include "platform/ScreenScaling.h"

namespace karven {

namespace {

using CellTable = std::array<std::array<int, kQuickSaleColumns>, kQuickSaleRows>;

// Pages 2 to 14: the offset within the page (0 to 31) standing in each cell.
constexpr CellTable kOffsetCells = {{
    {1, 0, 2, 3},
    {7, 4, 6, 5},
    {8, 9, 10, 11},
    {15, 14, 13, 12},
    {16, 17, 18, 19},
    {20, 21, 22, 23},
    {27, 26, 25, 24},
    {28, 29, 30, 31},
}};

// Page 1 has a layout of its own in its upper rows: the button number standing in each cell.
constexpr CellTable kFirstPageCells = {{
    {10, 9, 11, 12},
    {16, 13, 15, 14},
    {2, 3, 4, 5},
    {17, 8, 7, 6},
    {18, 19, 20, 21},
    {22, 23, 24, 25},
    {29, 28, 27, 26},
    {30, 31, 32, 33},
}};

constexpr int kSelectorDesignWidth = 93;
constexpr int kSelectorDesignFontPixels = 16;
// Unlike the two values above, the gap and the height shortfall are used as screen pixels without
// scaling.
constexpr int kPageGapRightOfSelector = 3;
constexpr int kPageHeightShortfall = 41;

int firstButtonOfPage(int page)
{
    // Button 37 on page 2 is offset 37 − firstButtonOfPage(2); with 32 buttons a page that is 3,
    // which kOffsetCells holds in row 0, column 3.
    return kQuickSaleButtonsPerPage * (page - 1) + kFirstQuickSaleButton;
}

std::array<SelectorSlot, 16> makeSelectorSlots()
{
    std::array<SelectorSlot, 16> selectorSlots;
    for (int slot = 0; slot < 8; ++slot) {
        // Slot 7 of each set is the switch: it shows no page title and has no title field or
        // design caption.
        const bool isSwitch = slot == 7;

        SelectorSlot& first = selectorSlots[slot];
        first.set = SelectorSet::First;
        first.slot = slot;
        // The first set's pages 1 to 7 take sPanel2 to sPanel8 and sSpeedButton42 to
        // sSpeedButton48; its switch is sPanel1 and sSpeedButton41.
        first.panelName = QStringLiteral("sPanel%1").arg(isSwitch ? 1 : slot + 2);
        first.buttonName = QStringLiteral("sSpeedButton%1").arg(isSwitch ? 41 : slot + 42);
        first.page = isSwitch ? 8 : slot + 1;
        // Every slot stands at 589 except the first set's slots 1 to 7, which stand at 588.
        first.designLeft = slot == 0 ? 589 : 588;

        // The second set counts its component numbers from the bottom up.
        SelectorSlot& second = selectorSlots[8 + slot];
        second.set = SelectorSet::Second;
        second.slot = slot;
        second.panelName = QStringLiteral("sPanel%1").arg(isSwitch ? 20 : 19 - slot);
        second.buttonName = QStringLiteral("sSpeedButton%1").arg(isSwitch ? 56 : 55 - slot);
        // Pages 8 to 14 take sPanel19 down to sPanel13; each set's switch names the other set's
        // first page, 8 or 1.
        second.page = isSwitch ? 1 : slot + 8;
        second.designLeft = 589;

        for (SelectorSlot* s : {&first, &second}) {
            s->switchesSet = isSwitch;
            if (!isSwitch) {
                s->titleField = QStringLiteral("PLU%1").arg(s->page);
                s->designCaption = s->page == 1 ? QStringLiteral("GENEL") : QStringLiteral("PULU %1").arg(s->page);
            }
        }
    }
    return selectorSlots;
}

} // namespace

bool isQuickSaleButton(int button)
{
    return button >= kFirstQuickSaleButton && button <= kLastQuickSaleButton;
}

int quickSalePageOf(int button)
{
    return isQuickSaleButton(button) ? (button - kFirstQuickSaleButton) / kQuickSaleButtonsPerPage + 1 : 0;
}

QuickSaleCell quickSaleCell(int button)
{
    const int page = quickSalePageOf(button);
    if (page == 0)
        return {};
    const bool firstPage = page == 1;
    const CellTable& cells = firstPage ? kFirstPageCells : kOffsetCells;
    // Page 1's table holds button numbers while the other pages' table holds offsets, so the value
    // searched for differs.
    const int wanted = firstPage ? button : button - firstButtonOfPage(page);
    for (int row = 0; row < kQuickSaleRows; ++row) {
        for (int column = 0; column < kQuickSaleColumns; ++column) {
            if (cells[row][column] == wanted)
                return {page, row, column};
        }
    }
    return {};
}

int quickSaleButtonAt(int page, int row, int column)
{
    if (page < 1 || page > kQuickSalePageCount || row < 0 || row >= kQuickSaleRows || column < 0 ||
        column >= kQuickSaleColumns)
        return 0;
    // The lower four rows of page 1 equal the offset table plus 2, so this lookup and
    // quickSaleCell agree for every cell.
    if (page == 1)
        return kFirstPageCells[row][column];
    return firstButtonOfPage(page) + kOffsetCells[row][column];
}

QString quickSalePanelName(int button)
{
    if (!isQuickSaleButton(button))
        return {};
    // Buttons 2 to 8 map to sPanel25 to sPanel31, 9 to 12 keep their number, 13 to 16 map to
    // sPanel21 to sPanel24, and from 17 on the panel is button + 15 (17 gives sPanel32).
    int panel = button + 15;
    if (button <= 8)
        panel = button + 23;
    else if (button <= 12)
        panel = button;
    else if (button <= 16)
        panel = button + 8;
    return QStringLiteral("sPanel%1").arg(panel);
}

QString quickSalePictureName(int button)
{
    if (!isQuickSaleButton(button))
        return {};
    // Button 2 gives Image8, 3 to 8 give Image17 to Image22, 9 to 16 keep their number, and 17
    // gives Image23.
    int picture = button + 6;
    if (button == 2)
        picture = 8;
    else if (button <= 8)
        picture = button + 14;
    else if (button <= 16)
        picture = button;
    return QStringLiteral("Image%1").arg(picture);
}

QString quickSaleLabelName(int button)
{
    return isQuickSaleButton(button) ? QStringLiteral("Label%1").arg(button) : QString();
}

QString quickSalePageName(int page)
{
    return page >= 1 && page <= kQuickSalePageCount ? QStringLiteral("Panel%1").arg(page) : QString();
}

const std::array<SelectorSlot, 16>& pageSelectorSlots()
{
    // The slots are built once and shared; the returned reference stays valid for the life of the
    // program.
    static const std::array<SelectorSlot, 16> selectorSlots = makeSelectorSlots();
    return selectorSlots;
}

const SelectorSlot* selectorSlotOfPage(int page)
{
    if (page < 1 || page > kQuickSalePageCount)
        return nullptr;
    const auto& selectorSlots = pageSelectorSlots();
    // Pages 1 to 7 on the first set's slots 0 to 6, pages 8 to 14 on the second set's.
    return page <= 7 ? &selectorSlots[page - 1] : &selectorSlots[8 + (page - 8)];
}

int quickSaleLabelFontPoints(int screenWidth)
{
    return proportional(screenWidth, 9, 1000);
}

QuickSaleLayout quickSaleLayout(QSize screen)
{
    const int sw = screen.width();
    const int sh = screen.height();
    QuickSaleLayout layout;
    layout.screen = screen;

    // SH × 88.99 / 100 + 45 is rounded to a whole number before it is divided into eight selectorSlots; the 45 is added
    // before that rounding, which can change the neighbour a half goes to.
    const int span = roundHalfEven(double(qint64(sh) * 8899 + 450000) / 10000.0);
    layout.slotHeight = roundHalfEven(span / 8.0 - 1);

    const auto& selectorSlots = pageSelectorSlots();
    for (std::size_t i = 0; i < selectorSlots.size(); ++i) {
        const SelectorSlot& slot = selectorSlots[i];
        const int left = saleScaled(slot.designLeft, sw);
        // The width is taken as the difference of two scaled edges, so each right edge lands where
        // the scaled design edge does.
        const int width = saleScaled(slot.designLeft + kSelectorDesignWidth, sw) - left;
        // Slots stack from the top with a one-pixel gap: slot 3 at a height of 90 starts at y =
        // 273.
        layout.selector[i] = QRect(left, slot.slot * (layout.slotHeight + 1), width, layout.slotHeight);
    }

    const QRect& setSwitch = layout.selector[7]; // sPanel1
    // The page starts 3 pixels to the right of the first set's switch, and the height lost at the
    // bottom is taken off it.
    const int pageLeft = setSwitch.left() + setSwitch.width() + kPageGapRightOfSelector;
    layout.page = QRect(pageLeft, 0, sw - pageLeft, sh - kPageHeightShortfall);
    // On a 768-pixel screen the page is 727 high, so a button is 727 / 8 − 1 = 89.875, rounded to
    // 90 pixels high.
    layout.button = QSize(roundHalfEven(layout.page.width() / 4.0 - 1), roundHalfEven(layout.page.height() / 8.0 - 1));
    layout.labelFontPoints = quickSaleLabelFontPoints(sw);
    layout.selectorFontPixels = saleScaled(kSelectorDesignFontPixels, sw);
    return layout;
}

QRect QuickSaleLayout::buttonRect(int row, int column) const
{
    // Each cell is one pixel larger than a button on each axis, which leaves a one-pixel gap
    // between neighbours.
    return QRect(column * (button.width() + 1), row * (button.height() + 1), button.width(), button.height());
}

QRect QuickSaleLayout::buttonRectOf(int button) const
{
    const QuickSaleCell cell = quickSaleCell(button);
    // A number that is not a button gives an empty rectangle rather than a cell at the origin.
    return cell.page == 0 ? QRect() : buttonRect(cell.row, cell.column);
}

} // namespace karven
