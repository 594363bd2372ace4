// SPDX-License-Identifier: MIT
// Writes one label sheet PDF from lines of three numbers "L,M,R", for bench/sheet_vs_batch.sh
// until velmora-cli has its own command: the engine's writer streaming into a file.
// Usage: velmora-bench-sheet TEMPLATE DPI TEXT(0|1) LINES.csv OUT.pdf
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/labels/sheetwriter.h"
#include "engine/labels/templatecatalogue.h"

namespace {

class FileSink : public velmora::ByteSink {
public:
    explicit FileSink(const char* path) : out_(path, std::ios::binary) {}
    void Write(std::string_view bytes) override
    {
        if (!out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            throw std::runtime_error("écriture impossible");
    }

private:
    std::ofstream out_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s MODÈLE PPP TEXTE LIGNES.csv SORTIE.pdf\n", argv[0]);
        return 2;
    }
    const velmora::TemplateCatalogue catalogue;
    const velmora::SheetLayout layout(catalogue.Find(argv[1]),
                                      {.dpi = std::atoi(argv[2]), .text = argv[3][0] == '1'});
    FileSink sink(argv[5]);
    velmora::SheetWriter writer(sink, layout, {});
    std::ifstream lines(argv[4]);
    std::string line;
    while (std::getline(lines, line)) {
        int a = 0, b = 0, c = 0;
        if (std::sscanf(line.c_str(), "%d,%d,%d", &a, &b, &c) == 3)
            writer.Add({a, b, c});
    }
    writer.Finish();
    std::printf("%lld étiquettes, %lld pages, %llu octets, k = %d\n", writer.Labels(),
                writer.Pages(), writer.Bytes(), layout.Scale());
    return 0;
}
