// SPDX-License-Identifier: MIT
// Time to read a 1600 x 1200 photo-like picture (a label on a busy table, unevenly lit, slightly
// blurred, noisy, saved as JPEG) with the code at several places: the centre, the corners, the
// edges, turned and tilted. Next to it, zxing-cpp reading a Code 128 of the same narrow bar
// width placed the same way in the same picture.
//
// What each side does:
//   first code   this program's FindCodes(picture, 1): stops at the first code it reads (a
//                first look along rows and columns 24 pixels apart from the middle outwards,
//                then the search over the whole picture); zxing-cpp's ReadBarcode with its
//                defaults (try harder, try rotated, try downscaled) and the one format: returns
//                the first symbol it meets, scanning rows from the middle outwards.
//   every code   FindCodes(picture): every code in the picture; zxing-cpp's ReadBarcodes.
// For each place the median of RUNS timings; the ratio is the sum of this program's medians over
// the sum of zxing-cpp's, with the number of pictures each read. Last, FindCodes on the picture
// exactly as drawn, 280 x 140.
// Usage: reader_speed [RUNS]   (default 31)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/reader/reader.h"
#include "peers.h"
#include "tests/distortion.h"

namespace {

using Clock = std::chrono::steady_clock;
using velmora::bench::PeerKind;

template <class F>
double MedianMs(int runs, F&& f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

struct Place {
    const char* name;
    double x, y, angle, tilt;
};

constexpr std::array<Place, 12> kPlaces{{
    {"centre", 0.5, 0.5, 8, 0.1},
    {"upper left", 0.25, 0.22, -6, 0.1},
    {"upper right", 0.75, 0.22, 4, 0.1},
    {"lower left", 0.25, 0.78, -3, 0.1},
    {"lower right", 0.75, 0.78, 12, 0.1},
    {"left edge", 0.14, 0.5, 2, 0.1},
    {"right edge", 0.86, 0.45, 3, 0.1},
    {"top edge", 0.5, 0.12, -2, 0.1},
    {"bottom edge", 0.5, 0.88, 5, 0.1},
    {"turned 90", 0.42, 0.58, 90, 0.1},
    {"turned 37", 0.58, 0.42, 37, 0.1},
    {"tilted 0.35", 0.5, 0.5, 10, 0.35},
}};

struct Side {
    double ms = 0;
    int read = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const std::array<int, 3> numbers{12, 200, 77};
    const std::string digits = "12200077";
    std::printf("%-12s | %9s %4s %9s %4s | %9s %4s %9s %4s\n", "", "first", "", "", "", "every",
                "", "", "");
    std::printf("%-12s | %9s %4s %9s %4s | %9s %4s %9s %4s\n", "place", "velmora", "read",
                "zxing", "read", "velmora", "read", "zxing", "read");
    Side ours_first, theirs_first, ours_all, theirs_all;
    for (const Place& p : kPlaces) {
        velmora::testing::Distortion d;
        d.width = 1600;
        d.height = 1200;
        d.clutter = true;
        d.scale = 1;  // narrow bar 3 pixels
        d.centre_x = p.x;
        d.centre_y = p.y;
        d.angle = p.angle;
        d.tilt = p.tilt;
        d.gradient = 0.3;
        d.blur = 0.8;
        d.noise = 5;
        d.jpeg_quality = 85;
        const auto code = velmora::testing::Render(
            velmora::testing::CodeSymbol(numbers[0], numbers[1], numbers[2]), d);
        const auto peer = velmora::testing::Render(
            velmora::bench::PeerSymbol(PeerKind::kCode128, digits, 3, 50), d);
        const auto ours = [&](std::size_t most) {
            int read = 0;
            const double ms = MedianMs(runs, [&] {
                read = 0;
                for (const velmora::FoundCode& c : velmora::FindCodes(code.picture.View(), most))
                    read += c.numbers == numbers ? 1 : 0;
            });
            return Side{ms, read};
        };
        const Side first = ours(1);
        const Side all = ours(velmora::kEveryCode);
        int zx_first = 0;
        const double zx_first_ms = MedianMs(runs, [&] {
            zx_first = velmora::bench::ZxingRead(peer.picture, PeerKind::kCode128) == digits;
        });
        int zx_all = 0;
        const double zx_all_ms = MedianMs(runs, [&] {
            const auto texts = velmora::bench::ZxingReadAll(peer.picture, PeerKind::kCode128);
            zx_all = static_cast<int>(std::count(texts.begin(), texts.end(), digits));
        });
        std::printf("%-12s | %9.3f %4d %9.3f %4d | %9.3f %4d %9.3f %4d\n", p.name, first.ms,
                    first.read, zx_first_ms, zx_first, all.ms, all.read, zx_all_ms, zx_all);
        std::fflush(stdout);
        ours_first.ms += first.ms;
        ours_first.read += first.read;
        theirs_first.ms += zx_first_ms;
        theirs_first.read += zx_first;
        ours_all.ms += all.ms;
        ours_all.read += all.read;
        theirs_all.ms += zx_all_ms;
        theirs_all.read += zx_all;
    }
    std::printf("%-12s | %9.3f %4d %9.3f %4d | %9.3f %4d %9.3f %4d\n", "sum", ours_first.ms,
                ours_first.read, theirs_first.ms, theirs_first.read, ours_all.ms, ours_all.read,
                theirs_all.ms, theirs_all.read);
    std::printf("ratio, first code: %.2f (read %d against %d); every code: %.2f (read %d against "
                "%d)\n",
                ours_first.ms / theirs_first.ms, ours_first.read, theirs_first.read,
                ours_all.ms / theirs_all.ms, ours_all.read, theirs_all.read);
    // The picture exactly as drawn, 280 x 140: every code, and the first.
    const velmora::GreyImage exact =
        velmora::GreyFromBitmap(velmora::DrawPicture(velmora::CodeNumbers(numbers[0], numbers[1], numbers[2])));
    for (const std::size_t most : {velmora::kEveryCode, std::size_t{1}}) {
        std::size_t read = 0;
        const double ms = MedianMs(runs, [&] { read = velmora::FindCodes(exact.View(), most).size(); });
        std::printf("exact 280 x 140 picture, %s: %.3f ms, read %zu\n",
                    most == 1 ? "first code" : "every code", ms, read);
    }
    return 0;
}
