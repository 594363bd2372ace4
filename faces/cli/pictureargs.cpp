// SPDX-License-Identifier: MIT
#include "faces/cli/pictureargs.h"

namespace velmora::cli {

// Turns the parsed picture options into a PictureArgs and settles which format a file gets, with
// kPictureFormats as the source of the names that can be written.
std::vector<std::string_view> WrittenFormatNames()
{
    std::vector<std::string_view> names;
    for (const PictureFileFormat& format : kPictureFormats)
        if (format.Writes())
            names.push_back(format.name);
    return names;
}

PictureArgs ReadPictureArgs(const ParsedArgs& args)
{
    PictureArgs picture;
    if (const std::string* name = args.Value(kFormatOption.long_name)) {
        picture.format = ParsePictureFormat(*name);
        // A format that is recognised but cannot be written is refused like an unknown name.
        if (!picture.format || !FormatInfo(*picture.format).Writes())
            throw UsageError(OptionValueWrong(args.Spelling(kFormatOption.long_name),
                                              Expects(kFormatOption), *name));
    }
    picture.options.scale = args.Number(kScaleOption, 1);
    picture.options.dpi = args.Number(kDpiOption, 0);
    return picture;
}

PictureFormat FormatFor(const PictureArgs& picture, std::string_view file_name)
{
    // An explicit format option wins over the file name, whatever its extension.
    return picture.format ? *picture.format : FormatOfFileName(file_name);
}

}  // namespace velmora::cli
