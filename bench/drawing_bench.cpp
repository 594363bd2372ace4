// SPDX-License-Identifier: MIT
// Drawing and encoding one picture, next to a plain copy of the same number of bytes: writing the
// picture's bytes once is the floor, so the ratio of the two says how close the engine comes to it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"

namespace {

constexpr std::size_t kFileSize = 117654;

void BM_DrawAndEncode(benchmark::State& state)
{
    const velmora::BarPattern pattern = velmora::BuildBarPattern("1", "2", "3");
    for (auto _ : state) {
        std::vector<std::uint8_t> file = velmora::EncodeBmp(velmora::DrawPicture(pattern));
        benchmark::DoNotOptimize(file.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_DrawAndEncode);

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<std::uint8_t> source(kFileSize, 0x5A);
    std::vector<std::uint8_t> copy(kFileSize, 0);
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_Memcpy);

// Remembers each benchmark's time per iteration so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                ns_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const
    {
        const auto draw = ns_.find("BM_DrawAndEncode");
        const auto copy = ns_.find("BM_Memcpy");
        if (draw != ns_.end() && copy != ns_.end() && copy->second > 0)
            std::printf("draw + encode / memcpy: %.2fx (goal: at most 2x)\n",
                        draw->second / copy->second);
    }

private:
    std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
