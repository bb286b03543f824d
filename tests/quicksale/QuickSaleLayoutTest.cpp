/*
 * Checks the quick-sale button grid's numbering and its on-screen geometry against fixed tables.
 * Buttons 2 to 449 map to a page (1..14), a row (0..7) and a column (0..3), and back again. Each
 * button maps to its panel, picture and label control names, and each page has a selector slot
 * with its own title field, caption and design left. quickSaleLayout is checked at several screen
 * sizes: slots and buttons are spaced with one-pixel gaps, their sizes round halves to the even
 * neighbour, and the label font follows the width. Out-of-range input must give zero, null or
 * empty results.
 */
#include "quicksale/logic/QuickSaleLayout.h"

#include <gtest/gtest.h>

#include <set>

using namespace karven;

// The numbering is not row-major. On page 1, 10 sits at row 0 column 0 with 9 beside it, and 2 is
// at row 2. Page 2 begins 35, 34, 36, 37 along row 0. Each case is checked in both directions and
// for its page alone, so an edit to the mapping shows up in all three lookups.
TEST(QuickSaleNumbering, CellOfAButtonAndBack)
{
    struct Case
    {
        int button;
        int page;
        int row;
        int column;
    };
    // The cases cover corners of pages 1 and 2, one button of page 3, and page 14, ending with
    // 449, the last button of the grid.
    const Case cases[] = {
        {2, 1, 2, 0},  {10, 1, 0, 0}, {9, 1, 0, 1},  {17, 1, 3, 0},   {8, 1, 3, 1},    {33, 1, 7, 3},
        {34, 2, 0, 1}, {35, 2, 0, 0}, {36, 2, 0, 2}, {37, 2, 0, 3},   {62, 2, 7, 0},   {65, 2, 7, 3},
        {41, 2, 1, 0}, {49, 2, 3, 0}, {66, 3, 0, 1}, {418, 14, 0, 1}, {449, 14, 7, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quickSaleCell(c.button), (QuickSaleCell{c.page, c.row, c.column})) << c.button;
        EXPECT_EQ(quickSaleButtonAt(c.page, c.row, c.column), c.button) << c.button;
        EXPECT_EQ(quickSalePageOf(c.button), c.page) << c.button;
    }
}

// Walks every cell of every page. Page p must hold only 32(p−1)+2 to 32p+1, for example 2..33 on
// page 1 and 418..449 on page 14. No button may repeat within a page or across pages.
TEST(QuickSaleNumbering, EveryPageHoldsItsOwnThirtyTwoButtons)
{
    std::set<int> seen;
    for (int page = 1; page <= kQuickSalePageCount; ++page) {
        std::set<int> onPage;
        for (int row = 0; row < kQuickSaleRows; ++row) {
            for (int column = 0; column < kQuickSaleColumns; ++column) {
                const int button = quickSaleButtonAt(page, row, column);
                EXPECT_GE(button, 32 * (page - 1) + 2) << page;
                EXPECT_LE(button, 32 * page + 1) << page;
                // Every cell must also map back to itself, so quickSaleCell and quickSaleButtonAt
                // stay inverse over the whole grid.
                EXPECT_EQ(quickSaleCell(button), (QuickSaleCell{page, row, column})) << button;
                onPage.insert(button);
                seen.insert(button);
            }
        }
        EXPECT_EQ(onPage.size(), 32u) << page;
    }
    // 14 pages × 32 cells gives 448 distinct buttons. Together with the minimum and maximum
    // checked below, the grid covers exactly kFirstQuickSaleButton..kLastQuickSaleButton with no
    // gaps.
    EXPECT_EQ(seen.size(), 448u);
    EXPECT_EQ(*seen.begin(), kFirstQuickSaleButton);
    EXPECT_EQ(*seen.rbegin(), kLastQuickSaleButton);
}

// Numbers below 2 or above 449 are not buttons. Every lookup then returns its neutral value (page
// 0, button 0, an empty name) rather than a neighbouring button's.
TEST(QuickSaleNumbering, OutsideTheGridGivesNothing)
{
    for (int button : {-1, 0, 1, 450, 1000}) {
        EXPECT_FALSE(isQuickSaleButton(button));
        EXPECT_EQ(quickSaleCell(button).page, 0) << button;
        EXPECT_EQ(quickSalePageOf(button), 0) << button;
        EXPECT_TRUE(quickSalePanelName(button).isEmpty()) << button;
        EXPECT_TRUE(quickSaleLabelName(button).isEmpty()) << button;
    }
    // Page 0 or 15, row 8 or −1, and column 4 each fall outside the grid and give button 0. They
    // never wrap onto another page.
    EXPECT_EQ(quickSaleButtonAt(0, 0, 0), 0);
    EXPECT_EQ(quickSaleButtonAt(15, 0, 0), 0);
    EXPECT_EQ(quickSaleButtonAt(1, 8, 0), 0);
    EXPECT_EQ(quickSaleButtonAt(1, 0, 4), 0);
    EXPECT_EQ(quickSaleButtonAt(1, -1, 0), 0);
    EXPECT_TRUE(quickSalePageName(0).isEmpty());
    EXPECT_TRUE(quickSalePageName(15).isEmpty());
}

// Panel and picture numbers don't follow the button number in one step. 9..12 keep their own
// number, 13 → sPanel21 and 16 → sPanel24 are offset by 8, 2 → sPanel25/Image8 and 8 →
// sPanel31/Image22 differ again, and 17 → sPanel32 through 449 → sPanel464 are offset by 15.
// Labels are simply Label plus the button number.
TEST(QuickSaleNumbering, ControlNamesOfAButton)
{
    struct Case
    {
        int button;
        const char* panel;
        const char* picture;
    };
    const Case cases[] = {
        {2, "sPanel25", "Image8"},   {3, "sPanel26", "Image17"},     {7, "sPanel30", "Image21"},
        {8, "sPanel31", "Image22"},  {9, "sPanel9", "Image9"},       {12, "sPanel12", "Image12"},
        {13, "sPanel21", "Image13"}, {16, "sPanel24", "Image16"},    {17, "sPanel32", "Image23"},
        {18, "sPanel33", "Image24"}, {449, "sPanel464", "Image455"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quickSalePanelName(c.button), QString::fromLatin1(c.panel)) << c.button;
        EXPECT_EQ(quickSalePictureName(c.button), QString::fromLatin1(c.picture)) << c.button;
        EXPECT_EQ(quickSaleLabelName(c.button), QStringLiteral("Label%1").arg(c.button));
    }
    // The selector owns sPanel1 … sPanel8 and sPanel13 … sPanel20; the fixed controls sPanel465 and above.
    std::set<QString> panels;
    for (int button = kFirstQuickSaleButton; button <= kLastQuickSaleButton; ++button) {
        // mid(6) drops the six letters of "sPanel", leaving its number. Every grid panel must lie
        // outside the numbers the selector and the fixed controls own.
        const int number = quickSalePanelName(button).mid(6).toInt();
        EXPECT_TRUE((number >= 9 && number <= 12) || (number >= 21 && number <= 464)) << button;
        panels.insert(quickSalePanelName(button));
    }
    // 448 distinct names means no two buttons share a panel.
    EXPECT_EQ(panels.size(), 448u);
    // Page panels are named by their page number alone: page 14 is Panel14, and pages 0 and 15
    // give empty names.
    EXPECT_EQ(quickSalePageName(14), QStringLiteral("Panel14"));
}

// Pages 1–7 fill slots 0–6 of the first set in order. Pages 8–14 fill slots 0–6 of the second set
// with panel and button numbers counting down: page 8 is sSpeedButton55/sPanel19, and page 14 is
// sSpeedButton49/sPanel13. The title field is PLU plus the page number.
TEST(QuickSaleSelector, PageTitlesPairWithTheirSelectorButtons)
{
    struct Case
    {
        int page;
        const char* button;
        const char* panel;
        SelectorSet set;
        int slot;
        const char* caption;
    };
    const Case cases[] = {
        {1, "sSpeedButton42", "sPanel2", SelectorSet::First, 0, "GENEL"},
        {2, "sSpeedButton43", "sPanel3", SelectorSet::First, 1, "PULU 2"},
        {3, "sSpeedButton44", "sPanel4", SelectorSet::First, 2, "PULU 3"},
        {4, "sSpeedButton45", "sPanel5", SelectorSet::First, 3, "PULU 4"},
        {5, "sSpeedButton46", "sPanel6", SelectorSet::First, 4, "PULU 5"},
        {6, "sSpeedButton47", "sPanel7", SelectorSet::First, 5, "PULU 6"},
        {7, "sSpeedButton48", "sPanel8", SelectorSet::First, 6, "PULU 7"},
        {8, "sSpeedButton55", "sPanel19", SelectorSet::Second, 0, "PULU 8"},
        {9, "sSpeedButton54", "sPanel18", SelectorSet::Second, 1, "PULU 9"},
        {10, "sSpeedButton53", "sPanel17", SelectorSet::Second, 2, "PULU 10"},
        {11, "sSpeedButton52", "sPanel16", SelectorSet::Second, 3, "PULU 11"},
        {12, "sSpeedButton51", "sPanel15", SelectorSet::Second, 4, "PULU 12"},
        {13, "sSpeedButton50", "sPanel14", SelectorSet::Second, 5, "PULU 13"},
        {14, "sSpeedButton49", "sPanel13", SelectorSet::Second, 6, "PULU 14"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(selectorSlotOfPage(c.page), nullptr) << c.page;
        const SelectorSlot& slot = *selectorSlotOfPage(c.page);
        EXPECT_EQ(slot.page, c.page);
        EXPECT_EQ(slot.titleField, QStringLiteral("PLU%1").arg(c.page));
        EXPECT_EQ(slot.buttonName, QString::fromLatin1(c.button)) << c.page;
        EXPECT_EQ(slot.panelName, QString::fromLatin1(c.panel)) << c.page;
        EXPECT_EQ(slot.set, c.set) << c.page;
        EXPECT_EQ(slot.slot, c.slot) << c.page;
        EXPECT_EQ(slot.designCaption, QString::fromLatin1(c.caption)) << c.page;
        // The page slots themselves don't switch sets; only the two slot-7 entries checked below
        // do.
        EXPECT_FALSE(slot.switchesSet);
    }

    EXPECT_EQ(selectorSlotOfPage(0), nullptr);
    EXPECT_EQ(selectorSlotOfPage(15), nullptr);

    // Index 7 is the first set's slot 7, and index 8 starts the second set, as the layout test
    // below also assumes.
    const auto& selectorSlots = pageSelectorSlots();
    // The first set's slot 7 has no title field. It switches to the second set and lands on page
    // 8.
    const SelectorSlot& toSecond = selectorSlots[7];
    EXPECT_EQ(toSecond.panelName, QStringLiteral("sPanel1"));
    EXPECT_EQ(toSecond.buttonName, QStringLiteral("sSpeedButton41"));
    EXPECT_TRUE(toSecond.switchesSet);
    EXPECT_EQ(toSecond.page, 8);
    EXPECT_TRUE(toSecond.titleField.isEmpty());
    // The second set's slot 7 switches back and lands on page 1.
    const SelectorSlot& toFirst = selectorSlots[15];
    EXPECT_EQ(toFirst.panelName, QStringLiteral("sPanel20"));
    EXPECT_EQ(toFirst.buttonName, QStringLiteral("sSpeedButton56"));
    EXPECT_EQ(toFirst.set, SelectorSet::Second);
    EXPECT_EQ(toFirst.slot, 7);
    EXPECT_TRUE(toFirst.switchesSet);
    EXPECT_EQ(toFirst.page, 1);

    // Design lefts: 589 for sPanel2 and the whole second set, 588 for the rest of the first set.
    for (const SelectorSlot& slot : selectorSlots) {
        const bool at589 = slot.set == SelectorSet::Second || slot.panelName == QStringLiteral("sPanel2");
        EXPECT_EQ(slot.designLeft, at589 ? 589 : 588) << slot.panelName.toStdString();
    }
}

// At three screens, checks the slot height, the two slots on either side of the set boundary, the
// page area, the button size and both font sizes. Each slot's top is slot × (slotHeight + 1): with
// 90-pixel slots, slot 7 sits at 7 × 91 = 637.
TEST(QuickSaleLayout, SelectorPagesAndButtonsAtThreeScreens)
{
    struct Case
    {
        QSize screen;
        int slotHeight;
        QRect sPanel1;  // selector slot 7 of the first set
        QRect sPanel19; // slot 0 of the second set
        QRect page;
        QSize button;
        int labelFontPoints;
        int selectorFontPixels; // the design's 16 pixels scaled with the window, halves away from zero
    };
    // At 1920 × 1080 the first set's slot 7 starts at 951 but the second set at 953. The buttons
    // there are 129 high while the slots are 125; at the smaller screens both heights are 90.
    const Case cases[] = {
        {{1024, 768}, 90, QRect(507, 637, 80, 90), QRect(508, 0, 80, 90), QRect(590, 0, 434, 727), {108, 90}, 9, 14},
        {{1366, 768}, 90, QRect(677, 637, 107, 90), QRect(678, 0, 107, 90), QRect(787, 0, 579, 727), {144, 90}, 12, 18},
        {{1920, 1080},
         125,
         QRect(951, 882, 151, 125),
         QRect(953, 0, 150, 125),
         QRect(1105, 0, 815, 1039),
         {203, 129},
         17,
         26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        const QuickSaleLayout l = quickSaleLayout(c.screen);
        EXPECT_EQ(l.slotHeight, c.slotHeight);
        EXPECT_EQ(l.selector[7], c.sPanel1);
        EXPECT_EQ(l.selector[8], c.sPanel19);
        EXPECT_EQ(l.page, c.page);
        EXPECT_EQ(l.button, c.button);
        EXPECT_EQ(l.labelFontPoints, c.labelFontPoints);
        EXPECT_EQ(l.selectorFontPixels, c.selectorFontPixels);

        const auto& selectorSlots = pageSelectorSlots();
        for (std::size_t i = 0; i < selectorSlots.size(); ++i) {
            EXPECT_EQ(l.selector[i].top(), selectorSlots[i].slot * (c.slotHeight + 1)) << i;
            EXPECT_EQ(l.selector[i].height(), c.slotHeight) << i;
        }
    }
}

TEST(QuickSaleLayout, ButtonsFillThePageWithOnePixelGaps)
{
    // 1366 × 768: columns at 0, 145, 290, 435; rows at 0, 91, …, 637; the last cell ends on the page's edge.
    const QuickSaleLayout l = quickSaleLayout(QSize(1366, 768));
    // Columns step by the button width plus one: 144 + 1 = 145.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(l.buttonRect(0, column).left(), column * 145);
    // Rows step by 90 + 1 = 91.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(l.buttonRect(row, 0).top(), row * 91);
    EXPECT_EQ(l.buttonRect(7, 3), QRect(435, 637, 144, 90));
    // 3 × 145 + 144 = 579 and 7 × 91 + 90 = 727 are exactly the page's width and height, so the
    // grid fills it with nothing left over.
    EXPECT_EQ(l.buttonRect(7, 3).right(), l.page.width() - 1);
    EXPECT_EQ(l.buttonRect(7, 3).bottom(), l.page.height() - 1);
    // buttonRectOf places a button at its cell, whatever page holds it: page 2's row 0 column 1
    // gets the same rect as page 1's would.
    EXPECT_EQ(l.buttonRectOf(2), QRect(0, 182, 144, 90));  // page 1, row 2, column 0
    EXPECT_EQ(l.buttonRectOf(34), QRect(145, 0, 144, 90)); // page 2, row 0, column 1
    EXPECT_EQ(l.buttonRectOf(449), l.buttonRect(7, 3));
    // Button 1 is off the grid and gets a null rect.
    EXPECT_TRUE(l.buttonRectOf(1).isNull());
    // The selector selectorSlots stand at 0, 91, …, 637.
    EXPECT_EQ(l.selector[0], QRect(678, 0, 107, 90)); // sPanel2, designed one pixel to the right
    // Slot 6 starts at 6 × 91 = 546.
    EXPECT_EQ(l.selector[6].top(), 546);
}

// Slot heights and button sizes round halves to the even neighbour. 71.5 and 72.5 both give 72,
// 144.5 gives 144, and 143.5 also gives 144.
TEST(QuickSaleLayout, RoundingOfSlotsAndButtons)
{
    struct Case
    {
        QSize screen;
        int slotHeight;
        QSize button;
    };
    const Case cases[] = {
        {{1366, 601}, 72, {144, 69}},    // slot R(71.5) = 72
        {{1366, 610}, 72, {144, 70}},    // slot R(72.5) = 72
        {{1372, 768}, 90, {144, 90}},    // page 582 wide: R(144.5) = 144
        {{1362, 768}, 90, {144, 90}},    // page 578 wide: R(143.5) = 144, the last column clipped by 1 pixel
        {{1360, 768}, 90, {143, 90}},    // page 577 wide: R(143.25) = 143, 2 pixels free
        {{1366, 1077}, 124, {144, 128}}, // page 1036 high: R(128.5) = 128
    };
    for (const Case& c : cases) {
        const QuickSaleLayout l = quickSaleLayout(c.screen);
        EXPECT_EQ(l.slotHeight, c.slotHeight) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(l.button, c.button) << c.screen.width() << "x" << c.screen.height();
    }
    // At 1362 wide the page is 578 pixels, but four 144-pixel buttons with three gaps need 579.
    // Column 3 therefore runs from 435 to 435 + 143 = 578, one past the page's last pixel 577.
    const QuickSaleLayout clipped = quickSaleLayout(QSize(1362, 768));
    EXPECT_EQ(clipped.page.width(), 578);
    EXPECT_EQ(clipped.buttonRect(0, 3).right(), clipped.page.width()); // one pixel beyond, nothing adjusted
}

// Points rise with the width in steps: 1024 → 9, 1366 → 12, 1920 → 17. Widths below, between and
// above the common screens are covered too.
TEST(QuickSaleLayout, LabelFontSizeFollowsTheScreenWidth)
{
    struct Case
    {
        int width;
        int points;
    };
    const Case cases[] = {
        {800, 7},   {1024, 9},  {1280, 12}, {1366, 12}, {1440, 13}, {1600, 14}, {1920, 17},
        {2560, 23}, {3840, 35}, {500, 4},   {1500, 14}, {2500, 22}, {3500, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quickSaleLabelFontPoints(c.width), c.points) << c.width;
}
