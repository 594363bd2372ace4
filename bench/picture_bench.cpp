// The work of one batch line and of one decoded file, without the file system.
#include <benchmark/benchmark.h>

#include "barcode/barreader.h"
#include "barcode/drawing.h"
#include "barcode/numberentry.h"
#include "export/bmpdecoder.h"
#include "export/bmpencoder.h"

namespace {

void BM_ReadDrawEncode(benchmark::State& state)
{
    for (auto _ : state) {
        const velmora::BarPattern pattern = velmora::BuildBarPattern("200", "$1F", "7");
        benchmark::DoNotOptimize(velmora::EncodeBmp(velmora::DrawPicture(pattern)));
    }
}
BENCHMARK(BM_ReadDrawEncode);

void BM_DecodeAndReadBars(benchmark::State& state)
{
    const auto file = velmora::EncodeBmp(velmora::DrawPicture(velmora::CodeNumbers(200, 31, 7)));
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::ReadBars(velmora::DecodeBmp(file)));
}
BENCHMARK(BM_DecodeAndReadBars);

}  // namespace
