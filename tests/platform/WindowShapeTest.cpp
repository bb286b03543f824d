#include "platform/ui/WindowShape.h"

#include "platform/ScreenMetrics.h"

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

using karven::applyRoundedClip;
using karven::OpenerLock;
using karven::RoundedClip;
using karven::roundedClipRegion;
using karven::scaleWidgetTree;

TEST(RoundedClip, RegionSpansTheInsetRectangleWithCutCorners)
{
    struct Case
    {
        QSize size;
        RoundedClip clip;
        QRect bounds;
        QList<QPoint> inside;
        QList<QPoint> outside;
    };
    const QList<Case> cases = {
        // The usual shape: (7, 7) to (width − 2, height − 2), corners cut by a 27 by 27 ellipse.
        {QSize(200, 100),
         RoundedClip{},
         QRect(QPoint(7, 7), QPoint(197, 97)),
         {{100, 7}, {7, 50}, {197, 50}, {100, 97}, {100, 50}, {20, 7}, {7, 20}, {12, 12}},
         {{100, 6}, {6, 50}, {198, 50}, {100, 98}, {7, 7}, {8, 8}, {197, 97}, {196, 7}, {7, 96}}},
        // No inset at the bottom right.
        {QSize(200, 100),
         RoundedClip{7, 7, 0, 0, 27},
         QRect(QPoint(7, 7), QPoint(199, 99)),
         {{199, 50}, {100, 99}},
         {{199, 99}, {200, 50}}},
        // Different left and top, a big ellipse.
        {QSize(500, 400),
         RoundedClip{32, 23, 2, 2, 177},
         QRect(QPoint(32, 23), QPoint(497, 397)),
         {{264, 23}, {32, 210}, {264, 210}},
         {{40, 30}, {31, 210}, {264, 22}}},
        // An ellipse larger than the widget is cut down to it instead of failing.
        {QSize(20, 20), RoundedClip{}, QRect(QPoint(7, 7), QPoint(17, 17)), {{12, 12}}, {{7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " ellipse " << c.clip.ellipse);
        const QRegion region = roundedClipRegion(c.size, c.clip);
        EXPECT_EQ(region.boundingRect(), c.bounds);
        for (const QPoint& p : c.inside)
            EXPECT_TRUE(region.contains(p)) << p.x() << "," << p.y();
        for (const QPoint& p : c.outside)
            EXPECT_FALSE(region.contains(p)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(roundedClipRegion(QSize(200, 100)), roundedClipRegion(QSize(200, 100), RoundedClip{}));
    EXPECT_TRUE(roundedClipRegion(QSize(8, 8)).isEmpty());
}

// The inner rectangle lies wholly inside the shape and reaches as far as the arcs let it: one pixel further
// out at any corner leaves the shape.
TEST(RoundedClip, InnerRectangleKeepsClearOfTheCutCorners)
{
    const struct
    {
        QSize size;
        RoundedClip clip;
    } cases[] = {
        {QSize(200, 100), RoundedClip{}},
        {QSize(733, 488), RoundedClip{32, 23, 2, 2, 177}}, // the price window at 1024 × 768
        {QSize(1375, 915), RoundedClip{32, 23, 2, 2, 177}},
        {QSize(300, 200), RoundedClip{2, 2, 2, 2, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " ellipse " << c.clip.ellipse);
        const QRegion region = roundedClipRegion(c.size, c.clip);
        const QRect inner = karven::roundedClipInnerRect(c.size, c.clip);
        ASSERT_FALSE(inner.isEmpty());
        EXPECT_TRUE(QRegion(inner).subtracted(region).isEmpty());
        const int radius = c.clip.ellipse / 2;
        // Beyond the arcs' halfway points the rectangle would leave the shape; it gives up no more than two
        // pixels to the raster.
        for (const QRect& wider : {inner.adjusted(-3, -3, 0, 0), inner.adjusted(0, 0, 3, 3)})
            EXPECT_FALSE(QRegion(wider).subtracted(region).isEmpty());
        EXPECT_LT(inner.left() - c.clip.left, radius);
        EXPECT_LT(inner.top() - c.clip.top, radius);
    }
    // A shape without room has no inner rectangle.
    EXPECT_TRUE(karven::roundedClipInnerRect(QSize(8, 8), RoundedClip{}).isEmpty());
}

TEST(RoundedClip, FollowsTheWidgetsSizeAndCanBeReplaced)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    applyRoundedClip(&window);
    EXPECT_EQ(window.mask(), roundedClipRegion(QSize(200, 100)));

    window.resize(300, 150);
    EXPECT_EQ(window.mask(), roundedClipRegion(QSize(300, 150)));

    applyRoundedClip(&window, 2, 2, 50);
    window.resize(320, 160);
    EXPECT_EQ(window.mask(), roundedClipRegion(QSize(320, 160), 2, 2, 50));
}

TEST(ScaleWidgetTree, ScalesEdgesAndExplicitFontsHalvesAwayFromZero)
{
    QWidget window;
    window.move(40, 30);
    window.resize(1000, 600);
    QFont windowFont = window.font();
    windowFont.setPixelSize(15);
    window.setFont(windowFont);

    // Edges 1 and 2 become 1.5 → 2 and 3: width 1, not 1.5 → 2.
    auto* thin = new QWidget(&window);
    thin->setGeometry(1, 1, 1, 1);
    auto* panel = new QWidget(&window);
    panel->setGeometry(101, 51, 201, 99);
    auto* inherits = new QLabel(panel);
    inherits->setGeometry(5, 5, 40, 20);
    auto* ownPixels = new QLabel(panel);
    QFont pixels = ownPixels->font();
    pixels.setPixelSize(21);
    ownPixels->setFont(pixels);
    auto* ownPoints = new QLabel(panel);
    QFont points = ownPoints->font();
    points.setPointSize(9);
    ownPoints->setFont(points);
    auto* familyOnly = new QLabel(panel);
    QFont family;
    family.setFamily(QStringLiteral("Liberation Sans"));
    familyOnly->setFont(family);
    auto* dialog = new QWidget(&window, Qt::Window);
    dialog->setGeometry(10, 10, 100, 100);

    scaleWidgetTree(&window, 1500, 1000);

    EXPECT_EQ(window.pos(), QPoint(40, 30));
    EXPECT_EQ(window.size(), QSize(1500, 900));
    EXPECT_EQ(thin->geometry(), QRect(2, 2, 1, 1));
    // 101 → 151.5 → 152, right 302 → 453, 51 → 76.5 → 77, bottom 150 → 225.
    EXPECT_EQ(panel->geometry(), QRect(152, 77, 301, 148));
    EXPECT_EQ(inherits->geometry(), QRect(8, 8, 60, 30));
    EXPECT_EQ(window.font().pixelSize(), 23);
    EXPECT_EQ(inherits->font().pixelSize(), 23);
    EXPECT_EQ(familyOnly->font().pixelSize(), 23);
    EXPECT_EQ(familyOnly->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ownPixels->font().pixelSize(), 32);
    EXPECT_EQ(ownPoints->font().pointSize(), 14);
    EXPECT_EQ(dialog->geometry(), QRect(10, 10, 100, 100));

    // Same width: nothing moves.
    scaleWidgetTree(&window, 1000, 1000);
    EXPECT_EQ(panel->geometry(), QRect(152, 77, 301, 148));
}

TEST(OpenerLock, OpenerStaysDisabledUntilItsLastDialogClosesOrIsDeleted)
{
    QWidget opener;
    auto* otherWindow = new QWidget(&opener, Qt::Window);
    auto* first = new QWidget(&opener, Qt::Window);
    auto* second = new QWidget(nullptr, Qt::Window);
    opener.show();
    first->show();
    second->show();

    OpenerLock::lock(&opener, first);
    OpenerLock::lock(&opener, second);
    EXPECT_FALSE(opener.isEnabled());
    // Dialogs and other windows the opener owns stay usable.
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(otherWindow->isEnabled());

    first->close();
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_TRUE(opener.property("karvenOpenerLocks").isValid());

    delete second; // gone without a close
    EXPECT_TRUE(opener.isEnabled());

    // A window that is only hidden ends its lock too.
    first->show();
    OpenerLock* lock = OpenerLock::lock(&opener, first);
    ASSERT_NE(lock, nullptr);
    first->hide();
    EXPECT_TRUE(opener.isEnabled());
    delete first;
    EXPECT_TRUE(opener.isEnabled());

    // An opener deleted first leaves the dialog's lock nothing to do.
    auto* shortLived = new QWidget;
    QWidget dialog;
    OpenerLock::lock(shortLived, &dialog);
    delete shortLived;
    dialog.close();
}

TEST(PlaceOnScreen, AWindowPlacedByAFormulaStaysInsideTheMonitorItOpensOn)
{
    struct Case
    {
        const char* name;
        QPoint asked;
        QSize size;
        QRect placed;
    };
    // A till of 1024 × 768 and a customer display of 1024 × 768 to its right.
    const QList<Case> cases = {
        {"inside stays", {100, 50}, {282, 335}, {100, 50, 282, 335}},
        {"past the right edge comes back", {750, 216}, {282, 335}, {742, 216, 282, 335}},
        {"past the bottom comes back", {10, 600}, {282, 335}, {10, 433, 282, 335}},
        {"left of the screen comes in", {-40, -5}, {282, 335}, {0, 0, 282, 335}},
        {"on the second monitor stays there", {1900, 100}, {282, 335}, {1766, 100, 282, 335}},
        {"larger than the monitor is made its size", {0, 0}, {800, 800}, {0, 0, 800, 768}},
    };
    karven::ScreenMetrics::setForTesting({QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 768)});
    for (const Case& c : cases) {
        QWidget window;
        window.resize(c.size);
        karven::placeOnScreen(&window, c.asked);
        EXPECT_EQ(window.geometry(), c.placed) << c.name;
    }
    karven::ScreenMetrics::resetForTesting();
}
