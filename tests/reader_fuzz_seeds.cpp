// SPDX-License-Identifier: MIT
// Writes the seeds of the reader's fuzz harness (tests/fuzz/readerinput.h) into a folder: small
// pictures of codes whose narrow bar is 1.5 or 1.6 pixels, upright, turned, upside down, under
// perspective, blurred and noisy, in a shadow and through JPEG, searched for every code and for
// the first; and a look-alike with a bar erased. Says which ones the reader reads.
// Usage: reader_fuzz_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/reader/reader.h"
#include "tests/distortion.h"
#include "tests/fuzz/readerinput.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Utilisation : reader_fuzz_seeds DOSSIER\n");
        return 2;
    }
    using velmora::testing::Distortion;
    struct Seed {
        const char* name;
        int width, height;
        double narrow, angle, tilt, blur, noise, shadow;
        int jpeg;
        bool first_only;
        bool erased;
    };
    const std::vector<Seed> seeds = {
        {"narrow_1.5", 150, 80, 1.5, 0, 0, 0, 0, 0, 0, false, false},
        {"narrow_1.5_first_only", 150, 80, 1.5, 0, 0, 0, 0, 0, 0, true, false},
        {"narrow_1.5_quarter_turn", 80, 150, 1.5, 90, 0, 0, 0, 0, 0, true, false},
        {"narrow_1.6_upside_down", 160, 90, 1.6, 180, 0, 0, 0, 0, 0, false, false},
        {"narrow_1.5_turned_8", 160, 110, 1.5, 8, 0, 0, 0, 0, 0, true, false},
        {"narrow_1.5_tilted", 160, 100, 1.5, 4, 0.2, 0, 0, 0, 0, false, false},
        {"narrow_1.6_blur_noise", 160, 90, 1.6, 0, 0, 1.1, 6, 0, 0, false, false},
        {"narrow_1.6_shadow_jpeg", 160, 90, 1.6, 2, 0, 0.4, 3, 0.5, 60, true, false},
        {"narrow_1.6_bar_erased", 160, 90, 1.6, 0, 0, 0, 0, 0, 0, false, true},
    };
    for (const Seed& s : seeds) {
        Distortion d;
        d.width = s.width;
        d.height = s.height;
        d.scale = s.narrow / velmora::kNarrowBar;
        d.label_margin = 3;
        d.angle = s.angle;
        d.tilt = s.tilt;
        d.blur = s.blur;
        d.noise = s.noise;
        d.shadow = s.shadow;
        d.jpeg_quality = s.jpeg;
        velmora::testing::Symbol symbol = velmora::testing::CodeSymbol(90, 165, 60);
        if (s.erased)
            for (int y = velmora::kBarTop; y <= velmora::kBarLastRow; ++y)
                for (int x = 0; x < velmora::kWideBar; ++x)
                    symbol.ink[static_cast<std::size_t>(y * symbol.width + velmora::kFirstBarX +
                                                        11 * velmora::kBarPitch + x)] = false;
        const velmora::GreyImage picture = velmora::testing::Render(symbol, d).picture;
        const std::vector<std::uint8_t> bytes = velmora::fuzz::ReaderInputBytes(picture, s.first_only);
        const std::string path = std::string(argv[1]) + "/" + s.name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::printf("%-28s %zu bytes, %zu code(s) read\n", s.name, bytes.size(),
                    velmora::FindCodes(picture.View(), s.first_only ? 1 : velmora::kEveryCode).size());
    }
    return 0;
}
