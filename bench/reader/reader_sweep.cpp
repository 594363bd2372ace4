// SPDX-License-Identifier: MIT
// Read rates under distortions, side by side: this program's reader on its codes, zxing-cpp and
// ZBar on Code 128 and Interleaved 2 of 5 drawn at the same narrow bar width under the same
// distortions. Under the same distortions, pictures without a code of this program (the other
// barcodes, and look-alikes of a code: a bar erased, a wide closing bar, a 26th bar) must give
// nothing: the "false" column counts what this program's reader found in them.
// Usage: reader_sweep [PICTURES_PER_ROW [KIND...]]   (default 20, every kind)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/reader/reader.h"
#include "peers.h"
#include "tests/distortion.h"

namespace {

using velmora::testing::Distortion;
using velmora::bench::PeerKind;

constexpr int kUnitsPerNarrow = 3;  // the code's narrow bar; the peers' narrow element too

// One line of the printed table. `kind` is what the command line selects by, and `set` changes a
// Distortion that already has the default picture size and seed.
struct Row {
    const char* kind;
    std::string strength;
    std::function<void(Distortion&)> set;
};

// Narrow bar n pixels: `scale` pixels per unit.
double ScaleFor(double narrow) { return narrow / kUnitsPerNarrow; }

// The settings run later, from main, so each lambda captures its loop variable by value; a
// reference would dangle by then.
std::vector<Row> Rows()
{
    std::vector<Row> rows;
    // A narrow bar of 1.5 pixels means a scale of 0.5 pixels per unit. The label keeps three
    // characters of to_string's 1.500000.
    for (double n : {1.5, 2.0, 3.0, 5.0})
        rows.push_back({"scale", "narrow " + std::to_string(n).substr(0, 3) + " px",
                        [n](Distortion& d) { d.scale = ScaleFor(n); }});
    for (double a : {3.0, 15.0, 37.0, 90.0, 135.0, 180.0, 251.0})
        rows.push_back({"rotation", std::to_string(int(a)) + " deg",
                        [a](Distortion& d) { d.scale = ScaleFor(2.5); d.angle = a; }});
    // The label gives the blur in narrow bars, and the narrow bar is 3 pixels here: 0.5 narrow
    // becomes a sigma of 1.5 pixels.
    for (double b : {0.25, 0.5, 0.8, 1.0})
        rows.push_back({"blur", "sigma " + std::to_string(b).substr(0, 4) + " narrow",
                        [b](Distortion& d) { d.scale = ScaleFor(3); d.blur = b * 3; }});
    // The same relative blur on a narrow bar of 2 pixels, so the factor is 2 and the sigma 1
    // pixel. Scale and factor must change together.
    rows.push_back({"blur", "sigma 0.5 narrow, narrow 2 px",
                    [](Distortion& d) { d.scale = ScaleFor(2); d.blur = 0.5 * 2; }});
    rows.push_back({"blur", "sigma 0.8 narrow, narrow 2 px",
                    [](Distortion& d) { d.scale = ScaleFor(2); d.blur = 0.8 * 2; }});
    for (double s : {8.0, 16.0, 28.0})
        rows.push_back({"noise", "sd " + std::to_string(int(s)) + " levels",
                        [s](Distortion& d) { d.scale = ScaleFor(2.5); d.noise = s; d.blur = 0.5; }});
    for (double t : {0.15, 0.3, 0.45})
        rows.push_back({"perspective", "tilt " + std::to_string(t).substr(0, 4),
                        [t](Distortion& d) { d.scale = ScaleFor(2.5); d.tilt = t; d.skew = t / 2; d.angle = 10; }});
    // Steeper still, larger, so that the far bars stay at least 1.6 pixels wide.
    rows.push_back({"perspective", "tilt 0.60, narrow 4.5 px",
                    [](Distortion& d) { d.scale = ScaleFor(4.5); d.tilt = 0.6; d.skew = 0.3; d.angle = 10; }});
    for (double a : {37.0, 135.0, 251.0})
        rows.push_back({"perspective", "tilt 0.45, turned " + std::to_string(int(a)) + " deg",
                        [a](Distortion& d) { d.scale = ScaleFor(2.5); d.tilt = 0.45; d.skew = -0.2; d.angle = a; }});
    rows.push_back({"light", "gradient 60%", [](Distortion& d) { d.scale = ScaleFor(2.5); d.gradient = 0.6; }});
    rows.push_back({"light", "shadow 50%", [](Distortion& d) { d.scale = ScaleFor(2.5); d.shadow = 0.5; }});
    rows.push_back({"light", "hard shadow 50%", [](Distortion& d) { d.scale = ScaleFor(2.5); d.shadow = 0.5; d.shadow_edge = 2; }});
    rows.push_back({"light", "gradient+shadow", [](Distortion& d) { d.scale = ScaleFor(2.5); d.gradient = 0.4; d.shadow = 0.4; d.noise = 3; }});
    rows.push_back({"contrast", "ink 150 paper 210", [](Distortion& d) { d.scale = ScaleFor(2.5); d.ink = 150; d.paper = 210; d.noise = 3; }});
    rows.push_back({"contrast", "ink 110 paper 140", [](Distortion& d) { d.scale = ScaleFor(2.5); d.ink = 110; d.paper = 140; d.noise = 3; }});
    for (int q : {75, 40, 20})
        rows.push_back({"jpeg", "quality " + std::to_string(q), [q](Distortion& d) { d.scale = ScaleFor(2); d.jpeg_quality = q; }});
    // With a narrow bar of 3 pixels, a gain of 0.9 is labelled as 0.3 of it. to_string writes a
    // minus sign itself, so just the plus is added by hand.
    for (double g : {0.9, -0.9})
        rows.push_back({"dot gain", std::string(g > 0 ? "+" : "") + std::to_string(g / 3).substr(0, 5) + " narrow",
                        [g](Distortion& d) { d.scale = ScaleFor(3); d.dot_gain = g; d.blur = 0.6; }});
    rows.push_back({"print+scan", "gain, turn, blur, noise, jpeg", [](Distortion& d) {
        d.scale = ScaleFor(3); d.dot_gain = 0.6; d.angle = 1.5; d.blur = 0.35 * 3; d.noise = 5;
        d.gradient = 0.15; d.jpeg_quality = 80; }});
    // Sets a larger picture than the default of 640 x 480, which is why main must call `set` after
    // filling in its own size.
    rows.push_back({"photo", "clutter, tilt, light, noise, jpeg", [](Distortion& d) {
        d.width = 1024; d.height = 768; d.clutter = true; d.scale = ScaleFor(3); d.tilt = 0.2;
        d.angle = 20; d.gradient = 0.3; d.blur = 1; d.noise = 6; d.jpeg_quality = 70; }});
    return rows;
}

// A look-alike of a code: the code of l, m, r with one thing changed (kind 0 to 2).
velmora::testing::Symbol LookAlike(int l, int m, int r, int kind)
{
    velmora::testing::Symbol s = velmora::testing::CodeSymbol(l, m, r);
    // Both ends of the x range are included, hence the - 1 after each bar width below.
    const auto paint = [&s](int x0, int x1, bool ink) {
        for (int y = velmora::kBarTop; y <= velmora::kBarLastRow; ++y)
            for (int x = x0; x <= x1; ++x)
                s.ink[static_cast<std::size_t>(y * s.width + x)] = ink;
    };
    // Bars are counted from 1, so bar 1 stands at kFirstBarX itself.
    const auto bar_x = [](int bar) { return velmora::kFirstBarX + velmora::kBarPitch * (bar - 1); };
    // Erases one of the bars 1 to 24, chosen by the numbers: l = 200 and m = 31 give 231 % 24 =
    // 15, so bar 16. The wide width is cleared whatever the bar's own width, so that no part of a
    // wide bar is left.
    if (kind == 0)
        paint(bar_x(1 + (l + m) % 24), bar_x(1 + (l + m) % 24) + velmora::kWideBar - 1, false);
    else if (kind == 1)
        paint(bar_x(25), bar_x(25) + velmora::kWideBar - 1, true);
    else
        paint(bar_x(26), bar_x(26) + velmora::kNarrowBar - 1, true);
    return s;
}

// Counts for one reader over one row of the table. A picture in which the reader finds nothing
// adds to neither count and shows as a lower read rate.
struct Tally {
    int read = 0;
    int wrong = 0;
};

std::string Digits(std::mt19937& rng, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += static_cast<char>('0' + rng() % 10);
    return s;
}

// Puts the symbol near the middle, with both coordinates between 0.4 and 0.6. It draws from the
// shared generator, so moving the call changes the numbers and digits drawn after it.
void Place(Distortion& d, std::mt19937& rng)
{
    std::uniform_real_distribution<double> spread(0.4, 0.6);
    d.centre_x = spread(rng);
    d.centre_y = spread(rng);
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number becomes 0 in atoi and is raised to 1, which also keeps the
    // percentages from dividing by zero.
    const int per_row = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // Without arguments the two pointers are equal and the list is empty, which selects every row.
    const std::vector<std::string> kinds(argv + std::min(argc, 2), argv + argc);
    std::printf("%-12s %-34s %9s %6s %6s %9s %9s %9s %9s\n", "kind", "strength", "velmora", "wrong",
                "false", "zx-c128", "zx-itf", "zbar-c128", "zbar-itf");
    int total_wrong = 0;
    int total_false = 0;
    int total_pictures = 0;
    int total_empty = 0;
    for (const Row& row : Rows()) {
        // The match is exact, so a kind with a space in it, such as dot gain, must come as one
        // argument.
        if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end())
            continue;
        // The tally named velmora does not get in the way of the namespace: before :: the language
        // looks up namespaces and types, not variables, so velmora::FindCodes still works below.
        Tally velmora, zc, zi, bc, bi;
        int found_false = 0;
        int empty_pictures = 0;
        for (int k = 0; k < per_row; ++k) {
            // The seed depends on k alone, so every row sees the same numbers, places and digits,
            // and two rows differ just by their distortion.
            std::mt19937 rng(static_cast<std::uint32_t>(1000 + k));
            Distortion d;
            d.width = 640;
            d.height = 480;
            d.seed = static_cast<std::uint32_t>(k + 1);
            // After the defaults, so that a row can replace them, and before Place, which sets the
            // centre for every row.
            row.set(d);
            Place(d, rng);
            const int l = static_cast<int>(rng() % 256), m = static_cast<int>(rng() % 256),
                      r = static_cast<int>(rng() % 256);
            const auto scene = velmora::testing::Render(velmora::testing::CodeSymbol(l, m, r), d);
            for (const velmora::FoundCode& code : velmora::FindCodes(scene.picture.View())) {
                if (code.numbers == std::array<int, 3>{l, m, r})
                    ++velmora.read;
                else
                    ++velmora.wrong;
            }
            ++total_pictures;
            // The look-alike gets the same distortion and place as the real code. k % 3 takes the
            // three kinds in turn: 20 pictures give 7, 7 and 6 of them.
            const auto fake = velmora::testing::Render(LookAlike(l, m, r, k % 3), d);
            found_false += static_cast<int>(velmora::FindCodes(fake.picture.View()).size());
            ++empty_pictures;
            // Eight digits, as Interleaved 2 of 5 encodes digits in pairs and needs an even count.
            const std::string digits = Digits(rng, 8);
            for (PeerKind kind : {PeerKind::kCode128, PeerKind::kItf}) {
                const auto peer = velmora::testing::Render(
                    velmora::bench::PeerSymbol(kind, digits, kUnitsPerNarrow, 50), d);
                // This program's reader is also run on the other barcodes. With the look-alike,
                // each k gives three pictures that must yield nothing, so 60 per row at the
                // default count.
                found_false += static_cast<int>(velmora::FindCodes(peer.picture.View()).size());
                ++empty_pictures;
                const std::string zx = velmora::bench::ZxingRead(peer.picture, kind);
                const std::string zb = velmora::bench::ZbarRead(peer.picture, kind);
                // References, so the counts below go straight into the column of this reader and
                // barcode kind.
                Tally& z = kind == PeerKind::kCode128 ? zc : zi;
                Tally& b = kind == PeerKind::kCode128 ? bc : bi;
                // An empty text means nothing was read, which is a miss and not a wrong reading.
                if (!zx.empty())
                    ++(zx == digits ? z.read : z.wrong);
                if (!zb.empty())
                    ++(zb == digits ? b.read : b.wrong);
            }
        }
        // Gives the read rate in percent, with a mark if the reader was wrong at least once: 17 of
        // 20 prints as 85%.
        const auto cell = [&](const Tally& t) {
            // One buffer serves all calls, so the text is returned as a string of its own;
            // otherwise the five cells of one printf would show the same content.
            static char buf[32];
            std::snprintf(buf, sizeof buf, "%3.0f%%%s", 100.0 * t.read / per_row, t.wrong ? "!" : "");
            return std::string(buf);
        };
        // The totals cover this program's reader alone; mistakes of the other two show in their
        // cells but do not affect the exit code.
        total_wrong += velmora.wrong;
        total_false += found_false;
        total_empty += empty_pictures;
        std::printf("%-12s %-34s %9s %6d %6d %9s %9s %9s %9s\n", row.kind, row.strength.c_str(),
                    cell(velmora).c_str(), velmora.wrong, found_false, cell(zc).c_str(),
                    cell(zi).c_str(), cell(bc).c_str(), cell(bi).c_str());
        // Shows each row as soon as it is done, even when the output goes to a file or pipe.
        std::fflush(stdout);
    }
    std::printf("(! marks a reader that gave a wrong text at least once)\n");
    std::printf("velmora: %d pictures of a code, %d wrong numbers; %d pictures without one, %d codes "
                "found in them\n", total_pictures, total_wrong, total_empty, total_false);
    // Fails on a wrong number or a code found where there is none. A low read rate does not fail
    // the run; it has to be read from the table.
    return total_wrong == 0 && total_false == 0 ? 0 : 1;
}
