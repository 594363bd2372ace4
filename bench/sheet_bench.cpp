// SPDX-License-Identifier: MIT
// The label sheet engine: labels a second written into one PDF (bytes counted, not stored), at
// the printer resolutions of label printers and office printers, with and without the numbers;
// and one code image compressed at k = 1 and k = 6.
#include <benchmark/benchmark.h>

#include "engine/barcode/drawing.h"
#include "engine/labels/sheetwriter.h"
#include "engine/labels/templatecatalogue.h"

namespace {

using namespace velmora;

class CountingSink : public ByteSink {
public:
    void Write(std::string_view bytes) override { size += bytes.size(); }
    unsigned long long size = 0;
};

void BM_Sheet(benchmark::State& state)
{
    const TemplateCatalogue catalogue;
    const SheetLayout layout(catalogue.Find(kDefaultTemplateName),
                             {.dpi = static_cast<int>(state.range(0)), .text = state.range(1) != 0});
    const int labels = 1000;
    unsigned long long bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        SheetWriter writer(sink, layout, {});
        for (int i = 0; i < labels; ++i)
            writer.Add({i % 256, i / 256, 7});
        writer.Finish();
        bytes = sink.size;
    }
    state.SetItemsProcessed(state.iterations() * labels);
    state.counters["k"] = layout.Scale();
    state.counters["octets/étiquette"] = static_cast<double>(bytes) / labels;
}
BENCHMARK(BM_Sheet)->ArgNames({"dpi", "texte"})->Args({203, 0})->Args({300, 1})->Args({600, 0})->Args({600, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CodeImage(benchmark::State& state)
{
    CodeImageEncoder encoder(static_cast<int>(state.range(0)));
    std::int32_t n = 0;
    for (auto _ : state) {
        const Bilevel picture = DrawBilevelPicture(CodeNumbers(n % 256, 1, 2));
        benchmark::DoNotOptimize(encoder.Encode(picture).size());
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeImage)->ArgName("k")->Arg(1)->Arg(6);

}  // namespace

BENCHMARK_MAIN();
