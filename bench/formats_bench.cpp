// SPDX-License-Identifier: MIT
// Drawing and encoding one picture in every file format at scales 1 and 4, in one run, with the
// size of each file; at the end each format's processor time next to the BMP's at the same scale
// (processor time, as the machines that run this are often shared).
// Goals: PNG and SVG at scale 1 take at most 3 times as long as BMP.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/barcode/numberentry.h"
#include "engine/codec/pictureformat.h"

namespace {

using velmora::PictureFormat;

void BM_DrawAndEncode(benchmark::State& state, PictureFormat format, int scale)
{
    const velmora::PictureOptions options{.scale = scale, .title = "Velmora 1 2 3"};
    const velmora::BarPattern pattern = velmora::CodeNumbers(1, 2, 3);
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> file =
            velmora::EncodePicture(pattern, format, options);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void Register()
{
    for (int scale : {1, 4})
        for (PictureFormat format : {PictureFormat::kBmp, PictureFormat::kPng, PictureFormat::kSvg,
                                     PictureFormat::kPdf})
            benchmark::RegisterBenchmark(("DrawAndEncode/" + std::string(velmora::FormatName(format)) +
                                          "/scale" + std::to_string(scale))
                                             .c_str(),
                                         BM_DrawAndEncode, format, scale);
}

// Remembers each benchmark's time per picture so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                ns_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        for (const char* scale : {"scale1", "scale4"}) {
            const auto bmp = ns_.find(std::string("DrawAndEncode/bmp/") + scale);
            if (bmp == ns_.end() || bmp->second <= 0)
                continue;
            for (const char* format : {"png", "svg", "pdf"}) {
                const auto other = ns_.find(std::string("DrawAndEncode/") + format + "/" + scale);
                if (other != ns_.end())
                    std::printf("%s %s / bmp: %.2fx%s\n", format, scale, other->second / bmp->second,
                                std::string(scale) == "scale1" && std::string(format) != "pdf"
                                    ? " (goal: at most 3x)"
                                    : "");
            }
        }
    }

private:
    std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
