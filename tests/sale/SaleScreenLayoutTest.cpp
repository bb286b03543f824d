/*
 * Checks the sale screen's geometry with no widget built: saleScreenLayout turns a screen size
 * into named rectangles, and the tests compare them with fixed values at three screens. They also
 * check the relations between controls (shared tops and heights, three-pixel gaps) and the
 * edge-by-edge width scaling with its rounding. Further tests cover the cart grid's columns and
 * fonts, and the notice area worked out from the sale and quick-sale layouts together. rectOf
 * finds controls by name in controls(), the flat list that the uniqueness test also walks.
 */
#include "sale/logic/SaleScreenLayout.h"

#include "quicksale/logic/QuickSaleLayout.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace karven;

namespace {

// Scans controls() for the name. A missing name records a failure and returns an empty QRect, so
// the caller's comparison fails as well and the loop goes on to the next control.
QRect rectOf(const SaleScreenLayout& layout, const QString& name)
{
    for (const NamedRect& control : layout.controls()) {
        if (control.name == name)
            return control.rect;
    }
    ADD_FAILURE() << "no control " << name.toStdString();
    return {};
}

// One row for each control, giving its expected rectangle at each of the three screens the first
// test builds.
struct ControlCase
{
    const char* name;
    QRect at1024x768;
    QRect at1366x768;
    QRect at1920x1080;
};

// Left and width: the design bounds scaled by screen width / 1187, edge by edge, halves away from zero.
// Top and height: the proportional formulas, halves to even.
const ControlCase kControls[] = {
    {"Edit2", {21, 3, 39, 53}, {28, 3, 53, 53}, {39, 5, 74, 74}},
    {"BitBtn3", {63, 1, 47, 56}, {84, 1, 63, 56}, {118, 2, 89, 79}},
    {"BitBtn14", {456, 1, 50, 56}, {609, 1, 65, 56}, {856, 2, 92, 79}},
    {"labelToplamTutar", {324, 59, 182, 111}, {433, 59, 241, 111}, {608, 84, 340, 156}},
    {"gramaj", {383, 59, 118, 28}, {511, 59, 158, 38}, {718, 84, 222, 53}},
    {"seriNumarasi", {97, 62, 173, 47}, {129, 62, 231, 47}, {181, 87, 325, 66}},
    {"xLabel1", {22, 75, 70, 17}, {29, 75, 94, 23}, {40, 106, 133, 32}},
    {"urunAdi", {97, 126, 125, 32}, {129, 126, 167, 32}, {181, 177, 235, 45}},
    {"BitBtn2", {221, 176, 49, 35}, {295, 176, 65, 35}, {414, 248, 92, 50}},
    {"Pklavye", {271, 176, 49, 35}, {361, 176, 66, 35}, {508, 248, 92, 50}},
    {"sPanel466", {271, 62, 49, 47}, {361, 62, 66, 47}, {508, 87, 92, 66}},
    {"DBGrid1", {20, 217, 485, 355}, {26, 217, 647, 355}, {37, 306, 909, 499}},
    {"sil", {97, 575, 109, 54}, {129, 575, 146, 54}, {181, 808, 206, 76}},
    {"ButtonSil", {20, 632, 75, 95}, {26, 632, 101, 95}, {37, 887, 141, 134}},
    {"BitBtn13", {97, 632, 109, 95}, {129, 632, 146, 95}, {181, 887, 206, 134}},
    {"Button3", {430, 632, 76, 95}, {573, 632, 101, 95}, {806, 887, 142, 134}},
    {"sPanel469", {0, 0, 19, 768}, {0, 0, 25, 768}, {0, 0, 36, 1080}},
};

} // namespace

TEST(SaleScreenLayout, FixedControlsAtThreeScreens)
{
    const SaleScreenLayout small = saleScreenLayout(QSize(1024, 768));
    const SaleScreenLayout wide = saleScreenLayout(QSize(1366, 768));
    const SaleScreenLayout full = saleScreenLayout(QSize(1920, 1080));
    // Each name is looked up in all three layouts, and the message names the control and the
    // screen, so a failure points at a single cell of kControls.
    for (const ControlCase& c : kControls) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(rectOf(small, name), c.at1024x768) << c.name << " at 1024×768";
        EXPECT_EQ(rectOf(wide, name), c.at1366x768) << c.name << " at 1366×768";
        EXPECT_EQ(rectOf(full, name), c.at1920x1080) << c.name << " at 1920×1080";
    }
}

TEST(SaleScreenLayout, FormulasReadControlsPlacedBefore)
{
    // The worked values of 1366 × 768.
    const SaleScreenLayout l = saleScreenLayout(QSize(1366, 768));
    EXPECT_EQ(l.Edit2.height(), 53);             // R(52.608)
    EXPECT_EQ(l.BitBtn3.height(), 56);           // R(56.064)
    EXPECT_EQ(l.labelToplamTutar.top(), 3 + 56); // R(3.3792) + BitBtn3.Height
    EXPECT_EQ(l.seriNumarasi.top(), 6 + 56);     // R(5.6832) + BitBtn3.Height
    EXPECT_EQ(l.DBGrid1.top(), 217);
    EXPECT_EQ(l.DBGrid1.height(), 355);
    // 217 + 355 + 3 = 575, the same top that kControls gives sil at 1366 wide.
    EXPECT_EQ(l.sil.top(), 217 + 355 + 3);

    // The relations below must hold at every screen, so they are checked on all three layouts, not
    // only the worked one.
    for (const SaleScreenLayout& s : {l, saleScreenLayout(QSize(1024, 768)), saleScreenLayout(QSize(1920, 1080))}) {
        for (const QRect& r : {s.BitBtn10, s.BitBtn9, s.BitBtn8, s.BitBtn7, s.BitBtn6, s.BitBtn5, s.BitBtn4, s.BitBtn14,
                               s.BitBtn15, s.BitBtn16})
            EXPECT_EQ(r.height(), s.BitBtn3.height());
        // BitBtn15 and BitBtn16 share BitBtn14's whole rectangle, so all three sit on one spot.
        EXPECT_EQ(s.BitBtn15, s.BitBtn14);
        EXPECT_EQ(s.BitBtn16, s.BitBtn14);
        EXPECT_EQ(s.xImage2.top(), s.labelToplamTutar.top());
        EXPECT_EQ(s.xImage2.height(), s.labelToplamTutar.height());
        EXPECT_EQ(s.gramaj.top(), s.xImage2.top());
        for (const QRect& r : {s.BitBtn11, s.BitBtn12, s.Pklavye}) {
            EXPECT_EQ(r.top(), s.BitBtn2.top());
            EXPECT_EQ(r.height(), s.BitBtn2.height());
        }
        EXPECT_EQ(s.sPanel465.top(), s.BitBtn1.top());
        EXPECT_EQ(s.sPanel465.height(), s.BitBtn1.height());
        EXPECT_EQ(s.sPanel466.top(), s.seriNumarasi.top());
        EXPECT_EQ(s.sPanel466.height(), s.seriNumarasi.height());
        for (const QRect& r : {s.sPanel468, s.sPanel467, s.sPanel470, s.sPanel471}) {
            EXPECT_EQ(r.top(), s.sil.top());
            EXPECT_EQ(r.height(), s.sil.height());
        }
        // 3-pixel gaps: grid, line buttons, payment buttons.
        EXPECT_EQ(s.sil.top(), s.DBGrid1.top() + s.DBGrid1.height() + 3);
        EXPECT_EQ(s.ButtonSil.top(), s.sil.top() + s.sil.height() + 3);
        for (const QRect& r : {s.Button3, s.BitBtn13, s.BitBtn17, s.BitBtn18}) {
            EXPECT_EQ(r.top(), s.ButtonSil.top());
            EXPECT_EQ(r.height(), s.ButtonSil.height());
        }
        // QRect::bottom is top + height − 1. At 1920×1080 that is 887 + 134 − 1 = 1020, inside the
        // 1079 limit.
        EXPECT_LE(s.ButtonSil.bottom(), s.screen.height() - 1); // the payment row stays on screen
    }
}

TEST(SaleScreenLayout, ScalesByTheDesignFrameNotTheClientArea)
{
    // A screen exactly as wide as the design client area still shrinks by 1103 / 1187.
    const SaleScreenLayout l = saleScreenLayout(QSize(1103, 677));
    EXPECT_EQ(l.DBGrid1.left(), 21);   // 23 × 1103 / 1187 = 21.37
    EXPECT_EQ(l.DBGrid1.width(), 523); // right edge 585 → 543.6 → 544, less 21
    // At a width of 1187 the factor is exactly 1, so the design rectangle comes back unchanged;
    // this pins 1187 as the divisor.
    EXPECT_EQ(saleScaledRect(QRect(0, 0, 1187, 677), 1187), QRect(0, 0, 1187, 677));
}

TEST(SaleScreenLayout, WidthsComeFromTheRoundedEdges)
{
    // Buttons of one design width end up 1 pixel apart in width, as their edges fall.
    const SaleScreenLayout l = saleScreenLayout(QSize(1366, 768));
    EXPECT_EQ(l.BitBtn7.width(), 64); // 301 → 346.4, 356 → 409.6: 410 − 346, where 55 alone scales to 63
    EXPECT_EQ(l.BitBtn3.width(), 63);
    EXPECT_EQ(l.BitBtn14.width(), 65); // 57 alone would scale to 66
    const SaleScreenLayout small = saleScreenLayout(QSize(1024, 768));
    EXPECT_EQ(small.sil.width(), 109); // 127 alone would scale to 110
    EXPECT_EQ(small.BitBtn10.width(), 48);
    // A design value of 1187 scales to exactly the screen width. The negative case shows that
    // scaling and rounding behave the same on both sides of zero.
    EXPECT_EQ(saleScaled(1187, 1366), 1366);
    EXPECT_EQ(saleScaled(-1187, 1366), -1366);
}

TEST(SaleScreenLayout, CartGridColumnsAndFonts)
{
    // One expected row per screen: the five column widths in grid order, then the title and cell
    // font sizes in points.
    struct Case
    {
        QSize screen;
        std::array<int, 5> widths;
        int titlePoints;
        int cellPoints;
    };
    const Case cases[] = {
        {{1024, 768}, {39, 238, 44, 68, 73}, 11, 9},
        {{1366, 768}, {52, 317, 58, 91, 97}, 15, 12}, // R(15.026), R(12.294)
        {{1920, 1080}, {73, 445, 82, 127, 136}, 21, 17},
    };
    for (const Case& c : cases) {
        const SaleScreenLayout l = saleScreenLayout(c.screen);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(l.cartColumns[i].width, c.widths[i]) << c.screen.width() << " column " << i;
        EXPECT_EQ(l.cartTitleFontPoints, c.titlePoints);
        EXPECT_EQ(l.cartCellFontPoints, c.cellPoints);
    }
    const SaleScreenLayout l = saleScreenLayout(QSize(1366, 768));
    const char* fields[] = {"UrunNo", "UrunAdi", "BirimAdedi", "BirimSatisFiyati", "UrunSatisTutari"};
    const char* titles[] = {"S.No", "Stok Adı", "Miktar", "Fiyat", "Tutar"};
    const bool centred[] = {true, false, true, false, false};
    // Field, title and centring do not depend on the screen, so only the 1366 layout is checked
    // for them.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.cartColumns[i].field, QString::fromLatin1(fields[i]));
        EXPECT_EQ(l.cartColumns[i].title, QString::fromUtf8(titles[i]));
        EXPECT_EQ(l.cartColumns[i].titleCentred, centred[i]);
    }
    // The values fit points × 4/3 rounded: 15 gives 20, 12 gives 16, and 17 gives 22.67, which
    // rounds to 23.
    EXPECT_EQ(fontPointsToPixels(15), 20);
    EXPECT_EQ(fontPointsToPixels(12), 16);
    EXPECT_EQ(fontPointsToPixels(17), 23); // 22.67
}

TEST(SaleScreenLayout, EveryControlNamedOnce)
{
    const QList<NamedRect> controls = saleScreenLayout(QSize(1366, 768)).controls();
    QSet<QString> names;
    for (const NamedRect& control : controls) {
        EXPECT_FALSE(names.contains(control.name)) << control.name.toStdString();
        // QRect::isValid needs left ≤ right and top ≤ bottom, so a control of zero or negative
        // width or height fails here.
        EXPECT_TRUE(control.rect.isValid()) << control.name.toStdString();
        names.insert(control.name);
    }
    // Neither name appears in kControls, so finding them shows that controls() lists more than the
    // fixed table.
    EXPECT_TRUE(names.contains(QStringLiteral("BitBtn18")));
    EXPECT_TRUE(names.contains(QStringLiteral("xLabel4")));
}

TEST(SaleScreenLayout, TheNoticeLiesAlongTheBottomOverNoControlAtTheUsualTillSizes)
{
    struct Case
    {
        QSize screen;
        QRect area; // where the grabs of the screen were looked at; empty: not looked at
    };
    const Case cases[] = {
        {{1024, 768}, {22, 730, 999, 35}},
        {{1366, 768}, {28, 730, 1335, 35}},
        {{1280, 1024}, {}},
        {{1920, 1080}, {}},
        {{1280, 800}, {}},
        {{1440, 900}, {}},
        {{1600, 900}, {}},
        {{1280, 720}, {}},
    };
    for (const Case& c : cases) {
        // The trace joins width and height into one number; 1366 × 768 shows as 13660768.
        SCOPED_TRACE(c.screen.width() * 10000 + c.screen.height());
        const SaleScreenLayout sale = saleScreenLayout(c.screen);
        const QuickSaleLayout quickSale = quickSaleLayout(c.screen);
        // Both layouts are needed because the area must miss the sale controls, the quick-sale
        // page and every selector slot.
        const QRect area = saleNoticeArea(sale, quickSale);
        // Only the two sizes with a pinned rectangle are compared exactly; the rest are held only
        // to the rules below.
        if (!c.area.isEmpty()) {
            EXPECT_EQ(area, c.area);
        }
        // From the blue strip to the right edge, on the screen, room for two lines of small letters.
        EXPECT_TRUE(QRect(QPoint(0, 0), c.screen).contains(area));
        // At 1024×768, sPanel469 is 19 wide, so its right edge is 18 and the pinned left of 22 is
        // the largest allowed. The pinned right edge, 22 + 999 − 1 = 1020, is the smallest
        // allowed.
        EXPECT_LE(area.left(), sale.sPanel469.right() + 4);
        EXPECT_GE(area.right(), c.screen.width() - 4);
        EXPECT_GE(area.height(), 24);
        for (const NamedRect& control : sale.controls())
            EXPECT_FALSE(control.rect.intersects(area)) << control.name.toStdString();
        EXPECT_FALSE(quickSale.page.intersects(area));
        for (const QRect& slot : quickSale.selector)
            EXPECT_FALSE(slot.intersects(area));
    }
}
