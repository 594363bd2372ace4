// SPDX-License-Identifier: MIT
// Any text in a number box: both readers agree, a refusal carries the text unchanged, and an
// accepted number reads back from its decimal form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto number = velmora::TryParseBoxNumber(text);
    try {
        const std::int32_t parsed = velmora::ParseBoxNumber(text);
        if (!number || *number != parsed || velmora::TryParseBoxNumber(std::to_string(parsed)) != parsed)
            std::abort();
    } catch (const velmora::ConversionError& error) {
        // what() is a C string: a text holding a NUL character is compared up to it.
        const std::string expected = "'" + std::string(text) + "' n'est pas une valeur entière correcte";
        if (number || std::strcmp(error.what(), expected.c_str()) != 0)
            std::abort();
    }
    return 0;
}
