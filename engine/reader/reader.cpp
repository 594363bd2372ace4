// SPDX-License-Identifier: MIT
#include "engine/reader/reader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/barcode/failure.h"
#include "engine/reader/candidates.h"
#include "engine/reader/codereader.h"
#include "engine/reader/firstlook.h"

namespace velmora {

PictureCoords FoundCode::Centre() const noexcept
{
    PictureCoords c;
    for (const PictureCoords& p : corners) {
        c.x += p.x / 4;
        c.y += p.y / 4;
    }
    return c;
}

namespace {

void CheckView(const GreyView& picture)
{
    if (picture.width < 0 || picture.height < 0 || picture.width > Bitmap::kMaxSide ||
        picture.height > Bitmap::kMaxSide ||
        std::int64_t{picture.width} * picture.height > kMaxReaderPixels ||
        picture.stride < picture.width ||
        (picture.pixels == nullptr && picture.width > 0 && picture.height > 0))
        throw std::invalid_argument(std::string(Text(Reason::kRasterSize)));
}

bool Inside(const PictureCoords& p, const std::array<PictureCoords, 4>& quad)
{
    // The quad is convex; p is inside when it lies on the same side of every edge.
    int sign = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const PictureCoords& a = quad[i];
        const PictureCoords& b = quad[(i + 1) % 4];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

double Height(const FoundCode& code)
{
    const auto& c = code.corners;
    return (std::hypot(c[3].x - c[0].x, c[3].y - c[0].y) +
            std::hypot(c[2].x - c[1].x, c[2].y - c[1].y)) / 2;
}

}  // namespace

std::vector<FoundCode> FindCodes(const GreyView& picture, std::size_t most)
{
    CheckView(picture);
    std::vector<FoundCode> found;
    std::vector<bool> doubtful;
    const auto inside_found = [&](PictureCoords p) {
        for (const FoundCode& code : found)
            if (Inside(p, code.corners))
                return true;
        return false;
    };
    // Two readings of one place that disagree leave the place unread.
    const auto add = [&](const FoundCode& code) {
        bool duplicate = false;
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (Inside(code.Centre(), found[i].corners) || Inside(found[i].Centre(), code.corners)) {
                duplicate = true;
                if (found[i].wide != code.wide)
                    doubtful[i] = true;
            }
        }
        if (!duplicate) {
            found.push_back(code);
            doubtful.push_back(false);
        }
    };
    // When a few codes will do, a first look along rows and columns of the picture, from the
    // middle outwards (a code upright, upside down or turned a quarter turn is read there at
    // little cost); then, as for every code, the search over the whole picture.
    constexpr int kLineGap = 24;  // the bars of the smallest code read are 25 pixels tall
    const std::vector<reader::ScanLine> lines =
        most == kEveryCode ? std::vector<reader::ScanLine>{}
                           : reader::ScanLines(picture.width, picture.height, kLineGap);
    for (const reader::ScanLine& line : lines) {
        if (found.size() >= most)
            break;
        for (const reader::BarsSeen& bars : reader::LookAlong(picture, line)) {
            if (found.size() >= most || inside_found({bars.centre.x, bars.centre.y}))
                continue;
            if (const std::optional<FoundCode> code = reader::ReadBarsSeen(picture, bars))
                add(*code);
        }
    }
    if (found.size() < most) {
        for (const reader::BandCandidate& candidate : reader::FindBandCandidates(picture)) {
            if (found.size() >= most)
                break;
            // A candidate inside a code already read is that code again, seen at another
            // reduction.
            if (inside_found({candidate.centre.x, candidate.centre.y}))
                continue;
            if (const std::optional<FoundCode> code = reader::ReadCandidate(picture, candidate))
                add(*code);
        }
    }
    std::vector<FoundCode> codes;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (!doubtful[i])
            codes.push_back(found[i]);
    // Reading order: lines of codes from top to bottom, each from left to right.
    std::sort(codes.begin(), codes.end(), [](const FoundCode& a, const FoundCode& b) {
        return a.Centre().y < b.Centre().y;
    });
    std::size_t line = 0;
    while (line < codes.size()) {
        std::size_t end = line + 1;
        const double limit = codes[line].Centre().y + Height(codes[line]) / 2;
        while (end < codes.size() && codes[end].Centre().y < limit)
            ++end;
        std::sort(codes.begin() + static_cast<long>(line), codes.begin() + static_cast<long>(end),
                  [](const FoundCode& a, const FoundCode& b) { return a.Centre().x < b.Centre().x; });
        line = end;
    }
    return codes;
}

}  // namespace velmora
