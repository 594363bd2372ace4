// SPDX-License-Identifier: MIT
// Number entry and bar coding: from the texts of the three number boxes to the bar pattern.
//
// A box text is read by ParseBoxNumber. It is accepted when it is exactly:
//   blanks*  (decimal | hexadecimal)
// where a blank is the space character alone, decimal is an optional + or - directly followed by
// one or more digits 0-9, and hexadecimal is one of the prefixes $, x, X, 0x, 0X directly followed
// by one or more hexadecimal digits (either case), with no sign. Nothing may follow the last digit.
// Decimal values must lie in [-2^31, 2^31-1]. Hexadecimal values may have any number of leading
// zeros but at most eight significant digits; their 32 bits are read as two's complement
// ($FFFFFFFF is -1). Every other text is rejected with ConversionError
// "'<text>' n'est pas une valeur entière correcte", the text inserted unchanged.
//
// A number n is coded into a group of eight values by dividing the rest, starting at n, by 128, 64,
// ..., 1 in turn (quotients truncated toward zero, the rest keeping its sign). The values are the
// quotients, not bits: 256 gives 2 0 0 0 0 0 0 0. A value of 0 is drawn as a narrow bar, any other
// value as a wide one.
//
// The bar pattern holds 25 values, left to right: the group of the left box (positions 1-8), of the
// middle box (9-16), of the right box (17-24), and a closing 0 (25).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/barcode/failure.h"

namespace velmora {

// A box text that is no whole number: Reason::kNotAnInteger, the text as its subject.
class ConversionError : public Exception {
public:
    using Exception::Exception;
};

inline constexpr int kGroupSize = 8;
inline constexpr int kBarCount = 3 * kGroupSize + 1;

using BarGroup = std::array<std::int32_t, kGroupSize>;
using BarPattern = std::array<std::int32_t, kBarCount>;  // index 0 is position 1

// The number a box text stands for, or nothing when the text is rejected. Never throws.
std::optional<std::int32_t> TryParseBoxNumber(std::string_view text) noexcept;

// The number a box text stands for; throws ConversionError for a rejected text.
std::int32_t ParseBoxNumber(std::string_view text);

// The eight values of one number's group.
BarGroup CodeGroup(std::int32_t number) noexcept;

// The pattern of three numbers given left, middle, right.
BarPattern CodeNumbers(std::int32_t left, std::int32_t middle, std::int32_t right) noexcept;

// Three numbers as people read them under a code: "A B C", left, middle, right.
std::string NumbersText(const std::array<std::int32_t, 3>& numbers);

// The numbers of the three box texts given left, middle, right, returned in that order. The texts
// are converted right box first, then middle, then left; the ConversionError of the first rejected
// one passes through unchanged.
std::array<std::int32_t, 3> ParseBoxNumbers(std::string_view left, std::string_view middle,
                                            std::string_view right);

// The pattern of the three box texts given left, middle, right. The texts are converted right box
// first, then middle, then left, so that a click reports the first rejected text in that order;
// the ConversionError of the first rejected one passes through unchanged.
BarPattern BuildBarPattern(std::string_view left, std::string_view middle, std::string_view right);

}  // namespace velmora
