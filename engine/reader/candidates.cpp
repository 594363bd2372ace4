// SPDX-License-Identifier: MIT
#include "engine/reader/candidates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <utility>

#include "engine/reader/codemodel.h"

namespace velmora::reader {
namespace {

// A reduced picture: each pixel the mean of a factor x factor block of the original.
struct Level {
    int width = 0;
    int height = 0;
    int factor = 1;
    std::vector<std::uint8_t> pixels;
    std::uint8_t At(int x, int y) const noexcept
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Each pixel the mean of a Factor x Factor block: column sums over Factor rows (at most 4 x 255,
// which 16 bits hold), then sums of Factor columns; plain loops the compiler turns into vector
// code.
template <int Factor>
Level ReduceBy(const GreyView& picture)
{
    Level level;
    level.factor = Factor;
    level.width = picture.width / Factor;
    level.height = picture.height / Factor;
    const auto width = static_cast<std::size_t>(level.width);
    level.pixels.resize(width * static_cast<std::size_t>(level.height));
    const std::size_t used = width * Factor;
    std::vector<std::uint16_t> columns(used);
    constexpr unsigned kArea = Factor * Factor;
    for (int y = 0; y < level.height; ++y) {
        const std::uint8_t* first = picture.Row(y * Factor);
        for (std::size_t x = 0; x < used; ++x)
            columns[x] = first[x];
        for (int k = 1; k < Factor; ++k) {
            const std::uint8_t* row = picture.Row(y * Factor + k);
            for (std::size_t x = 0; x < used; ++x)
                columns[x] = static_cast<std::uint16_t>(columns[x] + row[x]);
        }
        std::uint8_t* out = level.pixels.data() + static_cast<std::size_t>(y) * width;
        const std::uint16_t* c = columns.data();
        for (std::size_t x = 0; x < width; ++x, c += Factor) {
            unsigned sum = 0;
            for (int j = 0; j < Factor; ++j)
                sum += c[j];
            out[x] = static_cast<std::uint8_t>((sum + kArea / 2) / kArea);
        }
    }
    return level;
}

Level Reduce(const GreyView& picture, int factor)
{
    switch (factor) {
    case 4:
        return ReduceBy<4>(picture);
    case 2:
        return ReduceBy<2>(picture);
    default:
        return ReduceBy<1>(picture);
    }
}

Level Halve(const Level& in)
{
    const GreyView view{in.width, in.height, in.width, in.pixels.data()};
    Level out = Reduce(view, 2);
    out.factor = in.factor * 2;
    return out;
}

// A horizontal run of dark pixels and the union-find parent of its shape.
struct Run {
    int y = 0;
    int x0 = 0;
    int x1 = 0;  // exclusive
    int parent = 0;
};

int Root(std::vector<Run>& runs, int i)
{
    while (runs[static_cast<std::size_t>(i)].parent != i) {
        const int p = runs[static_cast<std::size_t>(i)].parent;
        runs[static_cast<std::size_t>(i)].parent = runs[static_cast<std::size_t>(p)].parent;
        i = p;
    }
    return i;
}

// Dark runs, two sets from one pass over the window sums: pixels darker than the mean of the
// (2R+1)^2 window around them by kMinDarkness, and (deep) those also darker than half that mean.
// The first finds bands of little contrast; the second keeps a band apart from a shadow that
// falls next to it, whose paper is darker than the lit paper around both but far lighter than
// ink.
struct DarkRunSets {
    std::vector<Run> plain;
    std::vector<Run> deep;
};

DarkRunSets DarkRuns(const Level& level)
{
    constexpr int kRadius = 15;
    constexpr std::uint32_t kMinDarkness = 6;
    const int w = level.width;
    const int h = level.height;
    // Running sums of kRadius-tall column windows, and of the rows across them.
    std::vector<std::uint32_t> column(static_cast<std::size_t>(w), 0);
    std::vector<std::uint32_t> prefix(static_cast<std::size_t>(w) + 1, 0);
    std::vector<std::uint8_t> dark(static_cast<std::size_t>(w));
    int rows_in = 0;
    for (int y = 0; y < std::min(kRadius, h); ++y, ++rows_in)
        for (int x = 0; x < w; ++x)
            column[static_cast<std::size_t>(x)] += level.At(x, y);
    DarkRunSets sets;
    // The runs of one row, from its marks: bit 0 dark, bit 1 deep.
    const auto add_runs = [&](int y, std::uint8_t bit, std::vector<Run>& runs) {
        for (int x = 0; x < w;) {
            while (x < w && !(dark[static_cast<std::size_t>(x)] & bit))
                ++x;
            if (x == w)
                break;
            const int start = x;
            while (x < w && (dark[static_cast<std::size_t>(x)] & bit))
                ++x;
            const int index = static_cast<int>(runs.size());
            runs.push_back({y, start, x, index});
        }
    };
    for (int y = 0; y < h; ++y) {
        if (y + kRadius < h) {
            for (int x = 0; x < w; ++x)
                column[static_cast<std::size_t>(x)] += level.At(x, y + kRadius);
            ++rows_in;
        }
        if (y - kRadius - 1 >= 0) {
            for (int x = 0; x < w; ++x)
                column[static_cast<std::size_t>(x)] -= level.At(x, y - kRadius - 1);
            --rows_in;
        }
        for (int x = 0; x < w; ++x)
            prefix[static_cast<std::size_t>(x) + 1] =
                prefix[static_cast<std::size_t>(x)] + column[static_cast<std::size_t>(x)];
        // The marks of each pixel: the window is whole away from the ends of the row, where the
        // comparison is a plain loop the compiler turns into vector code.
        const std::uint8_t* row = level.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        const auto mark = [](std::uint32_t grey, std::uint32_t count, std::uint32_t sum) {
            return static_cast<std::uint8_t>(((grey + kMinDarkness) * count < sum ? 1 : 0) |
                                             ((2 * grey + kMinDarkness) * count < sum ? 2 : 0));
        };
        const auto at = [&](int x) {
            const int x0 = std::max(0, x - kRadius);
            const int x1 = std::min(w, x + kRadius + 1);
            const std::uint32_t sum =
                prefix[static_cast<std::size_t>(x1)] - prefix[static_cast<std::size_t>(x0)];
            const std::uint32_t count = static_cast<std::uint32_t>(x1 - x0) * static_cast<std::uint32_t>(rows_in);
            return mark(row[x], count, sum);
        };
        const int inner_from = std::min(kRadius, w);
        const int inner_to = std::max(inner_from, w - kRadius - 1);
        for (int x = 0; x < inner_from; ++x)
            dark[static_cast<std::size_t>(x)] = at(x);
        const std::uint32_t count = (2 * kRadius + 1) * static_cast<std::uint32_t>(rows_in);
        const std::uint32_t* sums_to = prefix.data() + 2 * kRadius + 1;
        const std::uint32_t* sums_from = prefix.data();
        for (int x = inner_from; x < inner_to; ++x)
            dark[static_cast<std::size_t>(x)] =
                mark(row[x], count, sums_to[x - kRadius] - sums_from[x - kRadius]);
        for (int x = inner_to; x < w; ++x)
            dark[static_cast<std::size_t>(x)] = at(x);
        add_runs(y, 1, sets.plain);
        add_runs(y, 2, sets.deep);
    }
    return sets;
}

struct Moments {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
};

// Joins runs of consecutive rows that share a column into shapes; the moments of each shape, by
// root run.
std::vector<Moments> Shapes(std::vector<Run>& runs, std::vector<int>& roots)
{
    std::size_t prev_begin = 0;
    std::size_t prev_end = 0;
    std::size_t i = 0;
    while (i < runs.size()) {
        const int y = runs[i].y;
        std::size_t end = i;
        while (end < runs.size() && runs[end].y == y)
            ++end;
        if (prev_end > prev_begin && runs[prev_begin].y != y - 1)
            prev_begin = prev_end;
        std::size_t p = prev_begin;
        for (std::size_t k = i; k < end; ++k) {
            while (p < prev_end && runs[p].x1 <= runs[k].x0)
                ++p;
            for (std::size_t q = p; q < prev_end && runs[q].x0 < runs[k].x1; ++q) {
                const int a = Root(runs, static_cast<int>(k));
                const int b = Root(runs, static_cast<int>(q));
                if (a != b)
                    runs[static_cast<std::size_t>(std::max(a, b))].parent = std::min(a, b);
            }
        }
        prev_begin = i;
        prev_end = end;
        i = end;
    }
    std::vector<Moments> moments(runs.size());
    roots.clear();
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const int r = Root(runs, static_cast<int>(k));
        Moments& m = moments[static_cast<std::size_t>(r)];
        if (m.n == 0)
            roots.push_back(r);
        const double n = runs[k].x1 - runs[k].x0;
        const double mx = (runs[k].x0 + runs[k].x1) / 2.0;  // mean of the pixel centres
        const double cy = runs[k].y + 0.5;
        m.n += n;
        m.sx += n * mx;
        m.sy += n * cy;
        m.sxx += n * mx * mx + n * (n * n - 1) / 12;
        m.syy += n * cy * cy;
        m.sxy += n * mx * cy;
    }
    return moments;
}

struct Scored {
    BandCandidate candidate;
    double score = 0;
};

void AddCandidates(const Level& level, std::vector<Run>& runs, double min_thickness,
                   double max_thickness, std::vector<Scored>& out)
{
    std::vector<int> roots;
    const std::vector<Moments> shapes = Shapes(runs, roots);
    const CodeModel& model = Model();
    const double ideal_ratio = model.bandLength / model.bandRows.Length();
    for (int r : roots) {
        const Moments& m = shapes[static_cast<std::size_t>(r)];
        if (m.n < 20)
            continue;
        const double cx = m.sx / m.n;
        const double cy = m.sy / m.n;
        const double vxx = m.sxx / m.n - cx * cx + 1.0 / 12;
        const double vyy = m.syy / m.n - cy * cy + 1.0 / 12;
        const double vxy = m.sxy / m.n - cx * cy;
        const double mean = (vxx + vyy) / 2;
        const double spread = std::sqrt((vxx - vyy) * (vxx - vyy) / 4 + vxy * vxy);
        const double l1 = mean + spread;
        const double l2 = mean - spread;
        if (l2 <= 0)
            continue;
        const double length = std::sqrt(12 * l1);
        const double thickness = std::sqrt(12 * l2);
        if (thickness < min_thickness || thickness > max_thickness)
            continue;
        const double ratio = length / thickness;
        const double fill = m.n / (length * thickness);
        if (ratio < 0.55 * ideal_ratio || ratio > 1.6 * ideal_ratio || fill < 0.7 || fill > 1.3)
            continue;
        const double angle = 0.5 * std::atan2(2 * vxy, vxx - vyy);
        const double f = level.factor;
        BandCandidate c;
        c.centre = {cx * f, cy * f};
        c.axis = {std::cos(angle), std::sin(angle)};
        c.length = length * f;
        c.thickness = thickness * f;
        const double score = std::abs(std::log(ratio / ideal_ratio)) + std::abs(std::log(fill));
        out.push_back({c, score});
    }
}

}  // namespace

std::vector<BandCandidate> FindBandCandidates(const GreyView& picture)
{
    // The band of the smallest code read (a narrow bar of 1.5 pixels) is 10 pixels thick: 2.5
    // after a reduction by four. Smaller pictures are reduced less, for precision.
    const std::int64_t pixels = std::int64_t{picture.width} * picture.height;
    const int base = pixels >= 1'000'000 ? 4 : pixels >= 120'000 ? 2 : 1;
    std::vector<Scored> scored;
    if (picture.width / base >= 8 && picture.height / base >= 8) {
        Level level = Reduce(picture, base);
        // The band's thickness in pixels of a level: from 2 to 12 at the first; the next levels
        // take the thicker bands, each from where the one before stopped.
        double min_thickness = 1.8;
        const double max_thickness = 12;
        const double band_share = Model().bandRows.Length() / Model().width;
        while (true) {
            DarkRunSets runs = DarkRuns(level);
            AddCandidates(level, runs.plain, min_thickness, max_thickness, scored);
            AddCandidates(level, runs.deep, min_thickness, max_thickness, scored);
            // The largest code the picture can hold, and its band's thickness at the next level.
            const double largest_band =
                std::max(picture.width, picture.height) * band_share / (level.factor * 2.0);
            if (largest_band < max_thickness / 2 || level.width < 16 || level.height < 16)
                break;
            level = Halve(level);
            min_thickness = max_thickness / 2;
        }
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.score < b.score; });
    // The same shape found by both ways of telling dark pixels is read once. The candidates kept
    // are filed by their centre in squares as wide as the largest distance that makes two of them
    // the same, so that each is compared with those of its own and the eight squares around it.
    double cell = 1;
    for (const Scored& s : scored)
        cell = std::max(cell, 0.05 * s.candidate.thickness);
    const auto square = [cell](Vec2 p) {
        return std::pair{static_cast<std::int64_t>(std::floor(p.x / cell)),
                         static_cast<std::int64_t>(std::floor(p.y / cell))};
    };
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> filed;
    std::vector<BandCandidate> out;
    out.reserve(scored.size());
    for (const Scored& s : scored) {
        const BandCandidate& c = s.candidate;
        const auto same = [&](std::size_t i) {
            const BandCandidate& o = out[i];
            return std::hypot(c.centre.x - o.centre.x, c.centre.y - o.centre.y) <
                       0.05 * std::min(c.thickness, o.thickness) &&
                   std::abs(c.length - o.length) < 0.02 * o.length &&
                   std::abs(c.axis.x * o.axis.x + c.axis.y * o.axis.y) > 0.999;
        };
        const auto [x, y] = square(c.centre);
        bool seen = false;
        for (std::int64_t dy = -1; dy <= 1 && !seen; ++dy)
            for (std::int64_t dx = -1; dx <= 1 && !seen; ++dx) {
                const auto kept = filed.find({x + dx, y + dy});
                seen = kept != filed.end() &&
                       std::any_of(kept->second.begin(), kept->second.end(), same);
            }
        if (!seen) {
            filed[{x, y}].push_back(out.size());
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace velmora::reader
