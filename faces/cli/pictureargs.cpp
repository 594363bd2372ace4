// SPDX-License-Identifier: MIT
#include "faces/cli/pictureargs.h"

#include "faces/cli/messages.h"

namespace velmora::cli {
namespace {

// A whole number from `low` to `high` written in decimal digits alone, or nothing.
std::optional<int> NumberIn(std::string_view text, int low, int high)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    const int value = std::stoi(std::string(text));
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

int ReadNumber(const ParsedArgs& args, const OptionSyntax& option, int low, int high, int fallback)
{
    const std::string* text = args.Value(option.long_name);
    if (text == nullptr)
        return fallback;
    const std::optional<int> value = NumberIn(*text, low, high);
    if (!value)
        throw UsageError(msg::OptionValueWrong(args.Spelling(option.long_name), option.expects, *text));
    return *value;
}

}  // namespace

PictureArgs ReadPictureArgs(const ParsedArgs& args)
{
    PictureArgs picture;
    if (const std::string* format = args.Value(kFormatOption.long_name)) {
        picture.format = ParsePictureFormat(*format);
        if (!picture.format)
            throw UsageError(msg::OptionValueWrong(args.Spelling(kFormatOption.long_name),
                                                   kFormatOption.expects, *format));
    }
    picture.options.scale = ReadNumber(args, kScaleOption, 1, kMaxScale, 1);
    picture.options.dpi = ReadNumber(args, kDpiOption, 1, kMaxDpi, 0);
    return picture;
}

PictureFormat FormatFor(const PictureArgs& picture, std::string_view file_name)
{
    return picture.format ? *picture.format : FormatOfFileName(file_name);
}

}  // namespace velmora::cli
