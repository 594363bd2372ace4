// SPDX-License-Identifier: MIT
#include "engine/reader/firstlook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "engine/reader/codemodel.h"

namespace velmora::reader {
namespace {

constexpr int kWindow = 16;         // samples either side for the local mean grey
constexpr double kMinDarker = 8;    // grey levels under the local mean for a dark sample
constexpr double kQuiet = 0.9;      // pitches of white before the first bar and after the last
                                    // (more beside the code, as much above the bars)
constexpr double kMostTurn = 25;    // degrees between a line and the bars' pitch direction
constexpr int kFewestBars = 12;     // bars crossed by a line for a first look at a code

// The grey of the pixel that holds point (x, y), or -1 outside the picture.
int PixelAt(const GreyView& picture, double x, double y)
{
    if (!(x >= 0 && y >= 0 && x < picture.width && y < picture.height))
        return -1;
    return picture.Row(static_cast<int>(y))[static_cast<int>(x)];
}

struct Run {
    int from = 0;  // first dark sample
    int to = 0;    // just after the last
};

// The spread of grey along a segment through q in the unit direction u, `half` pixels either
// side: the difference between its lightest and darkest pixels.
double Stripes(const GreyView& picture, Vec2 q, Vec2 u, double half)
{
    int lo = 255;
    int hi = 0;
    const int n = static_cast<int>(half);
    for (int k = -n; k <= n; ++k) {
        const int g = PixelAt(picture, q.x + k * u.x, q.y + k * u.y);
        if (g < 0)
            return -1;
        lo = std::min(lo, g);
        hi = std::max(hi, g);
    }
    return hi - lo;
}

// The least squares parabola through (i, s[i]), i = 0..n-1, and its largest miss.
double LargestMiss(const double* s, int n)
{
    // Normal equations in t = i - (n - 1) / 2, where the odd sums vanish.
    const double c = (n - 1) / 2.0;
    double s0 = 0, s2 = 0, s4 = 0, y0 = 0, y1 = 0, y2 = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i - c;
        s0 += 1;
        s2 += t * t;
        s4 += t * t * t * t;
        y0 += s[i];
        y1 += t * s[i];
        y2 += t * t * s[i];
    }
    const double b = y1 / s2;
    const double det = s0 * s4 - s2 * s2;
    const double a = (y0 * s4 - y2 * s2) / det;
    const double q = (s0 * y2 - s2 * y0) / det;
    double worst = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i - c;
        worst = std::max(worst, std::abs(s[i] - (a + b * t + q * t * t)));
    }
    return worst;
}

}  // namespace

std::vector<ScanLine> ScanLines(int width, int height, int gap)
{
    std::vector<ScanLine> lines;
    if (width <= 0 || height <= 0 || gap <= 0)
        return lines;
    // The part inside the picture of the line through `through` in direction d.
    const auto add = [&](Vec2 through, Vec2 d) {
        double t0 = -1e18;
        double t1 = 1e18;
        const std::array<double, 2> p{through.x, through.y};
        const std::array<double, 2> v{d.x, d.y};
        const std::array<double, 2> size{double(width), double(height)};
        for (std::size_t a = 0; a < 2; ++a) {
            if (std::abs(v[a]) < 1e-12)
                continue;
            double e0 = (0 - p[a]) / v[a];
            double e1 = (size[a] - 1e-6 - p[a]) / v[a];
            if (e0 > e1)
                std::swap(e0, e1);
            t0 = std::max(t0, e0);
            t1 = std::min(t1, e1);
        }
        if (t1 - t0 >= 16)
            lines.push_back({{through.x + t0 * d.x, through.y + t0 * d.y}, d, t1 - t0});
    };
    for (int k = 0;; ++k) {
        // The k-th row and column from the middle, above and below it in turn.
        const int offset = (k + 1) / 2 * gap * (k % 2 == 0 ? 1 : -1);
        const double y = height / 2 + offset + 0.5;
        const double x = width / 2 + offset + 0.5;
        const bool row_in = y >= 0 && y < height;
        const bool column_in = x >= 0 && x < width;
        if (!row_in && !column_in)
            break;
        if (row_in)
            add({width / 2.0, y}, {1, 0});
        if (column_in)
            add({x, height / 2.0}, {0, 1});
    }
    return lines;
}

std::vector<BarsSeen> LookAlong(const GreyView& picture, const ScanLine& line)
{
    std::vector<BarsSeen> seen;
    const int n = static_cast<int>(line.length);
    if (n < 2 * kWindow + 25)
        return seen;
    // Grey along the line, a sample a pixel (straight from the rows for a row or a column),
    // smoothed a little against noise (four times the grey).
    const std::unique_ptr<int[]> buffer(new int[2 * static_cast<std::size_t>(n)]);
    int* raw = buffer.get();
    int* grey = raw + n;
    const std::unique_ptr<std::uint8_t[]> dark(new std::uint8_t[static_cast<std::size_t>(n)]);
    std::vector<Run> runs;
    if (line.direction.y == 0 || line.direction.x == 0) {
        const int x0 = static_cast<int>(line.from.x);
        const int y0 = static_cast<int>(line.from.y);
        const std::ptrdiff_t step = line.direction.y == 0 ? 1 : picture.stride;
        const std::uint8_t* p = picture.Row(y0) + x0;
        for (int k = 0; k < n; ++k, p += step)
            raw[k] = *p;
    } else {
        for (int k = 0; k < n; ++k)
            raw[k] = std::max(0, PixelAt(picture, line.from.x + k * line.direction.x,
                                         line.from.y + k * line.direction.y));
    }
    grey[0] = 4 * raw[0];
    grey[n - 1] = 4 * raw[n - 1];
    for (int k = 1; k + 1 < n; ++k)
        grey[k] = raw[k - 1] + 2 * raw[k] + raw[k + 1];
    // Dark samples: under the mean of the window around them by kMinDarker, the window's sum
    // carried along the line (whole away from the line's ends).
    constexpr int kMargin = static_cast<int>(4 * kMinDarker);
    int sum = 0;
    for (int k = 0; k < kWindow; ++k)
        sum += grey[k];
    const auto step = [&](int k) {
        if (k + kWindow < n)
            sum += grey[k + kWindow];
        if (k - kWindow - 1 >= 0)
            sum -= grey[k - kWindow - 1];
        const int count = std::min(n, k + kWindow + 1) - std::max(0, k - kWindow);
        dark[static_cast<std::size_t>(k)] = grey[k] * count < sum - kMargin * count;
    };
    constexpr int kSpan = 2 * kWindow + 1;
    int k = 0;
    for (; k <= kWindow; ++k)
        step(k);
    for (; k + kWindow < n; ++k) {
        sum += grey[k + kWindow] - grey[k - kWindow - 1];
        dark[static_cast<std::size_t>(k)] = grey[k] * kSpan < sum - kMargin * kSpan;
    }
    for (; k < n; ++k)
        step(k);
    for (k = 0; k < n;) {
        const std::uint8_t* d = dark.get();
        while (k < n && !d[k])
            ++k;
        if (k == n)
            break;
        const int from = k;
        while (k < n && d[k])
            ++k;
        runs.push_back({from, k});
    }
    const CodeModel& m = Model();
    std::vector<double> starts(static_cast<std::size_t>(m.bars));
    const int count = static_cast<int>(runs.size());
    for (int i = 0; i + 1 < count; ++i) {
        // Bars at an even (or evenly changing) pitch from run i on, each narrower than the
        // pitch, white for over a pitch before the first and after the last (the line's ends
        // count as white).
        const auto bar_like = [&](const Run& r, double pitch) {
            const int width = r.to - r.from;
            return width >= 0.12 * pitch && width <= 0.88 * pitch;
        };
        // Bars are followed by where they start, or (a line crossing them from the code's right
        // to its left) by where they stop: the other edge moves with each bar's width.
        const auto edge = [&](int index, bool by_end) {
            const Run& r = runs[static_cast<std::size_t>(index)];
            return by_end ? r.to : r.from;
        };
        const int before = i > 0 ? runs[static_cast<std::size_t>(i - 1)].to : 0;
        const auto follow = [&](bool by_end, double& pitch) {
            pitch = edge(i + 1, by_end) - edge(i, by_end);
            if (pitch < 3 || runs[static_cast<std::size_t>(i)].from - before < kQuiet * pitch ||
                !bar_like(runs[static_cast<std::size_t>(i)], pitch))
                return i;
            int j = i + 1;
            while (j < count && j - i < m.bars) {
                const double expected = edge(j - 1, by_end) + pitch;
                if (std::abs(edge(j, by_end) - expected) > 0.3 * pitch ||
                    !bar_like(runs[static_cast<std::size_t>(j)], pitch))
                    break;
                // The pitch from the last few bars.
                const int from = std::max(i, j - 4);
                pitch = double(edge(j, by_end) - edge(from, by_end)) / (j - from);
                ++j;
            }
            return j;
        };
        double pitch = 0;
        double end_pitch = 0;
        int j = follow(false, pitch);
        bool by_end = false;
        if (const int longer = follow(true, end_pitch); longer > j) {
            j = longer;
            pitch = end_pitch;
            by_end = true;
        }
        const int found = j - i;
        if (found < kFewestBars)
            continue;
        const Run& first = runs[static_cast<std::size_t>(i)];
        const Run& last = runs[static_cast<std::size_t>(j - 1)];
        const int after = j < count ? runs[static_cast<std::size_t>(j)].from : n;
        if (after - last.to < kQuiet * pitch)
            continue;
        if (found == m.bars) {
            for (int b = 0; b < found; ++b)
                starts[static_cast<std::size_t>(b)] = edge(i + b, by_end);
            if (LargestMiss(starts.data(), found) > 0.25 * pitch)
                continue;
        }
        pitch = double(edge(j - 1, by_end) - edge(i, by_end)) / (found - 1);
        // The direction of the pitch: the strongest direction of the grey's changes across the
        // bars, from central differences at every sample between the first bar and the last.
        double sxx = 0, syy = 0, sxy = 0;
        for (int q = first.from; q < last.to; ++q) {
            const double x = line.from.x + q * line.direction.x;
            const double y = line.from.y + q * line.direction.y;
            const int l = PixelAt(picture, x - 1, y), r = PixelAt(picture, x + 1, y);
            const int up = PixelAt(picture, x, y - 1), dn = PixelAt(picture, x, y + 1);
            if (l < 0 || r < 0 || up < 0 || dn < 0)
                continue;
            const double gx = r - l;
            const double gy = dn - up;
            sxx += gx * gx;
            syy += gy * gy;
            sxy += gx * gy;
        }
        const double spread = std::hypot(sxx - syy, 2 * sxy);
        if (sxx + syy <= 0 || spread < 0.5 * (sxx + syy))
            continue;  // no clear direction: not bars
        const double phi = 0.5 * std::atan2(2 * sxy, sxx - syy);
        Vec2 u{std::cos(phi), std::sin(phi)};
        double along = u.x * line.direction.x + u.y * line.direction.y;
        if (along < 0) {
            u = {-u.x, -u.y};
            along = -along;
        }
        if (along < std::cos(kMostTurn * std::numbers::pi / 180))
            continue;
        const double scale = pitch * along / m.pitch;  // pixels per code unit
        // The bars' ends: from the middle of the bars on the line, along the bars both ways,
        // where the stripes across them fade to half.
        const auto on_line = [&](double t) {
            return Vec2{line.from.x + t * line.direction.x, line.from.y + t * line.direction.y};
        };
        const Vec2 at = on_line((first.from + last.to) / 2.0);
        const Vec2 down{-u.y, u.x};
        const double half = 1.5 * m.pitch * scale;
        const double stripes = Stripes(picture, at, u, half);
        if (stripes <= 0)
            continue;
        const double most = 1.5 * m.barRows.Length() * scale;
        std::array<double, 2> reach{};
        bool ends = true;
        for (std::size_t side = 0; side < 2 && ends; ++side) {
            const double sign = side == 0 ? 1 : -1;
            double t = 0;
            while (true) {
                t += 1;
                if (t > most) {
                    ends = false;
                    break;
                }
                const double s = Stripes(picture, {at.x + sign * t * down.x, at.y + sign * t * down.y}, u, half);
                if (s < stripes / 2)
                    break;
            }
            reach[side] = t - 0.5;
        }
        const double height = (reach[0] + reach[1]) / scale;
        if (!ends || height < 0.6 * m.barRows.Length() || height > 1.5 * m.barRows.Length())
            continue;
        // The middle line of the bars, through `middle` along u.
        const double shift = (reach[0] - reach[1]) / 2;
        const Vec2 middle{at.x + shift * down.x, at.y + shift * down.y};
        const Vec2 x_axis{u.x * scale, u.y * scale};
        const double across = (reach[0] + reach[1]) / m.barRows.Length();
        if (found == m.bars) {
            seen.push_back({middle, x_axis, across});
        } else {
            // Some of the bars only, the line leaving them through their ends: the bars' middle
            // is half the bars' span from the first bar seen or from the last, whichever of the
            // first or last bar of the code it is.
            const double half_span = (m.BarStart(m.bars - 1) + m.narrow - m.firstBar) / 2 * scale;
            for (const Vec2 end : {on_line(first.from), on_line(last.to)}) {
                const double along_u = (end.x - middle.x) * u.x + (end.y - middle.y) * u.y;
                const double to_middle = along_u > 0 ? along_u - half_span : along_u + half_span;
                seen.push_back({{middle.x + to_middle * u.x, middle.y + to_middle * u.y}, x_axis, across});
            }
        }
        i = j - 1;
    }
    return seen;
}

}  // namespace velmora::reader
