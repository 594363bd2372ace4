// SPDX-License-Identifier: MIT
#include "faces/cli/pictureargs.h"

namespace velmora::cli {

PictureArgs ReadPictureArgs(const ParsedArgs& args)
{
    PictureArgs picture;
    if (const std::string* name = args.Value(kFormatOption.long_name)) {
        picture.format = ParsePictureFormat(*name);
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
    return picture.format ? *picture.format : FormatOfFileName(file_name);
}

}  // namespace velmora::cli
