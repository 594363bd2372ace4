// SPDX-License-Identifier: MIT
#include "engine/barcode/numberentry.h"

#include <string>


namespace velmora {
namespace {

// Turns box texts into bar values in two stages, parsing and then coding. TryParseBoxNumber picks
// the hexadecimal or decimal parser from the prefix, and both refuse a text by returning an empty
// optional, which only ParseBoxNumber turns into an exception. CodeNumbers then joins the groups
// that CodeGroup makes from the parsed numbers. No state is kept between calls.
constexpr std::int64_t kMinInt32 = -(std::int64_t{1} << 31);
constexpr std::int64_t kMaxInt32 = (std::int64_t{1} << 31) - 1;

int HexDigitValue(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) noexcept
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // Leading zeros are not counted, so the shift below never pushes a set bit out:
        // $00000000FF counts two digits and gives 255, while $100000000 counts nine and is
        // refused.
        if (significant > 0 || digit != 0) {
            if (++significant > 8)
                return std::nullopt;
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
    }
    return static_cast<std::int32_t>(value);  // two's complement: $FFFFFFFF is -1
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative) noexcept
{
    if (digits.empty())
        return std::nullopt;
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    const std::int64_t limit = negative ? -kMinInt32 : kMaxInt32;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value at or below 2^31 before the next multiplication,
        // so 64 bits cannot overflow however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> TryParseBoxNumber(std::string_view text) noexcept
{
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (rest.empty())
        return std::nullopt;

    switch (rest.front()) {
    case '$':
    case 'x':
    case 'X':
        return ParseHex(rest.substr(1));
    case '+':
        return ParseDecimal(rest.substr(1), false);
    case '-':
        return ParseDecimal(rest.substr(1), true);
    default:
        break;
    }
    // Must come before the decimal parser, which would refuse the x.
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return ParseHex(rest.substr(2));
    return ParseDecimal(rest, false);
}

std::int32_t ParseBoxNumber(std::string_view text)
{
    if (const auto number = TryParseBoxNumber(text))
        return *number;
    throw ConversionError(Describe(Reason::kNotAnInteger, {text}), std::string(text));
}

BarGroup CodeGroup(std::int32_t number) noexcept
{
    BarGroup group{};
    std::int32_t rest = number;
    std::int32_t divisor = 128;
    for (auto& value : group) {
        value = rest / divisor;  // C++ division truncates toward zero, as the coding requires
        // 300 leaves 44 after 128, then 12 after 32, and ends as 2 0 1 0 1 1 0 0; -5 gives -1
        // under 4 and under 1.
        rest -= value * divisor;
        divisor /= 2;
    }
    return group;
}

BarPattern CodeNumbers(std::int32_t left, std::int32_t middle, std::int32_t right) noexcept
{
    BarPattern pattern{};
    auto out = pattern.begin();
    // Three groups of eight fill 24 values, leaving out on the last slot.
    for (std::int32_t number : {left, middle, right}) {
        const BarGroup group = CodeGroup(number);
        for (std::int32_t value : group)
            *out++ = value;
    }
    *out = 0;  // the closing bar is always narrow
    return pattern;
}

std::array<std::int32_t, 3> ParseBoxNumbers(std::string_view left, std::string_view middle,
                                            std::string_view right)
{
    // Separate statements fix the order of conversion: if both left and right are wrong, the
    // exception quotes the right one.
    const std::int32_t right_number = ParseBoxNumber(right);
    const std::int32_t middle_number = ParseBoxNumber(middle);
    const std::int32_t left_number = ParseBoxNumber(left);
    return {left_number, middle_number, right_number};
}

BarPattern BuildBarPattern(std::string_view left, std::string_view middle, std::string_view right)
{
    const auto [l, m, r] = ParseBoxNumbers(left, middle, right);
    return CodeNumbers(l, m, r);
}

std::string NumbersText(const std::array<std::int32_t, 3>& numbers)
{
    return std::to_string(numbers[0]) + " " + std::to_string(numbers[1]) + " " +
           std::to_string(numbers[2]);
}

}  // namespace velmora
