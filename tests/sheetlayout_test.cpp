// SPDX-License-Identifier: MIT
// Whole-dot sizes and the places of codes on label sheets.
#include "engine/labels/sheetlayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/labels/templatecatalogue.h"

namespace velmora {
namespace {

// Checks how a code is sized in whole printer dots and where it lands on each label of a sheet.
// Expected scales, positions, page counts and refusal messages are written out by hand or worked
// out again here from the template's own geometry. Templates come from the catalogue or from the
// two builders below, and LayoutError turns a refusal into text that tests can compare. Templates
// measure in points and options in millimetres, so kMm, the points in a millimetre (about 2.835),
// joins the two.
constexpr double kMm = 72.0 / 25.4;

// An empty result means the layout was accepted. Only TemplateError is turned into text; another
// exception type escapes and fails the calling test.
std::string LayoutError(const LabelTemplate& label, const SheetOptions& options)
{
    try {
        SheetLayout layout(label, options);
        return {};
    } catch (const TemplateError& error) {
        return error.Message();
    }
}

// A4 Avery L7160 as its template file gives it.
LabelTemplate L7160()
{
    LabelTemplate t;
    t.brand = "Avery";
    t.part = "L7160";
    t.page_width = 210 * kMm;
    t.page_height = 297 * kMm;
    t.label_width = 181.4;
    t.label_height = 108;
    t.corner_radius = 5;
    // Columns, rows, first label's left and top, then the steps across and down, in points. The
    // step down equals the label height, so rows touch, while columns are 187.2 - 181.4 = 5.8
    // points apart.
    t.grids = {{3, 7, 21.2, 43.9, 187.2, 108}};
    return t;
}

// One label, 20 mm in from the left and top of an A4 page, which leaves the label's own size or
// corners as the reason for a refusal. With a single label the zero steps have no effect.
LabelTemplate Small(double width_mm, double height_mm, double radius_mm = 0)
{
    LabelTemplate t = L7160();
    t.part = "small";
    t.label_width = width_mm * kMm;
    t.label_height = height_mm * kMm;
    t.corner_radius = radius_mm * kMm;
    t.grids = {{1, 1, 20 * kMm, 20 * kMm, 0, 0}};
    return t;
}

// A code is 280 pixels wide, so scale 1 at 300 dpi measures 280 × 25.4 / 300 = 23.7 mm. A wanted
// 50 mm is 2.11 times that and gives 2.
TEST(DotScale, NearestWholeScale)
{
    const struct {
        int dpi;
        double width_mm;
        int scale;
    } cases[] = {
        {203, kDefaultCodeWidthMm, 2}, {300, kDefaultCodeWidthMm, 3}, {600, kDefaultCodeWidthMm, 6},
        {1200, kDefaultCodeWidthMm, 12}, {2400, kDefaultCodeWidthMm, 24}, {72, kDefaultCodeWidthMm, 1},
        {300, 50, 2}, {300, 35, 1}, {300, 36, 2},   // 1.48 and 1.52 times 23.7 mm
        {300, 35.56, 1},                            // exactly 1.5: the smaller
        {600, 1, 1}, {2400, 1000, 32},               // clamped to 1..32
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleForWidth(c.dpi, c.width_mm), c.scale) << c.dpi << " dpi, " << c.width_mm;
    EXPECT_EQ(DefaultScale(203), 2);
    EXPECT_EQ(DefaultScale(300), 3);
    EXPECT_EQ(DefaultScale(600), 6);
    // 280 × 6 = 1680 dots, and 1680 × 25.4 / 600 = 71.12 mm.
    EXPECT_NEAR(CodeWidthMm(600, 6), 71.12, 1e-9);

    // Both ends of each range are tried just outside it. NaN needs its own case because it
    // compares false with every number, so a check that only asks "too small or too large?" would
    // let it through. Messages write decimals with a comma.
    const struct {
        int dpi;
        double width_mm;
        const char* message;
    } bad[] = {
        {0, 70, "résolution 0 ppp hors limites (1 à 2400)"},
        {2401, 70, "résolution 2401 ppp hors limites (1 à 2400)"},
        {300, 0, "largeur de code 0 mm hors limites"},
        {300, -5, "largeur de code -5 mm hors limites"},
        {300, 1000.5, "largeur de code 1000,5 mm hors limites"},
        {300, std::nan(""), "largeur de code nan mm hors limites"},
    };
    for (const auto& c : bad) {
        try {
            ScaleForWidth(c.dpi, c.width_mm);
            // Reached only when nothing was thrown; without it an accepted bad value would pass
            // unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const TemplateError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST(SheetLayout, LargestScaleThatFits)
{
    const TemplateCatalogue catalogue;
    const struct {
        std::string name;
        int dpi;
        int plain;      // without text
        int with_text;
    } cases[] = {
        {"Velmora A4-3x7", 203, 1, 1},        {"Velmora A4-3x7", 300, 2, 2},
        {"Velmora A4-3x7", 600, 5, 4},        {"Velmora Letter-3x10", 203, 1, 1},
        {"Velmora Letter-3x10", 300, 1, 1},   {"Velmora Letter-3x10", 600, 3, 3},
        {"Velmora Rouleau-62x29", 203, 1, 1}, {"Velmora Rouleau-62x29", 300, 2, 1},
        {"Velmora Rouleau-62x29", 600, 4, 3},
    };
    for (const auto& c : cases) {
        const LabelTemplate t = catalogue.Find(c.name);
        EXPECT_EQ(SheetLayout(t, {.dpi = c.dpi}).Scale(), c.plain) << c.name << " " << c.dpi;
        // Text takes height from the label, so the scale may drop, as from 5 to 4 on the A4 sheet
        // at 600 dpi.
        const SheetLayout text(t, {.dpi = c.dpi, .text = true});
        EXPECT_EQ(text.Scale(), c.with_text) << c.name << " " << c.dpi;
        EXPECT_GE(text.FontSize(), kMinTextSize);
        EXPECT_LE(text.FontSize(), kMaxTextSize);
    }
    // Scale 5 needs 59.3 mm plus 3 mm of margins, which fits the 64 mm label; scale 6 would need
    // 74.1 mm.
    EXPECT_EQ(SheetLayout(L7160(), {.dpi = 600}).Scale(), 5);
    // Rounded corners count: a label just wide enough for k = 1 with square corners is too small
    // once its corners are rounded deeply.
    EXPECT_EQ(LayoutError(Small(26.8, 14.9), {.dpi = 300}), "");
    EXPECT_NE(LayoutError(Small(26.8, 14.9, 5), {.dpi = 300}), "");
}

TEST(SheetLayout, CodesCentredOnTheDotGrid)
{
    const TemplateCatalogue catalogue;
    for (const LabelTemplate& t : {catalogue.Find("Velmora A4-3x7"),
                                   catalogue.Find("Velmora Letter-3x10"), L7160()}) {
        for (int dpi : {203, 300, 600}) {
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {1.3, -0.7}, {-2.25, 3.1}}) {
                const SheetLayout layout(
                    t, {.dpi = dpi, .offset_x_mm = dx, .offset_y_mm = dy, .text = true});
                const auto origins = t.Origins();
                // Stops here on a mismatch, since the loop below uses the template's count to
                // index the layout's places.
                ASSERT_EQ(layout.LabelsPerSheet(), origins.size());
                const double dot_mm = 25.4 / dpi;
                for (std::size_t i = 0; i < origins.size(); ++i) {
                    const LabelPlace& p = layout.Place(i);
                    // The label moved by the offset (right, down), in points from the bottom.
                    EXPECT_NEAR(p.x, origins[i].x + dx * kMm, 1e-9);
                    // Origins run down from the page top but places run up from the bottom, so a
                    // positive vertical offset lowers y; the label height is taken off to reach
                    // its lower edge.
                    EXPECT_NEAR(p.y, t.page_height - origins[i].y - dy * kMm - t.label_height,
                                1e-9);
                    const double code_x = (static_cast<double>(p.code_x) + layout.CodeWidthDots() / 2.0) * dot_mm;
                    const double code_y = (static_cast<double>(p.code_y) + layout.CodeHeightDots() / 2.0) * dot_mm;
                    const double label_x = (p.x + t.label_width / 2) / kMm;
                    const double label_y = (p.y + t.label_height / 2) / kMm;
                    // Snapping to the nearest whole dot moves the centre by at most half a dot on
                    // each axis.
                    EXPECT_LE(std::abs(code_x - label_x), dot_mm / 2 + 1e-9) << t.Name() << dpi;
                    EXPECT_LE(std::abs(code_y - label_y), dot_mm / 2 + 1e-9) << t.Name() << dpi;
                    // The coarsest case is 203 dpi: half a dot is 0.063 mm, or 0.088 mm along the
                    // diagonal, still under 0.1 mm.
                    EXPECT_LE(std::hypot(code_x - label_x, code_y - label_y), 0.1);
                }
            }
        }
    }
}

// Labels skipped before the start count as used: 2 lines from label 21 fill 20 + 2 = 22 places,
// hence 2 pages of 21. No lines give no pages.
TEST(SheetLayout, PageCount)
{
    const struct {
        long long lines, start;
        std::size_t per_sheet;
        long long pages;
    } cases[] = {
        {0, 1, 21, 0}, {1, 1, 21, 1}, {21, 1, 21, 1}, {22, 1, 21, 2}, {1, 21, 21, 1},
        {2, 21, 21, 2}, {20, 2, 21, 1}, {21, 2, 21, 2}, {100000, 1, 21, 4762}, {5, 1, 1, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SheetLayout::PageCount(c.lines, c.start, c.per_sheet), c.pages)
            << c.lines << " " << c.start << " " << c.per_sheet;
}

// Whole messages are compared, so a change of wording or rounding fails here. The 30 × 15 mm label
// would hold the code alone (26.7 × 14.9 mm) and is refused only because text raises the height
// needed to 19.1 mm. An offset of -10 mm is within the 20 mm limit yet still pushes the first code
// off the page.
TEST(SheetLayout, RefusesWithReasons)
{
    const TemplateCatalogue catalogue;
    const LabelTemplate a4 = catalogue.Find(kDefaultTemplateName);
    LabelTemplate round = a4;
    // Keeps the name and sizes but leaves no label positions, so the refusal can only come from
    // the missing grid.
    round.grids.clear();
    const struct {
        LabelTemplate label;
        SheetOptions options;
        std::string message;
    } cases[] = {
        {Small(20, 10), {.dpi = 300},
         "étiquette trop petite pour le code : 20 × 10 mm, il faut au moins 26,7 × 14,9 mm à "
         "300 ppp"},
        {Small(30, 15), {.dpi = 300, .text = true},
         "étiquette trop petite pour le code : 30 × 15 mm, il faut au moins 26,7 × 19,1 mm à "
         "300 ppp"},
        {a4, {.dpi = 600, .scale = 6},
         "étiquette trop petite pour le code : 63,5 × 38,1 mm, il faut au moins 74,1 × 38,6 mm "
         "à 600 ppp"},
        {a4, {.start = 0}, "première étiquette 0 hors de la feuille (1 à 21)"},
        {a4, {.start = 22}, "première étiquette 22 hors de la feuille (1 à 21)"},
        {a4, {.offset_x_mm = 20.5}, "décalage hors limites (au plus 20 mm dans chaque sens)"},
        {a4, {.offset_y_mm = std::nan("")}, "décalage hors limites (au plus 20 mm dans chaque sens)"},
        {a4, {.offset_x_mm = -10}, "le code de l'étiquette 1 sort de la page"},
        {a4, {.dpi = 2401}, "résolution 2401 ppp hors limites (1 à 2400)"},
        {round, {}, "modèle « Velmora A4-3x7 » inutilisable : aucune disposition (Layout)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutError(c.label, c.options), c.message);
}

}  // namespace
}  // namespace velmora
