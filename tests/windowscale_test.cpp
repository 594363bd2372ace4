// SPDX-License-Identifier: MIT
// Fitting the window to the running system (scaling, scrolling) and placing the save dialog:
// toolkit-free rules of the windows, checked on every platform.
#include <gtest/gtest.h>

#include "faces/win32/windowscale.h"
#include "faces/window/layout.h"

namespace velmora::win32 {
namespace {

TEST(WindowScale, NothingScaledAtTheDesignedResolution)
{
    for (int pixelsPerInch : {96, 0}) {
        const Scale scale = DpiScale(pixelsPerInch);
        EXPECT_TRUE(scale.IsIdentity()) << pixelsPerInch;
        for (int value : {0, 1, 16, 121, 281, 326})
            EXPECT_EQ(scale(value), value) << pixelsPerInch << " " << value;
    }
}

TEST(WindowScale, OtherResolutionsScaleByTheirRatioTo96RoundedToNearest)
{
    struct Case {
        int pixelsPerInch, value, expected;
    };
    for (const Case& c : {
             Case{144, 121, 182},  // 181.5: halves away from zero
             Case{144, 248, 372},
             Case{120, 25, 31},    // 31.25
             Case{192, 297, 594},  // exactly double
             Case{72, 13, 10},     // smaller too (9.75)
             Case{144, -11, -17},  // negative font heights keep their sign (-16.5)
         }) {
        EXPECT_EQ(DpiScale(c.pixelsPerInch)(c.value), c.expected) << c.pixelsPerInch << " dpi, " << c.value;
    }
}

// The largest whole multiple that fits the scaled room, centred; never below 1.
TEST(WindowScale, PicturesFitInWholePixelBlocksCentred)
{
    struct Case {
        int pixelsPerInch, factor, left, top;
    };
    for (const Case& c : {
             Case{96, 1, 0, 0},
             Case{144, 1, 70, 35},   // room 420 x 210
             Case{192, 2, 0, 0},     // room 560 x 280: filled
             Case{240, 2, 70, 35},   // room 700 x 350
             Case{288, 3, 0, 0},
             Case{72, 1, 0, 0},      // smaller room: the picture itself, cut by its control
         }) {
        const PictureFit fit = FitPicture(280, 140, DpiScale(c.pixelsPerInch));
        EXPECT_EQ(fit.factor, c.factor) << c.pixelsPerInch;
        EXPECT_EQ(fit.left, c.left) << c.pixelsPerInch;
        EXPECT_EQ(fit.top, c.top) << c.pixelsPerInch;
    }
    EXPECT_EQ(FitPicture(133, 36, DpiScale(144)).factor, 1);
    EXPECT_EQ(FitPicture(0, 0, DpiScale(144)).factor, 1);
}

TEST(WindowScale, KeepOnScreenMovesAsLittleAsNeeded)
{
    const Box screen{0, 0, 1024, 768};
    EXPECT_EQ(KeepOnScreen({372, 183, 861, 717}, screen), (Box{372, 183, 861, 717}));   // fits
    EXPECT_EQ(KeepOnScreen({700, 500, 1189, 1034}, screen), (Box{535, 234, 1024, 768}));  // off right and bottom
    EXPECT_EQ(KeepOnScreen({-40, -10, 449, 524}, screen), (Box{0, 0, 489, 534}));  // off left and top
    EXPECT_EQ(KeepOnScreen({300, 100, 1500, 900}, screen), (Box{0, 0, 1200, 800}));  // larger: corner kept on
    EXPECT_EQ(KeepOnScreen({10, 10, 20, 20}, {1024, 0, 2048, 768}), (Box{1024, 10, 1034, 20}));  // second monitor
}

TEST(WindowScale, HalvesRoundAwayFromZero)
{
    const Scale scale{3, 2};  // x 1.5
    EXPECT_EQ(scale(1), 2);   // 1.5
    EXPECT_EQ(scale(3), 5);   // 4.5
    EXPECT_EQ(scale(-1), -2);
}

TEST(WindowScroll, RangeAndClamping)
{
    EXPECT_EQ(MaxScroll(297, 318), 0);  // all visible: no scrolling
    EXPECT_EQ(MaxScroll(446, 318), 128);
    EXPECT_EQ(MaxScroll(446, -5), 446);
    EXPECT_EQ(ClampScroll(-3, 446, 318), 0);
    EXPECT_EQ(ClampScroll(500, 446, 318), 128);
    EXPECT_EQ(ClampScroll(40, 446, 318), 40);
    EXPECT_EQ(ClampScroll(40, 297, 318), 0);
}

TEST(WindowScroll, ScrollToShowMovesAsLittleAsPossible)
{
    struct Case {
        int offset, visible, start, end, expected;
    };
    for (const Case& c : {
             Case{0, 300, 10, 50, 0},       // already shown
             Case{0, 300, 360, 398, 98},    // below: its bottom at the view's bottom
             Case{120, 300, 60, 100, 60},   // above: its top at the view's top
             Case{0, 30, 100, 200, 100},    // longer than the view: its start
             Case{100, 300, 100, 400, 100}, // exactly fills the view
         }) {
        EXPECT_EQ(ScrollToShow(c.offset, c.visible, c.start, c.end), c.expected)
            << c.offset << " " << c.visible << " [" << c.start << ", " << c.end << ")";
    }
}

TEST(SaveDialogPlacement, CentredWithAThirdOfTheFreeHeightAbove)
{
    struct Case {
        int monitorLeft, monitorTop, monitorWidth, monitorHeight, width, height, left, top;
    };
    for (const Case& c : {
             Case{0, 0, 1024, 768, 565, 359, 229, 136},
             Case{0, 0, 1920, 1080, 600, 401, 660, 226},  // 679 / 3 = 226.3: toward zero
             Case{1920, -200, 1280, 1024, 700, 500, 2210, -26},  // a second monitor
             Case{0, 0, 800, 600, 900, 700, -50, -33},   // larger than the monitor
         }) {
        EXPECT_EQ(layout::DialogLeft(c.monitorLeft, c.monitorWidth, c.width), c.left);
        EXPECT_EQ(layout::DialogTop(c.monitorTop, c.monitorHeight, c.height), c.top);
    }
}

}  // namespace
}  // namespace velmora::win32
