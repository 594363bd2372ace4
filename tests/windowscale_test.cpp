// SPDX-License-Identifier: MIT
// Fitting the window to the running system (scaling, scrolling) and placing the save dialog:
// toolkit-free rules of the windows, checked on every platform.
#include <gtest/gtest.h>

#include "faces/win32/windowscale.h"
#include "faces/window/layout.h"

namespace velmora::win32 {
namespace {

TEST(WindowScale, NothingScaledAtTheDesignedResolutionWhateverTheFont)
{
    for (int textHeight : {13, 12, 14, 16, 0}) {
        const Scale scale = ScaleFor(96, textHeight);
        EXPECT_TRUE(scale.IsIdentity()) << textHeight;
        for (int value : {0, 1, 16, 121, 281, 326})
            EXPECT_EQ(scale(value), value) << textHeight << " " << value;
    }
}

TEST(WindowScale, OtherResolutionsScaleByTheTextHeightRoundedToNearest)
{
    struct Case {
        int pixelsPerInch, textHeight, value, expected;
    };
    for (const Case& c : {
             Case{120, 16, 121, 149},  // 121 x 16 / 13 = 148.9
             Case{120, 16, 13, 16},
             Case{144, 19, 240, 351},  // 350.8
             Case{144, 20, 25, 38},    // 38.46
             Case{192, 26, 297, 594},  // exactly double
             Case{144, 13, 281, 281},  // same text height: unchanged
             Case{120, 15, 26, 30},    // 26 x 15 / 13 = 30 exactly
             Case{120, 15, 13 * 3 + 6, 52},  // 51.92
             Case{72, 10, 13, 10},     // smaller too
             Case{120, 16, -13, -16},  // negative font heights keep their sign
         }) {
        EXPECT_EQ(ScaleFor(c.pixelsPerInch, c.textHeight)(c.value), c.expected)
            << c.pixelsPerInch << " dpi, text height " << c.textHeight << ", " << c.value;
    }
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
