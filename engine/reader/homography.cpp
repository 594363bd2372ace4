// SPDX-License-Identifier: MIT
#include "engine/reader/homography.h"

#include <cmath>
#include <utility>

namespace velmora::reader {

Homography Homography::Similarity(Vec2 code_centre, Vec2 centre, Vec2 axis) noexcept
{
    // y axis (-ay, ax): on a screen whose y grows downwards, a quarter turn clockwise.
    return Affine(code_centre, centre, axis, {-axis.y, axis.x});
}

Homography Homography::Affine(Vec2 code_centre, Vec2 centre, Vec2 x_axis, Vec2 y_axis) noexcept
{
    return Homography({x_axis.x, y_axis.x, centre.x - x_axis.x * code_centre.x - y_axis.x * code_centre.y,  //
                       x_axis.y, y_axis.y, centre.y - x_axis.y * code_centre.x - y_axis.y * code_centre.y,  //
                       0, 0, 1});
}

std::optional<Homography> Homography::Inverse() const noexcept
{
    const auto& a = m_;
    const double c0 = a[4] * a[8] - a[5] * a[7];
    const double c1 = a[5] * a[6] - a[3] * a[8];
    const double c2 = a[3] * a[7] - a[4] * a[6];
    const double det = a[0] * c0 + a[1] * c1 + a[2] * c2;
    if (!std::isfinite(det) || std::abs(det) < 1e-300)
        return std::nullopt;
    const double k = 1 / det;
    return Homography({c0 * k, (a[2] * a[7] - a[1] * a[8]) * k, (a[1] * a[5] - a[2] * a[4]) * k,
                       c1 * k, (a[0] * a[8] - a[2] * a[6]) * k, (a[2] * a[3] - a[0] * a[5]) * k,
                       c2 * k, (a[1] * a[6] - a[0] * a[7]) * k, (a[0] * a[4] - a[1] * a[3]) * k});
}

namespace {

// Solves the n x n system a x = b in place by Gaussian elimination with partial pivoting; false
// when it is singular.
template <std::size_t N>
bool Solve(std::array<std::array<double, N>, N>& a, std::array<double, N>& b)
{
    for (std::size_t col = 0; col < N; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < N; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        if (std::abs(a[pivot][col]) < 1e-12)
            return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t r = col + 1; r < N; ++r) {
            const double f = a[r][col] / a[col][col];
            for (std::size_t c = col; c < N; ++c)
                a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    for (std::size_t col = N; col-- > 0;) {
        double sum = b[col];
        for (std::size_t c = col + 1; c < N; ++c)
            sum -= a[col][c] * b[c];
        b[col] = sum / a[col][col];
    }
    return true;
}

}  // namespace

std::optional<Homography> FitHomography(const std::vector<LineObservation>& observations,
                                        Vec2 centre, double scale)
{
    // The inverse map G (picture to code) in normalised coordinates, g8 fixed to 1:
    //   X = (g0 x + g1 y + g2) / (g6 x + g7 y + 1),  Y = (g3 x + g4 y + g5) / (g6 x + g7 y + 1)
    // with x, y the picture point relative to centre over scale and X, Y the code point over
    // kCodeScale. An observation X = c gives g0 x + g1 y + g2 - c g6 x - c g7 y = c; one of
    // X - s Y = c also takes s times the terms of Y away. Two points p and q on one line X = c
    // give the difference of their equations: g0 dx + g1 dy - c (g6 dx + g7 dy) = 0, with
    // (dx, dy) = p - q.
    constexpr double kCodeScale = 100;
    std::array<std::array<double, 8>, 8> normal{};
    std::array<double, 8> rhs{};
    for (const LineObservation& o : observations) {
        double x = (o.picture.x - centre.x) / scale;
        double y = (o.picture.y - centre.y) / scale;
        const double c = o.value / kCodeScale;
        std::array<double, 8> row{};
        const std::size_t base = o.axis == 0 ? 0 : 3;
        const std::size_t other = o.axis == 0 ? 3 : 0;
        double target = c;
        if (o.same) {
            x -= (o.same->x - centre.x) / scale;
            y -= (o.same->y - centre.y) / scale;
            target = 0;
        } else {
            row[base + 2] = 1;
            row[other] = -o.slope * x;
            row[other + 1] = -o.slope * y;
            row[other + 2] = -o.slope;
        }
        row[base] = x;
        row[base + 1] = y;
        row[6] = -c * x;
        row[7] = -c * y;
        for (std::size_t i = 0; i < 8; ++i) {
            for (std::size_t j = 0; j < 8; ++j)
                normal[i][j] += o.weight * row[i] * row[j];
            rhs[i] += o.weight * row[i] * target;
        }
    }
    if (!Solve(normal, rhs))
        return std::nullopt;
    // G in picture coordinates: code = K G N p, with N the picture normalisation and K the code
    // scale.
    const Homography g({rhs[0] * kCodeScale, rhs[1] * kCodeScale, rhs[2] * kCodeScale,  //
                        rhs[3] * kCodeScale, rhs[4] * kCodeScale, rhs[5] * kCodeScale,  //
                        rhs[6], rhs[7], 1});
    const Homography n({1 / scale, 0, -centre.x / scale, 0, 1 / scale, -centre.y / scale, 0, 0, 1});
    // Compose g after n.
    const auto& a = g.Matrix();
    const auto& b = n.Matrix();
    std::array<double, 9> gn{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                gn[static_cast<std::size_t>(3 * r + c)] +=
                    a[static_cast<std::size_t>(3 * r + k)] * b[static_cast<std::size_t>(3 * k + c)];
    std::optional<Homography> h = Homography(gn).Inverse();
    if (!h)
        return std::nullopt;
    for (double v : h->Matrix())
        if (!std::isfinite(v))
            return std::nullopt;
    return h;
}

}  // namespace velmora::reader
