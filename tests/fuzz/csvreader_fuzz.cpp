// SPDX-License-Identifier: MIT
// Any bytes as batch input: the CSV reader never fails, numbers lines upward and keeps fields only
// of lines it could read, at most four of them, counting all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "faces/cli/csvreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const velmora::cli::CsvTable table = velmora::cli::ReadCsv(text);
    if (table.separator != ',' && table.separator != ';' && table.separator != '\t')
        std::abort();
    long long previous = 0;
    for (const auto& record : table.records) {
        if (record.line <= previous || (!record.error.empty() && !record.fields.empty()) ||
            (record.error.empty() && record.fields.empty()) ||
            record.fields.size() != std::min(record.field_count, velmora::cli::kKeptFields))
            std::abort();
        previous = record.line;
    }
    return 0;
}
