// SPDX-License-Identifier: MIT
// Reading the box texts and coding the numbers into bar values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"

namespace velmora {
namespace {

// Follows the numbers from box text to bars. ParseBoxNumber turns a text into a 32-bit integer,
// CodeGroup splits it into eight values, and BuildBarPattern lays the groups of three boxes end to
// end with a closing zero. A refused text travels as a ConversionError quoting it, and DisplayText
// finishes the message for the screen. Tables hold the chosen cases, and two loops over
// pseudo-random numbers widen them.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Accepted {
    const char* text;
    std::int32_t value;
};

class AcceptedText : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, GivesItsValue)
{
    EXPECT_EQ(ParseBoxNumber(GetParam().text), GetParam().value);
}

// Hexadecimal texts give the 32 bits themselves, so $80000000 is the smallest number and $FFFFFFFF
// is -1, whereas decimal texts must lie within the signed range. Leading zeros do not count
// towards the size, and leading spaces are skipped.
INSTANTIATE_TEST_SUITE_P(
    Texts, AcceptedText,
    ::testing::Values(Accepted{"0", 0}, Accepted{"007", 7}, Accepted{"+5", 5},
                      Accepted{"-5", -5}, Accepted{"-0", 0}, Accepted{"   12", 12},
                      Accepted{"  -12", -12}, Accepted{"$FF", 255}, Accepted{"$ff", 255},
                      Accepted{"x1F", 31}, Accepted{"X1f", 31}, Accepted{"0x1A", 26},
                      Accepted{"0X1a", 26}, Accepted{" $10", 16}, Accepted{"x10", 16},
                      Accepted{"$000000001F", 31}, Accepted{"$7FFFFFFF", kMax},
                      Accepted{"$80000000", kMin}, Accepted{"$FFFFFFFF", -1},
                      Accepted{"2147483647", kMax}, Accepted{"-2147483648", kMin},
                      Accepted{"0000000000002147483647", kMax}, Accepted{"00", 0},
                      Accepted{"0x0", 0}, Accepted{"$0000000000000000", 0}));

class RejectedText : public ::testing::TestWithParam<const char*> {};

// Both entry points must agree: TryParseBoxNumber returns nothing where ParseBoxNumber throws, and
// the message quotes the text exactly, spaces included.
TEST_P(RejectedText, RaisesTheConversionErrorWithTheTextUnchanged)
{
    const std::string text = GetParam();
    EXPECT_FALSE(TryParseBoxNumber(text).has_value());
    try {
        ParseBoxNumber(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + text + "' n'est pas une valeur entière correcte");
    }
}

// Spaces are accepted in front only, and tabs and newlines nowhere. A sign cannot be combined with
// a hexadecimal prefix. $100000000 needs 33 bits. The last literal is in two pieces because
// "\xA05" would be read as one long hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, RejectedText,
    ::testing::Values("", "   ", "12 ", "1 2", "0 ", "- 5", "+", "-", "--5", "+-5", "$", "x",
                      "0x", "-$10", "$-10", "+0x10", "-0x10", "00x5", "$100000000",
                      "2147483648", "-2147483649", "99999999999999999999", "1.5", "1,5", "1e3",
                      "12a", "0xG", "\t5", "5\t", "5%", "'5'", "５", "é", "$ 1", "x-1", "0x+1",
                      "\n5", "5\n", "\xA0" "5"));

TEST(ParseBoxNumber, KeepsANulCharacterOfTheTextInTheMessage)
{
    // The explicit length 3 keeps what follows the NUL; without it the string would stop at "7".
    const std::string text("7\0x", 3);
    try {
        ParseBoxNumber(text);
        FAIL();
    } catch (const ConversionError& error) {
        // Compares Message() and not what(), because a C string would end at the NUL.
        EXPECT_EQ(error.Message(), "'" + text + "' n'est pas une valeur entière correcte");
    }
}

TEST(ParseBoxNumber, ReadsEveryInt32BackFromItsDecimalAndHexadecimalTexts)
{
    // The seed is fixed, so a failing number comes up again on the next run.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::int32_t> any(kMin, kMax);
    for (int i = 0; i < 20000; ++i) {
        // The first four rounds take the limits, 0 and -1, which random draws would hardly ever
        // reach.
        const std::int32_t n = i < 4 ? std::array{kMin, kMax, 0, -1}[static_cast<std::size_t>(i)]
                                     : any(random);
        char hex[16];
        // The cast writes a negative number as its two's complement, -1 as $FFFFFFFF. The longest
        // text is a dollar sign, eight digits and the NUL, which fits in 16.
        std::snprintf(hex, sizeof hex, "$%X", static_cast<std::uint32_t>(n));
        ASSERT_EQ(ParseBoxNumber(std::to_string(n)), n);
        ASSERT_EQ(ParseBoxNumber(hex), n) << hex;
        ASSERT_EQ(ParseBoxNumber("  0x" + std::string(hex + 1)), n);
    }
}

struct Coded {
    std::int32_t number;
    BarGroup values;
    const char* bars;  // N narrow, W wide
};

// Only zero is narrow: a value such as 7 or -1 gives a wide bar just as 1 does.
std::string BarsOf(const BarGroup& values)
{
    std::string bars;
    for (std::int32_t v : values)
        bars += v == 0 ? 'N' : 'W';
    return bars;
}

class GroupCoding : public ::testing::TestWithParam<Coded> {};

TEST_P(GroupCoding, GivesTheQuotientsAndTheirBars)
{
    const BarGroup group = CodeGroup(GetParam().number);
    EXPECT_EQ(group, GetParam().values);
    EXPECT_EQ(BarsOf(group), GetParam().bars);
}

// The first value is the number divided by 128, rounded towards zero, and the others are the bits
// of the remainder, with its sign. For 300 that is 2 and 44 = 32 + 8 + 4, hence 2, 0, 1, 0, 1, 1,
// 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, GroupCoding,
    ::testing::Values(
        Coded{0, {0, 0, 0, 0, 0, 0, 0, 0}, "NNNNNNNN"}, Coded{1, {0, 0, 0, 0, 0, 0, 0, 1}, "NNNNNNNW"},
        Coded{5, {0, 0, 0, 0, 0, 1, 0, 1}, "NNNNNWNW"}, Coded{127, {0, 1, 1, 1, 1, 1, 1, 1}, "NWWWWWWW"},
        Coded{128, {1, 0, 0, 0, 0, 0, 0, 0}, "WNNNNNNN"}, Coded{200, {1, 1, 0, 0, 1, 0, 0, 0}, "WWNNWNNN"},
        Coded{255, {1, 1, 1, 1, 1, 1, 1, 1}, "WWWWWWWW"}, Coded{256, {2, 0, 0, 0, 0, 0, 0, 0}, "WNNNNNNN"},
        Coded{300, {2, 0, 1, 0, 1, 1, 0, 0}, "WNWNWWNN"}, Coded{383, {2, 1, 1, 1, 1, 1, 1, 1}, "WWWWWWWW"},
        Coded{1000, {7, 1, 1, 0, 1, 0, 0, 0}, "WWWNWNNN"}, Coded{-1, {0, 0, 0, 0, 0, 0, 0, -1}, "NNNNNNNW"},
        Coded{-200, {-1, -1, 0, 0, -1, 0, 0, 0}, "WWNNWNNN"},
        Coded{kMax, {(1 << 24) - 1, 1, 1, 1, 1, 1, 1, 1}, "WWWWWWWW"},
        Coded{kMin, {-(1 << 24), 0, 0, 0, 0, 0, 0, 0}, "WNNNNNNN"}));

// The bars of every number follow one rule: the first bar is wide exactly when |n| >= 128, and bars
// 2 to 8 show the bits of |n| mod 128.
TEST(CodeGroup, BarsShowTheSizeOfTheNumberForManyNumbers)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(kMin, kMax);
    for (int i = 0; i < 50000; ++i) {
        // The first 1024 rounds cover -512 to 511 without a gap, on both sides of the step at 128;
        // the rest are random.
        const std::int32_t n = i < 1024 ? i - 512 : any(random);
        // Widened to 64 bits before the sign changes, as the opposite of the smallest 32-bit
        // number does not fit in 32 bits.
        const std::int64_t size = n < 0 ? -std::int64_t{n} : n;
        std::string expected(1, size >= 128 ? 'W' : 'N');
        for (int bit = 6; bit >= 0; --bit)
            expected += ((size % 128) >> bit) & 1 ? 'W' : 'N';
        ASSERT_EQ(BarsOf(CodeGroup(n)), expected) << n;
    }
}

TEST(BuildBarPattern, PlacesLeftMiddleRightGroupsAndAClosingZero)
{
    // The boxes end in 1, 10 and 11 in binary, so swapping two of them would show. The 25th value
    // is the closing zero.
    const BarPattern expected{0, 0, 0, 0, 0, 0, 0, 1,  0, 0, 0, 0, 0, 0, 1, 0,
                              0, 0, 0, 0, 0, 0, 1, 1, 0};
    EXPECT_EQ(BuildBarPattern("1", "2", "3"), expected);
    EXPECT_EQ(BuildBarPattern("0", "0", "0"), BarPattern{});

    const BarPattern left255 = BuildBarPattern("255", "0", "0");
    for (std::size_t i = 0; i < left255.size(); ++i)
        EXPECT_EQ(left255[i], i < 8 ? 1 : 0) << "position " << i + 1;
    EXPECT_EQ(BuildBarPattern("$FF", "0", "0"), left255);
    // The closing value stays 0 even when the value before it is -1.
    EXPECT_EQ(BuildBarPattern("-1", "-1", "-1")[24], 0);
}

struct Reported {
    const char* left;
    const char* middle;
    const char* right;
    const char* message;
};

class ConversionOrder : public ::testing::TestWithParam<Reported> {};

// The right box is read first, then the middle one, then the left one; the first rejected text is
// the one reported.
TEST_P(ConversionOrder, ReportsTheFirstRejectedTextFromTheRight)
{
    const Reported& c = GetParam();
    try {
        BuildBarPattern(c.left, c.middle, c.right);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(DisplayText(error.what()), c.message);
    }
}

// Where two boxes are wrong the order decides: with "abc" on the left and "9x" on the right, "9x"
// is named. The period at the end comes from DisplayText, not from the exception.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ConversionOrder,
    ::testing::Values(
        Reported{"5", "5", "", "'' n'est pas une valeur entière correcte."},
        Reported{"5", "12 ", "5", "'12 ' n'est pas une valeur entière correcte."},
        Reported{"abc", "5", "9x", "'9x' n'est pas une valeur entière correcte."},
        Reported{"abc", "", "5", "'' n'est pas une valeur entière correcte."},
        Reported{"5%", "5", "5", "'5%' n'est pas une valeur entière correcte."},
        Reported{"0", "0", "2147483648", "'2147483648' n'est pas une valeur entière correcte."}));

struct Display {
    const char* message;
    const char* shown;
};

class DisplayRule : public ::testing::TestWithParam<Display> {};

TEST_P(DisplayRule, AddsAPeriodAfterACharacterAboveIt)
{
    EXPECT_EQ(DisplayText(GetParam().message), GetParam().shown);
}

// The last character's code is compared with that of the period, 0x2E. A slash (0x2F), a digit or
// a question mark lies above it and gets a period; a hyphen (0x2D), an exclamation mark or a
// period does not. An empty message stays empty.
INSTANTIATE_TEST_SUITE_P(Messages, DisplayRule,
                         ::testing::Values(Display{"", ""}, Display{"fin.", "fin."},
                                           Display{"fin", "fin."}, Display{"a-", "a-"},
                                           Display{"a/", "a/."}, Display{"Fichier 1", "Fichier 1."},
                                           Display{"trouvée", "trouvée."},
                                           Display{"question ?", "question ?."},
                                           Display{"fin !", "fin !"}));

}  // namespace
}  // namespace velmora
