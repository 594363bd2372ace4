// SPDX-License-Identifier: MIT
#include "engine/reader/codereader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "engine/reader/codemodel.h"

namespace velmora::reader {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kCells = 10;             // light is measured in this many columns of the code
constexpr double kMinContrast = 8;     // grey levels between the band and white, at least
constexpr int kBands = 4;              // bands across the bars, each read on its own
constexpr int kSlotsBefore = 2;        // bar slots measured before the first bar and after the
constexpr int kSlotsAfter = 2;         // last, to find the bars' place and the white beside them
constexpr int kSearchSlots = 4;        // slots profiled either side while the map is refined

// Grey level at a picture point, interpolated between pixel centres. A point outside the picture
// is remembered: a code that does not lie wholly inside the picture is not read.
class Sampler {
public:
    explicit Sampler(const GreyView& picture) noexcept
        : p_(picture), width_(picture.width), height_(picture.height)
    {
    }

    double operator()(Vec2 q) noexcept
    {
        if (!Contains(q)) {
            outside_ = true;
            return 255;
        }
        return Within(q);
    }
    // The same without remembering a point outside, which reads as white.
    double Peek(Vec2 q) const noexcept { return Contains(q) ? Within(q) : 255; }
    bool Outside() const noexcept { return outside_; }
    bool Contains(Vec2 q) const noexcept
    {
        return q.x >= 0 && q.y >= 0 && q.x <= width_ && q.y <= height_;
    }

private:
    // Between the four pixel centres around q; on the outer half pixel, the edge pixels.
    double Within(Vec2 q) const noexcept
    {
        const double fx = std::max(q.x - 0.5, 0.0);
        const double fy = std::max(q.y - 0.5, 0.0);
        const int x0 = std::min(static_cast<int>(fx), p_.width - 1);
        const int y0 = std::min(static_cast<int>(fy), p_.height - 1);
        const double ax = fx - x0;
        const double ay = fy - y0;
        const int dx = x0 + 1 < p_.width ? 1 : 0;
        const std::uint8_t* r0 = p_.Row(y0) + x0;
        const std::uint8_t* r1 = y0 + 1 < p_.height ? r0 + p_.stride : r0;
        const double top = r0[0] + ax * (r0[dx] - r0[0]);
        const double bottom = r1[0] + ax * (r1[dx] - r1[0]);
        return top + ay * (bottom - top);
    }

    GreyView p_;
    double width_;
    double height_;
    bool outside_ = false;
};

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// The standard normal distribution function, from a table.
double Phi(double z)
{
    constexpr int kSteps = 64;  // per unit
    constexpr int kRange = 6;
    static const std::vector<double> table = [] {
        std::vector<double> t(2 * kRange * kSteps + 1);
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double v = static_cast<double>(i) / kSteps - kRange;
            t[i] = 0.5 * std::erfc(-v / std::numbers::sqrt2);
        }
        return t;
    }();
    if (z <= -kRange)
        return 0;
    if (z >= kRange)
        return 1;
    const double f = (z + kRange) * kSteps;
    const auto i = static_cast<std::size_t>(f);
    const double a = f - static_cast<double>(i);
    return table[i] + a * (table[i + 1] - table[i]);
}

// One attempt at reading a code through the map `h` from code units to the picture.
class Attempt {
public:
    Attempt(const GreyView& picture, const Homography& h) : sample_(picture), h_(h) {}

    // From a first map that puts the band near where it is, after a first look for ink where
    // the bars are and white around them (which saves the passes for most places that hold no
    // code), the band looked for up to `reach` units off.
    std::optional<FoundCode> Read(double reach);

private:
    // Picture pixels per code unit around code point (x, y).
    double Scale(double x, double y) const
    {
        const Vec2 a = h_.Map(x - 0.5, y);
        const Vec2 b = h_.Map(x + 0.5, y);
        const Vec2 c = h_.Map(x, y - 0.5);
        const Vec2 d = h_.Map(x, y + 0.5);
        return std::sqrt(std::hypot(b.x - a.x, b.y - a.y) * std::hypot(d.x - c.x, d.y - c.y));
    }
    double Grey(double x, double y) { return sample_(h_.Map(x, y)); }
    double LitGrey(double x, double y) { return Grey(x, y) / shade_.At(x, y); }
    // Mean grey over a rectangle of code units, on a grid of about one sample a pixel (2 to 5 a
    // side), or of nx columns and ny rows; with `lit`, as if the shade's edge were not there.
    double MeanGrey(double x0, double x1, double y0, double y1, int nx = 0, int ny = 0,
                    bool lit = false);
    // A shadow's sharp edge across the code: the light it leaves, from 1 in full light down to
    // 1 - depth in the shadow, changing along the code's line nx x + ny y = c over about `soft`
    // units. Found where the white around the bars and the band steps down by a clear share
    // along a straight line; off when it does not.
    struct Shade {
        bool on = false;
        double nx = 0, ny = 0, c = 0;
        double depth = 0;
        double soft = 1;
        double At(double x, double y) const
        {
            return on ? 1 - depth / (1 + std::exp(-(nx * x + ny * y - c) / soft)) : 1;
        }
    };
    struct ShadeStep {
        Vec2 at;          // code point where the white crosses halfway between its two levels
        Vec2 direction;   // of the path, unit
        double ahead = 0;  // +1 when the shadow lies ahead along the path, -1 behind
        double share = 1;  // shadow's white over the lit white
        double width = 0;  // from a quarter to three quarters of the step, along the path
        double strength = 0;
    };
    std::optional<ShadeStep> StepAlong(Vec2 from, Vec2 to);
    void MeasureShade();
    bool MeasureLight(bool check_white);
    double White(double x, double y) const;
    double LitWhite(double x, double y) const;  // the white as if the shade were not there
    double AlongCells(const std::array<double, kCells>& values, double x) const;
    double RowWhite(std::size_t row, double x) const { return AlongCells(white_[row], x); }
    double Ratio(double x) const { return AlongCells(ratio_, x); }  // grey of the band over white
    double DarknessAgainst(double white, double x, double grey) const;
    double Darkness(double x, double y, double grey) const;
    double DarknessAt(double x, double y) { return Darkness(x, y, Grey(x, y)); }

    bool QuickLook(double reach);
    bool Pass(int pass, bool final_pass);
    bool MeasureBand(std::vector<LineObservation>* observations, bool strict, bool first);
    bool MeasureBarEnds(std::vector<LineObservation>& observations, bool tops);
    std::optional<double> EdgeAlong(double y, double x0, double x1);
    bool MeasureBandEnds(std::vector<LineObservation>& observations);
    void MeasureBarLean(std::vector<LineObservation>& observations);
    struct Profile {
        double x0 = 0;
        double step = 0;
        double y = 0;
        std::vector<double> darkness;
        std::vector<double> cumulative;  // ink before sample k, in code units
        double Ink(double from, double to) const;
    };
    Profile BarProfile(int band, int reach);
    bool PlaceBars(const Profile& profile, std::vector<LineObservation>& observations);
    bool Refine(const std::array<Profile, kBands>& profiles,
                std::vector<LineObservation>& observations, int first_band);
    bool Fit(const std::vector<LineObservation>& observations, bool coarse);
    bool Classify(const std::array<Profile, kBands>& profiles, bool final_pass);
    bool CheckResiduals(const std::array<Profile, kBands>& profiles) const;
    bool CheckChevron();
    bool CheckFrame();

    Sampler sample_;
    Homography h_;
    const CodeModel& m_ = Model();
    Shade shade_;
    // Light, per cell: white above the bars, in the gap below them and below the band, at rows
    // light_y_; band grey over white.
    std::array<std::array<double, kCells>, 3> white_{};
    std::array<double, 3> light_y_{};
    std::array<double, kCells> ratio_{};
    // Band measures.
    double blur_ = 0;   // Gaussian sigma, code units
    double spread_ = 0;  // ink spread: extra width of every line, code units
    bool spread_known_ = false;  // measured through a map close enough to trust it
    double Spread() const { return spread_known_ ? Clamp(spread_, -2.5, 2.5) : 0; }
    // Bars: class per bar (true wide), and the worst margin.
    std::array<bool, kBarCount> wide_{};
    bool classes_known_ = false;
    bool shifted_ = false;  // the last classification moved the map by whole slots
    double moved_ = 1e9;    // how far the last refinement moved the code's corners
    bool fitted_ = false;   // a map has been fitted to what was measured
    double unlit_ = 1e9;    // how far they have moved since the light was measured
    double margin_ = 0;
};

double Attempt::MeanGrey(double x0, double x1, double y0, double y1, int nx, int ny, bool lit)
{
    const double s = Scale((x0 + x1) / 2, (y0 + y1) / 2);
    if (nx == 0)
        nx = static_cast<int>(Clamp(std::round((x1 - x0) * s), 2, 5));
    if (ny == 0)
        ny = static_cast<int>(Clamp(std::round((y1 - y0) * s), 2, 5));
    double sum = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double x = x0 + (i + 0.5) * (x1 - x0) / nx;
            const double y = y0 + (j + 0.5) * (y1 - y0) / ny;
            sum += lit ? LitGrey(x, y) : Grey(x, y);
        }
    return sum / (nx * ny);
}

// A value measured once a cell of the light, at x along the code: linear between the cells'
// middles, the outer cells' values beyond them.
double Attempt::AlongCells(const std::array<double, kCells>& values, double x) const
{
    const double cell = m_.width / kCells;
    const double f = Clamp(x / cell - 0.5, 0, kCells - 1);
    const auto i = static_cast<std::size_t>(std::min(f, kCells - 1.001));
    const double a = f - static_cast<double>(i);
    return values[i] + a * (values[i + 1] - values[i]);
}

double Attempt::LitWhite(double x, double y) const
{
    // Along the code between cells, then across it between the rows (beyond the outer rows,
    // as between the two nearest).
    const std::size_t r = y < light_y_[1] ? 0 : 1;
    const double upper = RowWhite(r, x);
    const double lower = RowWhite(r + 1, x);
    const double t = (y - light_y_[r]) / (light_y_[r + 1] - light_y_[r]);
    return upper + t * (lower - upper);
}

double Attempt::White(double x, double y) const { return LitWhite(x, y) * shade_.At(x, y); }

// How dark `grey` is at x against `white`: 0 for that white, 1 for the band's black there.
double Attempt::DarknessAgainst(double white, double x, double grey) const
{
    return (white - grey) / (white * (1 - Ratio(x)));
}

double Attempt::Darkness(double x, double y, double grey) const
{
    return DarknessAgainst(White(x, y), x, grey);
}

// The strongest step of the white along a white path of the code, from `from` to `to`, a sample
// a unit, each the mean of three points across the path a unit apart: where the white on one
// side stays between a sixth and 77 % of that on the other for ten units either way (three near
// the path's ends), evenly enough to be light rather than ink.
std::optional<Attempt::ShadeStep> Attempt::StepAlong(Vec2 from, Vec2 to)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const int n = static_cast<int>(length);
    if (n < 24)
        return std::nullopt;
    const Vec2 d{(to.x - from.x) / length, (to.y - from.y) / length};
    const Vec2 across{-d.y, d.x};
    std::vector<double> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Vec2 c{from.x + d.x * (i + 0.5), from.y + d.y * (i + 0.5)};
        s[static_cast<std::size_t>(i)] = (Grey(c.x - across.x, c.y - across.y) + Grey(c.x, c.y) +
                                          Grey(c.x + across.x, c.y + across.y)) / 3;
    }
    // Mean and spread of the samples from i to j (exclusive), from running sums.
    std::vector<double> sums(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> squares(static_cast<std::size_t>(n) + 1, 0.0);
    for (std::size_t k = 0; k < s.size(); ++k) {
        sums[k + 1] = sums[k] + s[k];
        squares[k + 1] = squares[k] + s[k] * s[k];
    }
    const auto mean = [&](int i, int j) {
        return (sums[static_cast<std::size_t>(j)] - sums[static_cast<std::size_t>(i)]) / (j - i);
    };
    const auto spread = [&](int i, int j, double m) {
        const double square =
            (squares[static_cast<std::size_t>(j)] - squares[static_cast<std::size_t>(i)]) / (j - i);
        return std::sqrt(std::max(square - m * m, 0.0));
    };
    // A step crossed at a slant spreads along the path: looked for over widths up to 20 units.
    constexpr int kSide = 10;
    constexpr int kShortSide = 3;
    std::optional<ShadeStep> best;
    for (const int skip : {2, 5, 10}) {
        // Near either end of the path (a shadow's corner on the code) a side of 3 samples will do.
        for (int i = kShortSide + skip; i + skip + kShortSide <= n; ++i) {
            const int b0 = std::max(0, i - skip - kSide);
            const int a1 = std::min(n, i + skip + kSide);
            const double before = mean(b0, i - skip);
            const double after = mean(i + skip, a1);
            const double lit = std::max(before, after);
            const double dark = std::min(before, after);
            // A shadow leaves at least a sixth of the light; darker than that is ink.
            if (dark > 0.77 * lit || dark < lit / 6 || lit - dark < 2 * kMinContrast)
                continue;
            const double step = lit - dark;
            if (spread(b0, i - skip, before) > 0.15 * step || spread(i + skip, a1, after) > 0.15 * step)
                continue;
            const double strength = std::log(lit / std::max(dark, 1.0));
            if (best && strength <= best->strength)
                continue;
            // Where the samples cross a quarter, a half and three quarters of the way.
            const auto crossing = [&](double level) {
                for (int k = i - skip - 1; k < i + skip + 1; ++k) {
                    const double a = s[static_cast<std::size_t>(k)];
                    const double b = s[static_cast<std::size_t>(k + 1)];
                    if ((a - level) * (b - level) <= 0 && a != b)
                        return k + 0.5 + (level - a) / (b - a);
                }
                return static_cast<double>(i);
            };
            const double half = crossing((before + after) / 2);
            ShadeStep found;
            found.at = {from.x + d.x * half, from.y + d.y * half};
            found.direction = d;
            found.ahead = after < before ? 1 : -1;
            found.share = dark / lit;
            found.width = std::abs(crossing(before + 0.75 * (after - before)) -
                                   crossing(before + 0.25 * (after - before)));
            found.strength = strength;
            best = found;
        }
    }
    return best;
}

// A shadow's sharp edge across the code, from the steps of the white along five white paths:
// above the bars, between the bars and the band, below the band, and beside the bars and the
// band on either side. A straight edge across the bars or the band crosses two of them; the steps
// must lie on one line, with the shadow on the same side of it and of about the same depth.
void Attempt::MeasureShade()
{
    const double last_bar = m_.BarStart(m_.bars - 1) + m_.wide;
    double band_from = m_.width;
    double band_to = 0;
    for (const Span& row : m_.bandRow) {
        band_from = std::min(band_from, row.from);
        band_to = std::max(band_to, row.to);
    }
    const double left = (m_.leftLine.to + std::min(m_.firstBar, band_from)) / 2;
    const double right = (std::max(last_bar, band_to) + m_.rightLine.from) / 2;
    const double x0 = m_.leftLine.to + 2;
    const double x1 = m_.rightLine.from - 2;
    const double y0 = m_.topLine.to + 2;
    const double y1 = m_.bottomLine.from - 2;
    const double top = (m_.topLine.to + m_.barRows.from) / 2;
    const double gap = (m_.barRows.to + m_.bandRows.from) / 2;
    const double bottom = (m_.bandRows.to + m_.bottomLine.from) / 2;
    std::vector<ShadeStep> steps;
    for (const auto& [from, to] : {std::pair{Vec2{x0, top}, Vec2{x1, top}},
                                   std::pair{Vec2{x0, gap}, Vec2{x1, gap}},
                                   std::pair{Vec2{x0, bottom}, Vec2{x1, bottom}},
                                   std::pair{Vec2{left, y0}, Vec2{left, y1}},
                                   std::pair{Vec2{right, y0}, Vec2{right, y1}}})
        if (const auto step = StepAlong(from, to))
            steps.push_back(*step);
    if (sample_.Outside() || steps.size() < 2)
        return;
    // The line through the pair of steps that the most steps lie on.
    std::size_t best_count = 0;
    Shade best;
    for (std::size_t a = 0; a < steps.size(); ++a)
        for (std::size_t b = a + 1; b < steps.size(); ++b) {
            const Vec2 p = steps[a].at;
            const Vec2 q = steps[b].at;
            const double len = std::hypot(q.x - p.x, q.y - p.y);
            if (len < 4)
                continue;
            Shade line;
            line.nx = -(q.y - p.y) / len;
            line.ny = (q.x - p.x) / len;
            line.c = line.nx * p.x + line.ny * p.y;
            // The shadow on the side the steps say, for every step that crosses the line clearly.
            double side = 0;
            std::size_t count = 0;
            double share_min = 1, share_max = 0, share_sum = 0, soft_sum = 0;
            bool agree = true;
            for (const ShadeStep& st : steps) {
                if (std::abs(line.nx * st.at.x + line.ny * st.at.y - line.c) > 4)
                    continue;
                const double cross = (line.nx * st.direction.x + line.ny * st.direction.y) * st.ahead;
                if (std::abs(cross) > 0.3) {
                    if (side * cross < 0)
                        agree = false;
                    side += cross;
                }
                share_min = std::min(share_min, st.share);
                share_max = std::max(share_max, st.share);
                share_sum += st.share;
                soft_sum += st.width * std::abs(line.nx * st.direction.x + line.ny * st.direction.y);
                ++count;
            }
            if (!agree || side == 0 || share_max - share_min > 0.2 || count <= best_count)
                continue;
            if (side < 0) {
                line.nx = -line.nx;
                line.ny = -line.ny;
                line.c = -line.c;
            }
            line.on = true;
            line.depth = 1 - share_sum / static_cast<double>(count);
            // A logistic edge goes from a quarter to three quarters over 2 ln 3 of its scale.
            line.soft = std::max(soft_sum / static_cast<double>(count) / 2.197, 0.25);
            best = line;
            best_count = count;
        }
    if (best_count >= 2)
        shade_ = best;
}

// White in three rows of the code, each measured in every cell along it: the strip between the
// frame's top line and the bars, the gap between the bars and the band, and the strip below the
// band (a shadow's edge across the code changes it along both directions); black from the middle
// of the band. With check_white, also whether the white beside the bars is as white as the
// drawing has it, and the gap without a dark patch.
bool Attempt::MeasureLight(bool check_white)
{
    const double margin = 3;
    const Span top{m_.topLine.to + margin, m_.barRows.from - margin};
    const Span gap{m_.barRows.to + margin, m_.bandRows.from - margin};
    const Span bottom{m_.bandRows.to + margin, m_.bottomLine.from - margin};
    const Span inside{m_.leftLine.to + margin, m_.rightLine.from - margin};
    double core_from = 0;
    double core_to = m_.width;
    for (const Span& row : m_.bandRow) {
        core_from = std::max(core_from, row.from + margin);
        core_to = std::min(core_to, row.to - margin);
    }
    const Span core_y{m_.bandCentreY - 4, m_.bandCentreY + 4};
    const double cell = m_.width / kCells;
    const std::array<Span, 3> rows{top, gap, bottom};
    for (std::size_t r = 0; r < 3; ++r)
        light_y_[r] = rows[r].Middle();
    std::array<double, kCells> band{};
    const auto measure_cells = [&] {
        for (std::size_t k = 0; k < kCells; ++k) {
            const double x0 = std::max(inside.from, static_cast<double>(k) * cell);
            const double x1 = std::min(inside.to, static_cast<double>(k + 1) * cell);
            for (std::size_t r = 0; r < 3; ++r)
                white_[r][k] = MeanGrey(x0, x1, rows[r].from, rows[r].to, 0, 0, true);
            const double b0 = Clamp(x0, core_from, core_to - cell / 2);
            const double b1 = Clamp(x1, core_from + cell / 2, core_to);
            band[k] = MeanGrey(b0, b1, core_y.from, core_y.to, 0, 0, true);
        }
    };
    // A shadow's edge is looked for once a map has been fitted to the band (most places that
    // hold no code are left before), only where the white changes by a tenth or more over the
    // code; the cells are measured again through it when one is found.
    shade_ = Shade{};
    measure_cells();
    double lightest = 0;
    double darkest = 255;
    for (const auto& row : white_)
        for (const double w : row) {
            lightest = std::max(lightest, w);
            darkest = std::min(darkest, w);
        }
    if (lightest > 1.1 * darkest && fitted_) {
        MeasureShade();
        if (shade_.on)
            measure_cells();
    }
    const Span quiet_y{m_.barRows.from + margin, m_.barRows.to - margin};
    const Span left{inside.from, m_.firstBar - margin};
    const Span right{m_.BarStart(m_.bars - 1) + m_.narrow + margin, inside.to};
    const double quiet_left = MeanGrey(left.from, left.to, quiet_y.from, quiet_y.to, 0, 0, true);
    const double quiet_right = MeanGrey(right.from, right.to, quiet_y.from, quiet_y.to, 0, 0, true);
    if (sample_.Outside())
        return false;
    // The paper is lighter than the band everywhere; a cell whose white is nearly black (a dark
    // patch over half of it) would make any darkness measured against it meaningless.
    for (const auto& row : white_)
        for (const double w : row)
            if (w < kMinContrast)
                return false;
    for (std::size_t k = 0; k < kCells; ++k) {
        const double x = (static_cast<double>(k) + 0.5) * cell;
        const double w = LitWhite(x, m_.bandCentreY);
        if ((w - band[k]) * shade_.At(x, m_.bandCentreY) < kMinContrast || w <= 0)
            return false;
        ratio_[k] = band[k] / w;
    }
    if (!check_white)
        return true;
    // White beside the bars, as white as the white above them or below them (a shadow's edge
    // between the two may leave it either); no dark patch in the gap: no cell darker than the
    // white on both sides of it (a shadow's edge darkens one side only).
    const auto white_enough = [&](double x, double lit_grey) {
        for (const std::size_t r : {std::size_t{0}, std::size_t{1}}) {
            const double d = DarknessAgainst(RowWhite(r, x), x, lit_grey);
            if (d < 0.15 && d > -0.3)
                return true;
        }
        return false;
    };
    const auto& gap_white = white_[1];
    for (std::size_t k = 0; k < kCells; ++k) {
        const double x = (static_cast<double>(k) + 0.5) * cell;
        const double before = k == 0 ? 2 * gap_white[1] - gap_white[2] : gap_white[k - 1];
        const double after = k == kCells - 1 ? 2 * gap_white[k - 1] - gap_white[k - 2] : gap_white[k + 1];
        const double contrast = LitWhite(x, m_.bandCentreY) * (1 - ratio_[k]);
        if (gap_white[k] < std::min(before, after) - 0.15 * contrast)
            return false;
    }
    return white_enough(left.Middle(), quiet_left) && white_enough(right.Middle(), quiet_right);
}

// A first look before measuring: ink where the bars are, against the white above and below
// them; the strip below the band much lighter than the band (even in a shadow). The band's
// middle is looked for up to `reach` units either way.
bool Attempt::QuickLook(double reach)
{
    double band = 255;
    for (const double off : {0.0, -reach, reach}) {
        band = std::min(band, MeanGrey(m_.bandRow.back().from + 15, m_.bandRow.front().to - 15,
                                       m_.bandCentreY + off - 4, m_.bandCentreY + off + 4));
        if (reach == 0)
            break;
    }
    const double top = MeanGrey(m_.firstBar, m_.BarStart(m_.bars - 1), m_.topLine.to + 3,
                                m_.barRows.from - 3);
    const double gap = MeanGrey(m_.firstBar, m_.BarStart(m_.bars - 1),
                                m_.barRows.to + 8, m_.bandRows.from - 8);
    // Across the bars, at close steps that no multiple of the pitch divides evenly.
    const double bars = MeanGrey(m_.firstBar, m_.BarStart(m_.bars - 1) + m_.narrow,
                                 m_.barRows.from + 10, m_.barRows.to - 10, 101, 3);
    const double bottom = MeanGrey(m_.firstBar, m_.BarStart(m_.bars - 1),
                                   m_.bandRows.to + 8, m_.bottomLine.from - 8);
    const double white = std::max(top, gap);  // the top strip may be off under perspective
    if (sample_.Outside() || gap - band < kMinContrast || white - band < kMinContrast)
        return false;
    const double ink = (white - bars) / (white - band);
    return ink > 0.15 && ink < 0.9 && bottom - band > 0.5 * (gap - band);
}

// Across the band at several places: its top and bottom edges (where it is half dark), how
// blurred they are and how much ink the band holds (its thickness plus the spread of ink).
// `strict` once the map is close; `first` before any map has been fitted to the band.
bool Attempt::MeasureBand(std::vector<LineObservation>* observations, bool strict, bool first)
{
    constexpr int kPlaces = 5;
    // Between the band's ends, away from its chevron-shaped ends.
    double from = 0;
    double to = m_.width;
    for (const Span& row : m_.bandRow) {
        from = std::max(from, row.from + 8);
        to = std::min(to, row.to - 8);
    }
    // Before the map is right (not strict), the band may lie further off, and the places
    // beyond its ends are left out.
    const double margin = strict ? 12 : 20;
    const Span rows{m_.bandRows.from - margin, m_.bandRows.to + margin};
    std::vector<std::array<Vec2, 2>> edges;  // the band's top and bottom edge at each place
    double blur_sum = 0;
    int blur_count = 0;
    double spread_sum = 0;
    for (int p = 0; p < kPlaces; ++p) {
        const double x = from + (to - from) * p / (kPlaces - 1);
        const double step = Clamp(1 / Scale(x, m_.bandCentreY), 0.1, 1.0);  // a sample a pixel
        const int n = static_cast<int>(rows.Length() / step);
        std::vector<double> d(static_cast<std::size_t>(n));
        double ink = 0;
        for (int k = 0; k < n; ++k) {
            const double y = rows.from + (k + 0.5) * step;
            const double grey = (Grey(x - 1, y) + Grey(x, y) + Grey(x + 1, y)) / 3;
            d[static_cast<std::size_t>(k)] = Darkness(x, y, grey);
            ink += d[static_cast<std::size_t>(k)] * step;
        }
        if (sample_.Outside())
            return false;
        // Darkest point near the middle, then outwards to each edge.
        const int mid = static_cast<int>((m_.bandCentreY - rows.from) / step);
        const int reach = static_cast<int>((strict ? 6 : 12) / step);
        int top = std::max(0, mid - reach);
        for (int k = top; k <= std::min(n - 1, mid + reach); ++k)
            if (d[static_cast<std::size_t>(k)] > d[static_cast<std::size_t>(top)])
                top = k;
        const int peak = top;
        // Crossing of level `level` walking from the peak in direction dir, as a code Y.
        const auto crossing = [&](int dir, double level) -> std::optional<double> {
            for (int k = peak; k + dir >= 0 && k + dir < n; k += dir) {
                const double a = d[static_cast<std::size_t>(k)];
                const double b = d[static_cast<std::size_t>(k + dir)];
                if (a >= level && b < level) {
                    const double t = (a - level) / (a - b);
                    return rows.from + (k + 0.5 + dir * t) * step;
                }
            }
            return std::nullopt;
        };
        const auto upper = crossing(-1, 0.5);
        const auto lower = crossing(1, 0.5);
        const auto upper25 = crossing(-1, 0.25);
        const auto upper75 = crossing(-1, 0.75);
        const auto lower25 = crossing(1, 0.25);
        const auto lower75 = crossing(1, 0.75);
        if (!upper || !lower || !upper25 || !upper75 || !lower25 || !lower75) {
            if (strict)
                return false;
            continue;
        }
        // Before the map is right, perspective may make the band look up to twice as thick or
        // thin.
        const double thickness = *lower - *upper;
        const double expected = m_.bandRows.Length();
        if (strict ? std::abs(thickness - expected) > 6
                   : thickness < expected / 2 || thickness > 2 * expected)
            return false;
        spread_sum += ink - m_.bandRows.Length();
        blur_sum += (*upper75 - *upper25) + (*lower25 - *lower75);
        blur_count += 2;
        edges.push_back({h_.Map(x, *upper), h_.Map(x, *lower)});
    }
    if (edges.size() < 3)
        return false;
    // A Gaussian blur of sigma s puts the quarter and three-quarter points of an edge 1.349 s apart.
    blur_ = blur_sum / blur_count / 1.349;
    spread_ = spread_sum / static_cast<double>(edges.size());
    // Once a map has been fitted to the band's edges, its thickness is measured across it.
    spread_known_ = !first;
    // Spread ink moves every edge outwards by half the spread.
    const double out = Spread() / 2;
    if (observations)
        for (const auto& edge : edges) {
            observations->push_back({edge[0], 1, m_.bandRows.from - out, 4});
            observations->push_back({edge[1], 1, m_.bandRows.to + out, 4});
        }
    return !strict || (blur_ > 0 && blur_ < 6 && spread_ > -2.5 && spread_ < 3);
}

// Where the band stops being half dark along the code's row y, walking from x0 (in the band)
// towards x1, about a sample a pixel.
std::optional<double> Attempt::EdgeAlong(double y, double x0, double x1)
{
    const int n = static_cast<int>(Clamp(std::abs(x1 - x0) * Scale((x0 + x1) / 2, y), 24, 400));
    double prev = DarknessAt(x0, y);
    if (prev < 0.5)
        return std::nullopt;
    for (int k = 1; k <= n; ++k) {
        const double x = x0 + (x1 - x0) * k / n;
        const double d = DarknessAt(x, y);
        if (d < 0.5)
            return x - (x1 - x0) / n * (0.5 - d) / (prev - d);
        prev = d;
    }
    return std::nullopt;
}

// The band's two ends, in a row of each half of the band, walking outwards from the band's
// middle (the map may still be far off along the code). Each end of a half is a straight slanted
// edge in steps of a pixel a row: the half-dark point along a row's middle lies on the line
// through where each row starts (or stops).
bool Attempt::MeasureBandEnds(std::vector<LineObservation>& observations)
{
    const double reach = 35;  // beyond the band's end, short of the frame
    const auto& rows = m_.bandRow;
    const std::size_t half = rows.size() / 2;
    for (const std::size_t k : {half / 2, half + half / 2}) {
        const double y = m_.bandRows.from + static_cast<double>(k) + 0.5;
        const double middle = rows[k].Middle();
        const std::optional<double> left = EdgeAlong(y, middle, rows[k].from - reach);
        const std::optional<double> right = EdgeAlong(y, middle, rows[k].to + reach);
        if (!left || !right)
            return false;
        // The edge's slope, X per Y, from the next row of the same half.
        const Span& next = rows[k + 1];
        const double left_slope = next.from - rows[k].from;
        const double right_slope = next.to - rows[k].to;
        // Spread ink moves the ends outwards by half the spread.
        const double out = Spread() / 2;
        observations.push_back({h_.Map(*left, y), 0, rows[k].from - out - left_slope * y, 4, left_slope});
        observations.push_back({h_.Map(*right, y), 0, rows[k].to + out - right_slope * y, 4, right_slope});
    }
    return !sample_.Outside();
}

// The top and bottom ends of the bars: where the ink of a whole bar slot falls to half that
// between them.
bool Attempt::MeasureBarEnds(std::vector<LineObservation>& observations, bool tops)
{
    constexpr std::array<int, 5> kSlots{1, 6, 12, 18, 23};
    // Code units measured either side of each end: more before the map is close.
    const double reach = tops ? 7 : 12;
    constexpr int kPlateau = 8;  // rows between the ends for the ink of the bars
    int measured = 0;
    for (int slot : kSlots) {
        const double x0 = m_.BarStart(slot) - 1.5;
        // The slot's darkness along row y: the mean grey of six points across the slot.
        const auto slot_darkness = [&](double y) {
            double sum = 0;
            for (int i = 0; i < 6; ++i)
                sum += Grey(x0 + (i + 0.5) * m_.pitch / 6, y);
            return Darkness(x0 + m_.pitch / 2, y, sum / 6);
        };
        double plateau = 0;
        const Span middle{m_.barRows.from + 8, m_.barRows.to - 8};
        for (int k = 0; k < kPlateau; ++k)
            plateau += slot_darkness(middle.from + (k + 0.5) * middle.Length() / kPlateau);
        plateau /= kPlateau;
        // Rows a pixel apart across an end, from `from` in direction dir; where the darkness
        // crosses half the plateau's, walking from the bars' side outwards.
        const double step = Clamp(1 / Scale(x0, m_.barRows.Middle()), 0.2, 1.0);
        const auto end_at = [&](double end, double dir) -> std::optional<double> {
            const int n = static_cast<int>(2 * reach / step);
            double inner_y = end - dir * reach;
            double inner = slot_darkness(inner_y);
            if (inner < plateau / 2)
                return std::nullopt;
            for (int k = 1; k < n; ++k) {
                const double y = inner_y + dir * step;
                const double d = slot_darkness(y);
                if (d < plateau / 2)
                    return inner_y + dir * step * (inner - plateau / 2) / (inner - d);
                inner_y = y;
                inner = d;
            }
            return std::nullopt;
        };
        // A slot whose ends cannot be seen yet (the map still far off there) is left out. The
        // bottom end first: next to the gap below the bars, it is seen before the top one. The
        // top end only once the map is close: until then the bars' middle may be off.
        if (plateau < 0.15)
            continue;
        const double xm = x0 + m_.pitch / 2;
        const double out = Spread() / 2;  // spread ink lengthens the bars
        const std::optional<double> bottom = end_at(m_.barRows.to, 1);
        if (!bottom)
            continue;
        observations.push_back({h_.Map(xm, *bottom), 1, m_.barRows.to + out, 2});
        ++measured;
        if (!tops)
            continue;
        if (const std::optional<double> top = end_at(m_.barRows.from, -1))
            observations.push_back({h_.Map(xm, *top), 1, m_.barRows.from - out, 2});
    }
    return !sample_.Outside() && measured >= 3;
}

// The bars' direction at a few places along the code, from the picture's gradients across them
// above their lower ends: each a code line X = c through two picture points. Under steep
// perspective the bars lean differently along the code (they meet far beyond it), which the band
// and the bars' ends leave open. A place without one clear direction is left out.
void Attempt::MeasureBarLean(std::vector<LineObservation>& observations)
{
    constexpr std::array<int, 5> kSlots{2, 7, 12, 17, 22};
    constexpr int kMostSamples = 40;  // a side
    constexpr double kLeastCoherence = 0.6;
    constexpr double kMostTurn = 30;  // degrees between the bars and the map's code lines X = c
    constexpr double kReach = 25;     // code units either way along the line observed
    const Span rows{m_.barRows.to - 22, m_.barRows.to - 4};
    for (const int slot : kSlots) {
        const double x0 = m_.BarStart(slot) - m_.pitch;
        const double x1 = m_.BarStart(slot) + m_.pitch;
        const double xc = (x0 + x1) / 2;
        const double s = Scale(xc, rows.Middle());
        const int nx = static_cast<int>(Clamp(std::round((x1 - x0) * s), 6, kMostSamples));
        const int ny = static_cast<int>(Clamp(std::round(rows.Length() * s), 6, kMostSamples));
        double sxx = 0, syy = 0, sxy = 0;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const Vec2 q = h_.Map(x0 + (i + 0.5) * (x1 - x0) / nx,
                                      rows.from + (j + 0.5) * rows.Length() / ny);
                const Vec2 l{q.x - 0.7, q.y}, r{q.x + 0.7, q.y}, u{q.x, q.y - 0.7}, d{q.x, q.y + 0.7};
                if (!sample_.Contains(l) || !sample_.Contains(r) || !sample_.Contains(u) ||
                    !sample_.Contains(d))
                    continue;
                const double gx = sample_.Peek(r) - sample_.Peek(l);
                const double gy = sample_.Peek(d) - sample_.Peek(u);
                sxx += gx * gx;
                syy += gy * gy;
                sxy += gx * gy;
            }
        if (sxx + syy <= 0 || std::hypot(sxx - syy, 2 * sxy) < kLeastCoherence * (sxx + syy))
            continue;
        // Across the strongest gradients.
        const double phi = 0.5 * std::atan2(2 * sxy, sxx - syy);
        Vec2 v{-std::sin(phi), std::cos(phi)};
        const Vec2 a = h_.Map(xc, rows.from);
        const Vec2 b = h_.Map(xc, rows.to);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double along = (v.x * (b.x - a.x) + v.y * (b.y - a.y)) / length;
        if (along < 0) {
            v = {-v.x, -v.y};
            along = -along;
        }
        if (along < std::cos(kMostTurn * kPi / 180))
            continue;
        const Vec2 c = h_.Map(xc, rows.Middle());
        const double reach = length / rows.Length() * kReach;
        LineObservation o{{c.x - v.x * reach, c.y - v.y * reach}, 0, xc, 4};
        o.same = Vec2{c.x + v.x * reach, c.y + v.y * reach};
        observations.push_back(o);
    }
}

double Attempt::Profile::Ink(double from, double to) const
{
    const auto at = [&](double x) {
        const double f = Clamp((x - x0) / step, 0, static_cast<double>(darkness.size()));
        const auto i = static_cast<std::size_t>(std::min(f, static_cast<double>(darkness.size()) - 1e-9));
        return cumulative[i] + (f - static_cast<double>(i)) * darkness[i] * step;
    };
    return at(to) - at(from);
}

// Darkness along a band across the bars, averaged over the band's height, from `reach` slots
// before the first bar to as many after the last. Reaching further than the final checks do (to
// find the bars while the map is still off), it reads whatever lies beyond the picture's edge as
// white.
Attempt::Profile Attempt::BarProfile(int band, int reach)
{
    const bool searching = reach > kSlotsBefore;
    const double inner_from = m_.barRows.from + 3;
    const double inner_to = m_.barRows.to - 3;
    const double height = (inner_to - inner_from) / kBands;
    const double y0 = inner_from + height * band;
    Profile p;
    p.y = y0 + height / 2;
    p.x0 = m_.BarStart(-reach) - 1.5;
    const double x1 = m_.BarStart(m_.bars - 1 + reach) + m_.pitch - 1.5;
    const double s = Scale(m_.barRows.Middle(), p.y);
    p.step = Clamp(1.0 / s, 0.25, 1.0);  // a sample a pixel, at least two a narrow bar
    const int ny = static_cast<int>(Clamp(std::round(height * s / 3), 3, 6));
    const int n = static_cast<int>((x1 - p.x0) / p.step);
    p.darkness.resize(static_cast<std::size_t>(n));
    p.cumulative.resize(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k < n; ++k) {
        const double x = p.x0 + (k + 0.5) * p.step;
        // White changes linearly across the band: the darkness of the mean grey is the mean
        // darkness.
        double sum = 0;
        for (int j = 0; j < ny; ++j) {
            const double y = y0 + (j + 0.5) * height / ny;
            sum += searching ? sample_.Peek(h_.Map(x, y)) : Grey(x, y);
        }
        const double d = Darkness(x, p.y, sum / ny);
        p.darkness[static_cast<std::size_t>(k)] = d;
        p.cumulative[static_cast<std::size_t>(k) + 1] = p.cumulative[static_cast<std::size_t>(k)] + d * p.step;
    }
    return p;
}

// The bars along one band's profile, followed outwards from the middle: each bar where the
// phase of the ink says it starts in a window of one pitch at the place the bars before it
// predict, the pitch itself followed as it changes along the code (under perspective), until a
// window holds no bar. The bars so followed must be exactly the code's bars, white on either side
// of them; then where each starts goes to the observations. False when they are not.
bool Attempt::PlaceBars(const Profile& p, std::vector<LineObservation>& observations)
{
    const double end = p.x0 + p.step * static_cast<double>(p.darkness.size());
    // The bar that starts near `start`: where it starts, from the phase of the ink at the period
    // `pitch` over three pitches around it (which evens out the unknown widths and the blur
    // between neighbours), and the ink in its own pitch, in code units (a bar's width; little
    // in the white beyond the bars).
    struct Seen {
        double start = 0;
        double ink = 0;
    };
    const auto look = [&](double start, double pitch, int bar) -> std::optional<Seen> {
        const double scale = pitch / m_.pitch;
        const double from = start - 1.5 * scale;
        if (from < p.x0 || from + pitch > end)
            return std::nullopt;
        const double w = 2 * kPi / pitch;
        std::complex<double> z;
        const int last = static_cast<int>(p.darkness.size());
        const int k0 = std::max(0, static_cast<int>(std::ceil((from - pitch - p.x0) / p.step - 0.5)));
        const int k1 = std::min(last, static_cast<int>(std::ceil((from + 2 * pitch - p.x0) / p.step - 0.5)));
        // Without the window's mean, which a window of not quite whole periods would let in.
        double mean = 0;
        for (int k = k0; k < k1; ++k)
            mean += p.darkness[static_cast<std::size_t>(k)];
        mean /= std::max(1, k1 - k0);
        // The phasor turned from sample to sample rather than computed at each.
        std::complex<double> turn = std::polar(1.0, -w * (p.x0 + (k0 + 0.5) * p.step - start));
        const std::complex<double> by = std::polar(1.0, -w * p.step);
        for (int k = k0; k < k1; ++k, turn *= by)
            z += (p.darkness[static_cast<std::size_t>(k)] - mean) * turn;
        // Where the ink's centre lies in a bar: half its width, once the bars' classes are known
        // (the mean of the three), else half the mean width.
        double centroid = (m_.narrow + m_.wide) / 4;
        if (classes_known_) {
            double sum = 0;
            int n = 0;
            for (int b = std::max(0, bar - 1); b <= std::min(m_.bars - 1, bar + 1); ++b, ++n)
                sum += (wide_[static_cast<std::size_t>(b)] ? m_.wide : m_.narrow) / 2;
            if (n > 0)
                centroid = sum / n;
        }
        double offset = -std::arg(z) / w - centroid * scale;
        offset -= pitch * std::round(offset / pitch);
        return Seen{start + offset, p.Ink(from, from + pitch) / scale};
    };
    // The pitch about the middle bar: the period, from 0.6 to 1.7 times the drawing's pitch, at
    // which the ink over five pitches around it is strongest, once the weakening of each period
    // by the blur measured on the band is undone (up to four times, not to raise noise). Once
    // the map is close, the drawing's pitch.
    const int mid = m_.bars / 2;
    double pitch = m_.pitch;
    if (moved_ > 1.5) {
        const double centre = m_.BarStart(mid) + m_.wide / 2;
        double best = 0;
        for (double period = 0.6 * m_.pitch; period <= 1.7 * m_.pitch; period *= 1.03) {
            const double w = 2 * kPi / period;
            const auto k0 = static_cast<std::size_t>(std::max(0.0, (centre - 2.5 * period - p.x0) / p.step));
            const auto k1 = std::min(p.darkness.size(),
                                     static_cast<std::size_t>(std::max(0.0, (centre + 2.5 * period - p.x0) / p.step)));
            if (k1 <= k0)
                continue;
            std::complex<double> z;
            std::complex<double> turn = std::polar(1.0, -w * (p.x0 + static_cast<double>(k0) * p.step));
            const std::complex<double> by = std::polar(1.0, -w * p.step);
            for (std::size_t k = k0; k < k1; ++k, turn *= by)
                z += p.darkness[k] * turn;
            const double gain = std::min(4.0, std::exp(0.5 * w * w * blur_ * blur_));
            const double strength = gain * std::abs(z) / static_cast<double>(k1 - k0);
            if (strength > best) {
                best = strength;
                pitch = period;
            }
        }
    }
    const auto first = look(m_.BarStart(mid), pitch, mid);
    if (!first)
        return false;
    // Bars found so far, by their place from the middle one. The next bar at either end is
    // looked for where a line through the starts of the last few bars at that end puts it (the
    // pitch changes slowly along the code under perspective).
    constexpr int kMost = kBarCount + kSearchSlots;
    std::array<double, 2 * kMost + 1> starts{};
    const auto at = [](int t) { return static_cast<std::size_t>(t + kMost); };
    starts[at(0)] = first->start;
    // The line through the starts from t0 to t1 (t0 <= t1), as the start and pitch at t1 + dir.
    const auto predict = [&](int t0, int t1, int dir) -> std::pair<double, double> {
        const int n = t1 - t0 + 1;
        if (n < 3) {
            const double start = starts[at(dir < 0 ? t0 : t1)];
            return {start + dir * pitch, pitch};
        }
        double st = 0, sx = 0, stt = 0, stx = 0;
        for (int t = t0; t <= t1; ++t) {
            st += t;
            sx += starts[at(t)];
            stt += double(t) * t;
            stx += t * starts[at(t)];
        }
        const double slope = (n * stx - st * sx) / (n * stt - st * st);
        const double next = dir < 0 ? t0 - 1 : t1 + 1;
        return {(sx - slope * st) / n + slope * next, slope};
    };
    constexpr int kLine = 8;  // bars in the line
    const double quiet = m_.narrow / 2;
    int lo = 0;
    int hi = 0;
    bool lo_done = false;
    bool hi_done = false;
    while (!lo_done || !hi_done) {
        for (const int dir : {-1, 1}) {
            bool& done = dir < 0 ? lo_done : hi_done;
            if (done)
                continue;
            const int t = (dir < 0 ? lo : hi) + dir;
            const auto [guess, local] = dir < 0 ? predict(lo, std::min(hi, lo + kLine - 1), -1)
                                                : predict(std::max(lo, hi - kLine + 1), hi, 1);
            if (!(local > 0.4 * m_.pitch && local < 2.2 * m_.pitch))
                return false;
            const auto seen = look(guess, local, mid + t);
            if (!seen)
                return false;  // the profile ends before the white beyond the bars
            if (seen->ink < quiet) {
                done = true;
                continue;
            }
            starts[at(t)] = seen->start;
            (dir < 0 ? lo : hi) = t;
        }
        if (hi - lo + 1 > m_.bars)
            return false;
    }
    if (hi - lo + 1 != m_.bars)
        return false;
    for (int t = lo; t <= hi; ++t)
        observations.push_back({h_.Map(starts[at(t)], p.y), 0, m_.BarStart(t - lo), 1});
    return true;
}

// One refinement of the map: the band's edges, the ends of the bars and the place of each bar
// in each band's profile give lines of the code through picture points; the map is fitted to
// them.
bool Attempt::Refine(const std::array<Profile, kBands>& profiles,
                     std::vector<LineObservation>& observations, int first_band)
{
    // While the map is still far off along the code, the bars' ends may not all be seen; the bars
    // followed below put it right for the next pass.
    if ((!MeasureBarEnds(observations, true) && moved_ < 3) || !MeasureBandEnds(observations))
        return false;
    // Far from the band the map may still be too far off to follow the bars: right after the
    // first fit only in the band of the bars nearest the chevron band, then in every band where
    // they can be followed.
    int placed = 0;
    for (int band = first_band; band < kBands; ++band)
        placed += PlaceBars(profiles[static_cast<std::size_t>(band)], observations) ? 1 : 0;
    if (placed == 0)
        return false;
    return Fit(observations, false);
}

// The map that best explains the observations, fitted again without those far from it (a bar end
// seen on something else); `coarse` for the first fit from the band and the bars' lower ends,
// which leave the map's perspective along the code open: there it leans lightly on the map
// before it, and the next pass follows the bars themselves.
bool Attempt::Fit(const std::vector<LineObservation>& observations, bool coarse)
{
    const Vec2 c = h_.Map(m_.width / 2, m_.height / 2);
    const double fit_scale = 100 * Scale(m_.width / 2, m_.height / 2);
    // The prior keeps the map's perspective along the code where nothing else decides it; the
    // bars' lean decides it, and then the prior only keeps the fit determined.
    const bool leaning = std::any_of(observations.begin(), observations.end(),
                                     [](const LineObservation& o) { return o.same.has_value(); });
    const double prior_weight = leaning ? 0.01 : 0.1;
    std::vector<LineObservation> prior;
    if (coarse)
        for (const double x : {0.0, m_.width})
            for (const double y : {0.0, m_.height})
                for (const int axis : {0, 1})
                    prior.push_back({h_.Map(x, y), axis, axis == 0 ? x : y, prior_weight});
    // Fitted to the observations near the last fit, until those stay the same. The code line of
    // a direction observed is taken where the last map puts it (it weighs the perspective along
    // the line, which is steep where the code is seen at a slant), and the fit made again while
    // that moves by over a unit.
    const double limit = coarse ? 3 : 1.5;
    std::vector<LineObservation> all_observed = observations;
    std::optional<Homography> last = h_.Inverse();
    if (!last)
        return false;
    std::vector<bool> use(observations.size(), true);
    std::optional<Homography> fitted;
    const int rounds = leaning ? 4 : 3;
    for (int round = 0; round < rounds; ++round) {
        bool lines_moved = false;
        for (LineObservation& o : all_observed)
            if (o.same) {
                const Vec2 a = last->Map(o.picture.x, o.picture.y);
                const Vec2 b = last->Map(o.same->x, o.same->y);
                const double line = o.axis == 0 ? (a.x + b.x) / 2 : (a.y + b.y) / 2;
                lines_moved = lines_moved || std::abs(line - o.value) > 1;
                o.value = line;
            }
        std::vector<LineObservation> all = prior;
        for (std::size_t i = 0; i < all_observed.size(); ++i)
            if (use[i])
                all.push_back(all_observed[i]);
        fitted = FitHomography(all, c, fit_scale);
        if (!fitted)
            return false;
        last = fitted->Inverse();
        if (!last)
            return false;
        std::vector<bool> near(observations.size());
        std::size_t agree = 0;
        for (std::size_t i = 0; i < all_observed.size(); ++i) {
            const LineObservation& o = all_observed[i];
            const Vec2 same = o.same ? last->Map(o.same->x, o.same->y) : Vec2{};
            near[i] = std::abs(o.Miss(last->Map(o.picture.x, o.picture.y), same)) < limit;
            agree += near[i] ? 1 : 0;
        }
        // Most observations must agree with one map.
        if (4 * agree < 3 * observations.size())
            return false;
        if (near == use && !lines_moved)
            break;
        use = std::move(near);
    }
    // The code must stay on the near side of the horizon, the right way round.
    const Homography& f = *fitted;
    for (double x : {0.0, m_.width})
        for (double y : {0.0, m_.height})
            if (f.W(x, y) * f.W(m_.width / 2, m_.height / 2) <= 0)
                return false;
    // How far the new map moves the code's corners, in code units.
    moved_ = 0;
    for (double x : {0.0, m_.width})
        for (double y : {0.0, m_.height}) {
            const Vec2 a = h_.Map(x, y);
            const Vec2 b = f.Map(x, y);
            moved_ = std::max(moved_, std::hypot(a.x - b.x, a.y - b.y) / Scale(x, y));
        }
    unlit_ += moved_;
    h_ = f;
    fitted_ = true;
    return true;
}

// The ink of every bar slot in every band: bars where the drawing has them, clearly narrow or
// clearly wide, the same in every band, and white slots before the first and after the last.
// `final_pass` also asks the checks that decide whether the code is read.
bool Attempt::Classify(const std::array<Profile, kBands>& profiles, bool final_pass)
{
    const double threshold = (m_.narrow + m_.wide) / 2 + spread_;
    const double half = (m_.wide - m_.narrow) / 2;
    std::array<int, kBarCount> votes{};
    // Place of the bars: the slots whose ink makes 25 bars with white on either side.
    std::array<std::array<double, kBarCount + kSlotsBefore + kSlotsAfter>, kBands> ink{};
    for (int band = 0; band < kBands; ++band) {
        const Profile& p = profiles[static_cast<std::size_t>(band)];
        for (int j = -kSlotsBefore; j < m_.bars + kSlotsAfter; ++j) {
            const double start = m_.BarStart(j) - 1.5;
            ink[static_cast<std::size_t>(band)][static_cast<std::size_t>(j + kSlotsBefore)] =
                p.Ink(start, start + m_.pitch);
        }
    }
    if (sample_.Outside())
        return false;
    const double quiet = m_.narrow / 2;
    const double least_bar = m_.narrow + spread_ - half;
    int shift = 0;
    int fits = 0;
    for (int k = -kSlotsBefore + 1; k < kSlotsAfter; ++k) {
        bool ok = true;
        for (int band = 0; band < kBands && ok; ++band) {
            const auto& row = ink[static_cast<std::size_t>(band)];
            ok = row[static_cast<std::size_t>(kSlotsBefore + k - 1)] < quiet &&
                 row[static_cast<std::size_t>(kSlotsBefore + k + m_.bars)] < quiet;
            for (int i = 0; i < m_.bars && ok; ++i)
                ok = row[static_cast<std::size_t>(kSlotsBefore + k + i)] > least_bar;
        }
        if (ok) {
            shift = k;
            ++fits;
        }
    }
    if (fits != 1)
        return false;
    if (shift != 0) {
        if (final_pass)
            return false;
        // Move the map by whole slots so that the bars stand where it puts them.
        const auto& a = h_.Matrix();
        const double dx = shift * m_.pitch;
        h_ = Homography({a[0], a[1], a[2] + a[0] * dx, a[3], a[4], a[5] + a[3] * dx, a[6], a[7],
                         a[8] + a[6] * dx});
        classes_known_ = false;
        shifted_ = true;
        unlit_ = 1e9;
        return true;
    }
    margin_ = 1;
    for (int band = 0; band < kBands; ++band) {
        for (int i = 0; i < m_.bars; ++i) {
            const double t =
                (ink[static_cast<std::size_t>(band)][static_cast<std::size_t>(kSlotsBefore + i)] -
                 threshold) / half;
            votes[static_cast<std::size_t>(i)] += t > 0 ? 1 : -1;
            margin_ = std::min(margin_, std::abs(t));
            if (final_pass && std::abs(t) > 2.2)
                return false;
        }
    }
    for (int i = 0; i < m_.bars; ++i)
        wide_[static_cast<std::size_t>(i)] = votes[static_cast<std::size_t>(i)] > 0;
    classes_known_ = true;
    if (!final_pass)
        return true;
    for (int i = 0; i < m_.bars; ++i)
        if (std::abs(votes[static_cast<std::size_t>(i)]) != kBands)
            return false;
    if (wide_[static_cast<std::size_t>(m_.bars - 1)] || margin_ < kMinMargin)
        return false;
    return CheckResiduals(profiles);
}

// The darkness of each band explained by the bars read: each bar an ink strip of its width plus
// the ink spread, blurred by the blur measured on the band.
bool Attempt::CheckResiduals(const std::array<Profile, kBands>& profiles) const
{
    const double sigma = std::max(blur_, 0.3);
    double sum_sq = 0;
    int count = 0;
    for (const Profile& p : profiles) {
        std::array<double, kBarCount + 2> slot_error{};
        std::array<int, kBarCount + 2> slot_count{};
        for (std::size_t k = 0; k < p.darkness.size(); ++k) {
            const double x = p.x0 + (static_cast<double>(k) + 0.5) * p.step;
            const int slot = static_cast<int>(std::floor((x - m_.firstBar + 1.5) / m_.pitch));
            if (slot < -1 || slot > m_.bars)
                continue;
            double model = 0;
            for (int i = std::max(0, slot - 1); i <= std::min(m_.bars - 1, slot + 1); ++i) {
                const double from = m_.BarStart(i) - spread_ / 2;
                const double to = m_.BarStart(i) + (wide_[static_cast<std::size_t>(i)] ? m_.wide : m_.narrow) + spread_ / 2;
                model += Phi((x - from) / sigma) - Phi((x - to) / sigma);
            }
            const double e = p.darkness[k] - model;
            sum_sq += e * e;
            ++count;
            slot_error[static_cast<std::size_t>(slot + 1)] += std::abs(e);
            ++slot_count[static_cast<std::size_t>(slot + 1)];
        }
        for (std::size_t s = 0; s < slot_error.size(); ++s)
            if (slot_count[s] > 0 && slot_error[s] / slot_count[s] > 0.25)
                return false;
    }
    return count > 0 && std::sqrt(sum_sq / count) < 0.15;
}

// The band is a chevron pointing left: its middle rows reach further left at its left end and
// stop further left at its right end than its top and bottom rows.
bool Attempt::CheckChevron()
{
    const auto& rows = m_.bandRow;
    const double top_y = m_.bandRows.from + 4.5;
    const double bottom_y = m_.bandRows.to - 4.5;
    const double mid_y = m_.bandCentreY;
    const auto row_at = [&](double y) -> const Span& {
        return rows[static_cast<std::size_t>(Clamp(y - m_.bandRows.from, 0, double(rows.size() - 1)))];
    };
    // Where the band turns half dark along a row, from x0 towards x1.
    const auto edge = [&](double y, double x0, double x1) -> std::optional<double> {
        const int n = 60;
        double prev = DarknessAt(x0, y);
        for (int k = 1; k <= n; ++k) {
            const double x = x0 + (x1 - x0) * k / n;
            const double d = DarknessAt(x, y);
            if (prev < 0.5 && d >= 0.5)
                return x - (x1 - x0) / n * (d - 0.5) / (d - prev);
            prev = d;
        }
        return std::nullopt;
    };
    double reach = 0;
    for (double y : {top_y, bottom_y})
        reach = std::max(reach, row_at(y).from - row_at(mid_y).from);
    for (int end = 0; end < 2; ++end) {
        std::array<double, 3> at{};
        std::array<double, 3> ys{top_y, mid_y, bottom_y};
        for (std::size_t r = 0; r < 3; ++r) {
            const Span& row = row_at(ys[r]);
            const auto e = end == 0 ? edge(ys[r], row.from - 12, row.from + 12)
                                    : edge(ys[r], row.to + 12, row.to - 12);
            if (!e)
                return false;
            at[r] = *e;
        }
        if (at[0] - at[1] < reach / 2 || at[2] - at[1] < reach / 2)
            return false;
    }
    return !sample_.Outside();
}

// The frame's lines where the drawing has them: ink across each line about that of a line of
// one unit. The frame may run along the picture's edge (a picture exactly as drawn): beyond the
// edge nothing is measured, but the line itself must lie inside.
bool Attempt::CheckFrame()
{
    // Ink across a line, against the white just inside the frame; outside it anything may lie,
    // but where it is lighter still (a shadow's edge along the line) the ink is measured against
    // that light. Measured at eight places along the line, of which the two with the least ink
    // are left out (a shadow's edge may cross the line near a corner).
    const auto across = [&](bool vertical, double line, double inward, double along0, double along1) {
        constexpr int kAlong = 8;
        constexpr int kAcross = 24;
        constexpr int kEnd = 3;  // samples at either end that measure the white
        // From 4 units outside the line to 6 inside it (clear of the blur of line and bars).
        const double from = line + 0.5 - 4 * inward;
        const double to = line + 0.5 + 6.5 * inward;
        const double step = (to - from) / kAcross;  // signed
        std::array<double, kAlong> inks{};
        for (int a = 0; a < kAlong; ++a) {
            double& ink = inks[static_cast<std::size_t>(a)];
            const double t = along0 + (along1 - along0) * (a + 0.5) / kAlong;
            const auto point = [&](double s) { return vertical ? Vec2{s, t} : Vec2{t, s}; };
            const auto inside = [&](Vec2 c) { return sample_.Contains(h_.Map(c.x, c.y)); };
            double white = 0;
            for (int k = kAcross - kEnd; k < kAcross; ++k) {
                const Vec2 c = point(from + (k + 0.5) * step);
                white += LitGrey(c.x, c.y) / kEnd;
            }
            double outer = 0;
            int outer_count = 0;
            for (int k = 0; k < kEnd; ++k) {
                const Vec2 c = point(from + (k + 0.5) * step);
                if (inside(c)) {
                    outer += LitGrey(c.x, c.y);
                    ++outer_count;
                }
            }
            const double beyond = outer_count > 0 ? std::max(white, outer / outer_count) : white;
            const Vec2 mid = point(line + 0.5);
            const double black = LitWhite(mid.x, mid.y) * Ratio(mid.x);
            if (white - black < kMinContrast / 2)
                return -1.0;
            for (int k = 0; k < kAcross; ++k) {
                const double s = from + (k + 0.5) * step;
                const Vec2 c = point(s);
                if (!inside(c)) {
                    if (std::abs(s - line - 0.5) < 0.5)
                        return -1.0;
                    continue;
                }
                ink += (beyond - LitGrey(c.x, c.y)) / (beyond - black);
            }
        }
        // The mean of the six places with the most ink.
        std::sort(inks.begin(), inks.end());
        double sum = 0;
        for (std::size_t i = 2; i < kAlong; ++i)
            sum += inks[i];
        return sum / (kAlong - 2) * std::abs(step);
    };
    const double least = 0.4 + std::min(spread_, 0.0);
    const double inner = 6;
    if (across(false, m_.topLine.from, 1, inner, m_.width - inner) < least ||
        across(false, m_.bottomLine.from, -1, inner, m_.width - inner) < least)
        return false;
    for (const Span& side : m_.leftSides)
        if (across(true, m_.leftLine.from, 1, side.from + 2, side.to - 2) < least)
            return false;
    for (const Span& side : m_.rightSides)
        if (across(true, m_.rightLine.from, -1, side.from + 2, side.to - 2) < least)
            return false;
    return !sample_.Outside();
}

// Measures everything through the current map, classifies the bars, then either refines the map
// or (final pass) makes every check.
bool Attempt::Pass(int pass, bool final_pass)
{
    shifted_ = false;
    // The light again only once the map has moved by a unit since it was measured.
    if (final_pass || unlit_ >= 1) {
        if (!MeasureLight(final_pass))
            return false;
        unlit_ = 0;
    }
    std::vector<LineObservation> observations;
    // The band's measures are trusted once the map is close.
    if (!MeasureBand(final_pass ? nullptr : &observations, final_pass || (pass > 0 && moved_ < 3),
                     pass == 0))
        return false;
    if (pass == 0) {
        // First the rows of the code, from the band's edges and the bars' lower ends (which may
        // still lie too far from where the band puts them to be seen), then along those rows the
        // band's ends: a map that puts every bar close enough to its slot to tell one bar from
        // the next.
        MeasureBarEnds(observations, false);
        if (!Fit(observations, true))
            return false;
        if (!MeasureBandEnds(observations) || !Fit(observations, true))
            return false;
        // Then the bars' lean, which the band alone leaves open under steep perspective: twice,
        // the second time through the map the first lean gave (where the bars lean most, the
        // first map may be too far off to take them for bars). A lean that no map fits with the
        // rest leaves the map as it was. The next pass is as cautious as after the band alone.
        const double moved = moved_;
        for (int round = 0; round < 2; ++round) {
            std::vector<LineObservation> leaning = observations;
            MeasureBarLean(leaning);
            if (leaning.size() == observations.size() || !Fit(leaning, true))
                break;
            moved_ = std::max(moved_, moved);
        }
        return true;
    }
    // Right after the first fit, when it moved the map by more than a few units (a first guess
    // far off, perspective), only the bars nearest the band are followed; otherwise every band,
    // and each bar's class is known once the bars can be told apart (until then the bars are
    // placed by their pitch alone).
    const int first_band = pass == 1 && !final_pass && moved_ > 3 ? kBands - 1 : 0;
    std::array<Profile, kBands> profiles;
    for (int band = first_band; band < kBands; ++band)
        profiles[static_cast<std::size_t>(band)] = BarProfile(band, final_pass ? kSlotsBefore : kSearchSlots);
    if (sample_.Outside())
        return false;
    if (final_pass)
        return Classify(profiles, true) && CheckChevron() && CheckFrame();
    if (first_band == 0) {
        const bool classified = Classify(profiles, false);
        if (classified && shifted_)
            return true;
        classes_known_ = classified;
    }
    return Refine(profiles, observations, first_band);
}

std::optional<FoundCode> Attempt::Read(double reach)
{
    if (!QuickLook(reach))
        return std::nullopt;
    constexpr int kPasses = 4;
    constexpr int kMostShifts = 2;
    int shifts = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (!Pass(pass, false))
            return std::nullopt;
        if (shifted_) {
            if (++shifts > kMostShifts)
                return std::nullopt;
            --pass;
        } else if (classes_known_ && moved_ < 1) {
            break;  // settled: the last fit moved no corner by a unit
        }
    }
    if (!Pass(kPasses, true))
        return std::nullopt;

    FoundCode code;
    code.wide = wide_;
    for (std::size_t g = 0; g < 3; ++g) {
        int value = 0;
        for (std::size_t b = 0; b < kGroupSize; ++b)
            value = value * 2 + (wide_[g * kGroupSize + b] ? 1 : 0);
        code.numbers[g] = value;
    }
    const auto corner = [&](double x, double y) {
        const Vec2 p = h_.Map(x, y);
        return PictureCoords{p.x, p.y};
    };
    code.corners = {corner(0, 0), corner(m_.width, 0), corner(m_.width, m_.height),
                    corner(0, m_.height)};
    const Vec2 left = h_.Map(0, m_.height / 2);
    const Vec2 right = h_.Map(m_.width, m_.height / 2);
    // From 0 to under 360, an upright code at 0 rather than 359.99999...
    double angle = std::atan2(-(right.y - left.y), right.x - left.x) * 180 / kPi;
    if (angle < 0)
        angle += 360;
    code.angle = angle >= 360 - 1e-6 ? 0 : angle;
    const double mid = m_.barRows.Middle();
    const double cx = (m_.firstBar + m_.BarStart(m_.bars - 1) + m_.narrow) / 2;
    const Vec2 a = h_.Map(cx - m_.narrow / 2, mid);
    const Vec2 b = h_.Map(cx + m_.narrow / 2, mid);
    code.narrowBar = std::hypot(b.x - a.x, b.y - a.y);
    code.margin = margin_;
    return code;
}

}  // namespace

std::optional<FoundCode> ReadCandidate(const GreyView& picture, const BandCandidate& candidate)
{
    const CodeModel& m = Model();
    const double scale = candidate.length / m.bandLength;
    for (double sign : {1.0, -1.0}) {
        const Vec2 axis{candidate.axis.x * scale * sign, candidate.axis.y * scale * sign};
        Attempt attempt(picture,
                        Homography::Similarity({m.bandCentreX, m.bandCentreY}, candidate.centre,
                                               axis));
        if (auto code = attempt.Read(0))
            return code;
    }
    return std::nullopt;
}

std::optional<FoundCode> ReadBarsSeen(const GreyView& picture, const BarsSeen& bars)
{
    const CodeModel& m = Model();
    const Vec2 middle{(m.firstBar + m.BarStart(m.bars - 1) + m.narrow) / 2, m.barRows.Middle()};
    // The x axis either way round, the y axis a quarter turn from it, as long as the bars say.
    const double length = std::hypot(bars.axis.x, bars.axis.y);
    const Vec2 across{-bars.axis.y / length * bars.across, bars.axis.x / length * bars.across};
    for (double sign : {1.0, -1.0}) {
        Attempt attempt(picture, Homography::Affine(middle, bars.centre,
                                                    {bars.axis.x * sign, bars.axis.y * sign},
                                                    {across.x * sign, across.y * sign}));
        // The bars are there already; under perspective the band may lie further off than from a
        // map placed by the band itself.
        if (auto code = attempt.Read(12))
            return code;
    }
    return std::nullopt;
}

}  // namespace velmora::reader
