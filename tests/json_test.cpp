// SPDX-License-Identifier: MIT
// JSON strings of velmora-cli: escapes, and bytes that are not UTF-8 never reaching the output.
#include <gtest/gtest.h>

#include <string>

#include "faces/cli/json.h"

namespace velmora::cli {
namespace {

// Gives JsonString a text and compares the whole result, enclosing quotes included, so a byte too
// many or too few fails the case. The name field becomes the suffix of the test's name, which is
// why it holds letters and digits only.
struct JsonCase {
    const char* name;
    std::string text;
    std::string json;
};

class JsonStringCase : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonStringCase, IsValidJsonForTheText)
{
    EXPECT_EQ(JsonString(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringCase,
    ::testing::Values(
        JsonCase{"plain", "1_2_3.bmp", "\"1_2_3.bmp\""},
        JsonCase{"empty", "", "\"\""},
        JsonCase{"quoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        JsonCase{"controls", std::string("\t\n\x1b\x7f", 4) + std::string(1, '\0'),
                 "\"\\u0009\\u000a\\u001b\x7f\\u0000\""},
        JsonCase{"french", "entière « x »", "\"entière « x »\""},
        JsonCase{"fourBytes", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        JsonCase{"latin1", "caf\xE9", "\"caf\\ufffd\""},
        JsonCase{"cutSequence", "\xC3", "\"\\ufffd\""},
        JsonCase{"overlong", "\xC0\xAF", "\"\\ufffd\\ufffd\""},
        JsonCase{"surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        JsonCase{"beyondUnicode", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace velmora::cli
