// SPDX-License-Identifier: MIT
// Reading one barcode file back: BMP decoding and bar reading, without the file system.
#include <benchmark/benchmark.h>

#include "barcode/barreader.h"
#include "barcode/drawing.h"
#include "barcode/numberentry.h"
#include "export/bmpdecoder.h"
#include "export/bmpencoder.h"

namespace {

void BM_DecodeAndReadBars(benchmark::State& state)
{
    const auto file = velmora::EncodeBmp(velmora::DrawPicture(velmora::CodeNumbers(200, 31, 7)));
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::ReadBars(velmora::DecodeBmp(file)));
}
BENCHMARK(BM_DecodeAndReadBars);

}  // namespace
