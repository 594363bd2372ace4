// SPDX-License-Identifier: MIT
// The picture of a code as a PDF image stream at k dots a pixel: 280k x 140k samples of one bit,
// 0 black and 1 white, rows top first, compressed with zlib after the PNG row predictors
// (/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 1 /Columns 280k >>): each row is a
// filter byte and the packed samples, leftmost in the high bit; the first row of a run of equal
// rows is stored as it is (filter 0), the others as "same as above" (filter 2, all zero).
//
// Codes of a sheet share most of their rows (frame, chevron band), and the rows that repeat the one
// above are zero bytes whatever the picture. So each run of equal picture rows is stored as two
// parts, each compressed on its own into a whole number of bytes (a zlib sync flush) and kept:
// its first row, keyed by the picture row, and the zero rows that follow, keyed by their count. A
// picture is then mostly parts already compressed, put one after the other and closed by an empty
// final block and the Adler-32 of all the rows; only a row never seen (a new bar pattern) is
// compressed, one row of samples. The cache is cleared when it holds kMaxCachedRuns parts, which
// bounds its memory whatever the number of codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/barcode/bilevel.h"

namespace velmora {

class CodeImageEncoder {
public:
    static constexpr std::size_t kMaxCachedRuns = 4096;

    // scale: 1..kMaxScale (std::invalid_argument otherwise).
    explicit CodeImageEncoder(int scale);
    ~CodeImageEncoder();
    CodeImageEncoder(const CodeImageEncoder&) = delete;
    CodeImageEncoder& operator=(const CodeImageEncoder&) = delete;

    // The zlib stream of a picture at the scale; valid until the next call.
    const std::string& Encode(const Bilevel& picture);
    int Scale() const noexcept { return scale_; }

private:
    struct Run {
        std::string deflated;
        unsigned long adler = 1;
        std::size_t length = 0;  // bytes of rows it stands for
    };
    // The rows_ compressed on their own, kept under the key.
    const Run& Compress(std::string key);
    const Run& FirstRow(const std::uint8_t* row, std::size_t row_bytes, int width);
    const Run& RepeatedRows(std::size_t count, int width);

    int scale_;
    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::unordered_map<std::string, Run> runs_;
    std::vector<std::uint8_t> rows_;     // rows being compressed
    std::vector<std::uint8_t> scratch_;  // their compressed bytes, before they are kept
    std::string out_;
};

}  // namespace velmora
