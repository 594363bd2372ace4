// SPDX-License-Identifier: MIT
// Plane projective maps between code units and picture coordinates, and fitting one from
// observations of the form "this picture point lies on the code's line X = c (or Y = c)".
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace velmora::reader {

struct Vec2 {
    double x = 0;
    double y = 0;
};

class Homography {
public:
    // The identity.
    Homography() = default;
    explicit Homography(const std::array<double, 9>& m) noexcept : m_(m) {}

    // A similarity: code point (cx, cy) to picture point centre, code x axis along (ax, ay) whose
    // length is the scale; the code y axis is the x axis turned a quarter turn clockwise on screen.
    static Homography Similarity(Vec2 code_centre, Vec2 centre, Vec2 axis) noexcept;
    // An affine map: code point code_centre to picture point centre, the code's x and y axes
    // along x_axis and y_axis, whose lengths are the scales along them.
    static Homography Affine(Vec2 code_centre, Vec2 centre, Vec2 x_axis, Vec2 y_axis) noexcept;

    Vec2 Map(double x, double y) const noexcept
    {
        const double w = m_[6] * x + m_[7] * y + m_[8];
        return {(m_[0] * x + m_[1] * y + m_[2]) / w, (m_[3] * x + m_[4] * y + m_[5]) / w};
    }
    // The denominator of Map: positive over the region a fit saw, zero on the horizon.
    double W(double x, double y) const noexcept { return m_[6] * x + m_[7] * y + m_[8]; }

    std::optional<Homography> Inverse() const noexcept;
    const std::array<double, 9>& Matrix() const noexcept { return m_; }

private:
    std::array<double, 9> m_{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// "Picture point p lies on code line X - slope Y = value" (axis 0) or "Y - slope X = value"
// (axis 1); with a slope of 0, the line X = value or Y = value.
//
// With `same` set, a direction instead: "picture points p and same lie on one code line X = c
// (axis 0) or Y = c (axis 1)", whatever c; `value` is then c as far as it is known, which only
// weighs how perspective changes the scale along the line.
struct LineObservation {
    Vec2 picture;
    int axis = 0;
    double value = 0;
    double weight = 1;
    double slope = 0;
    std::optional<Vec2> same{};

    // How far the code point q (of p) lies from the line, along the axis; for a direction, how
    // far q lies from the code point of `same`, q_same.
    double Miss(Vec2 q, Vec2 q_same = {}) const noexcept
    {
        if (same)
            return axis == 0 ? q.x - q_same.x : q.y - q_same.y;
        return axis == 0 ? q.x - slope * q.y - value : q.y - slope * q.x - value;
    }
};

// The map from code units to the picture that best explains the observations (least squares on
// the linearised constraints, the picture points taken relative to `centre` in units of `scale`
// for conditioning). Nothing when they do not determine one.
std::optional<Homography> FitHomography(const std::vector<LineObservation>& observations,
                                        Vec2 centre, double scale);

}  // namespace velmora::reader
