// SPDX-License-Identifier: MIT
// Why the engine or the system failed, in French: one enumeration, one text each.
//
// Every failure that the engine (number entry, bar reading, picture files, label templates and
// sheets) or the system wing (files) reports to a user is a Reason, and its French text is in one table (failure.cpp). A text
// may hold the places %1 to %9, filled in order by Describe. Texts carry no final period: the
// error box and velmora-cli add it by the rule of DisplayText. The faces say their own words
// (usage, window messages) themselves.
//
// A failure is an exception derived from velmora::Exception, whose Message() is the whole French
// message the user reads, in every face alike (what() gives the same text but stops at a NUL
// character, which a text read from a file may hold). It may name the outside text its message
// quotes (a box text, a file name) as its Subject(), so that a terminal can show that text
// shortened, and why a file could not be used as its Cause(): one of the reasons of a file below,
// which the message already says after " : " ("Impossible de créer le fichier a.bmp : disque
// plein"), kept apart for callers that act on it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace velmora {

enum class Reason : std::uint8_t {
    kNone,  // no text: a message stands alone
    kOutOfMemory,

    // Number entry.
    kNotAnInteger,  // the box text

    // Reading a barcode picture back.
    kPictureSize,        // width, height, the picture's width and height
    kBlockNotUniform,    // x, y, the scale
    kBarWidth,           // the bar, its black columns, the narrow and wide widths, the row
    kBarNotEven,         // the bar, its black columns, the row, the first row's width, the first row
    kBlackColumn,        // a count of 1: the columns of kBarWidth and kBarNotEven
    kBlackColumns,       // a count of 2 or more, or 0
    kClosingBarWide,     // the bar
    kExtraBlackPixel,    // x, y
    kMissingBlackPixel,  // x, y, where: kInFrame or kInChevronBand
    kInFrame,
    kInChevronBand,

    // Reading codes in any picture.
    kNoCodeFound,

    // Picture files.
    kUnknownPictureFile,  // the formats read, each as kNeitherFile
    kNeitherFile,         // a format's name
    kPictureTooLarge,     // width, height
    kNotBmp,
    kBmpTruncated,
    kBmpBadMasks,
    kBmpRunLength,
    kBmpEmbedded,
    kBmpCompression,   // the method
    kBmpHeaderNotSupported,  // its size in bytes
    kBmpPlanes,        // their number
    kBmpBitCount,      // bits per pixel
    kBmpDimensions,    // width, height
    kBmpPalette,       // its colours
    kBmpPixelOffset,   // the offset
    kBmpColourIndex,   // the index
    kNotPng,
    kPngTruncated,
    kPngDamaged,
    kPngBadChecksum,
    kPngBadData,
    kPngBadFilter,
    kPngBadHeader,
    kPngNoImageData,
    kNotJpeg,
    kJpegTruncated,
    kJpegDamaged,
    kJpegNoImageData,
    kJpegKindNotSupported,
    // What an encoder or the raster refuses as a caller's mistake (std::invalid_argument).
    kRasterSize,
    kScaleOutOfRange,
    kDpiOutOfRange,
    kTooLargeForBmp,
    kCompressionFailed,

    // Template files (XML): "XML incorrect, ligne N : <what>".
    kXmlAt,                 // the line, what is wrong (one of the kXml reasons below)
    kXmlTooLarge,           // the largest size in MiB
    kXmlEncoding,           // the encoding named
    kXmlUnexpected,         // the text met
    kXmlEndTag,             // the end tag found, the element open
    kXmlRepeatedAttribute,  // the attribute
    kXmlUnknownEntity,      // the entity
    kXmlBadCharacterReference,  // the reference
    kXmlTooDeep,            // the deepest nesting
    kXmlNotUtf8,
    kXmlForbiddenCharacter,
    kXmlEnd,
    kXmlNoRoot,
    kXmlOutsideRoot,
    kXmlTextBeforeRoot,
    kXmlNameExpected,
    kXmlEqualsExpected,
    kXmlQuoteExpected,
    kXmlLessThanInValue,
    kXmlBadDeclaration,
    kXmlBadComment,
    kXmlCdataEnd,
    kXmlMisplacedDoctype,

    // Label templates: why one is refused, or a name names none.
    kTemplateRefused,     // the template's name, why
    kShapeRefused,        // the shape: kRoundLabels, kEllipseLabels, kCdLabels or kOtherShape
    kRoundLabels,
    kEllipseLabels,
    kCdLabels,
    kOtherShape,          // the element's name
    kUnknownPaper,        // the paper's name
    kMissingAttribute,    // the element, the attribute
    kBadAttribute,        // the element, the attribute, its value
    kUnknownEquivalent,   // the part copied
    kLabelOffPage,        // the label's number
    kTooManyLabels,       // the most labels a sheet may hold
    kNoLabel,
    kNoLayout,
    kSeveralLabelShapes,
    kEquivalentLoop,
    kNotTemplateFile,
    kNotPaperFile,
    kTemplateNotFound,    // the name asked for

    // Label sheets: the layout of codes on a sheet and the document written.
    kLabelTooSmall,       // label width, height (mm), needed width, height (mm), resolution
    kStartOutOfSheet,     // the start label, labels per sheet
    kSheetDpiOutOfRange,  // the resolution, the largest
    kCodeWidthOutOfRange, // the width (mm)
    kOffsetOutOfRange,    // the largest offset (mm)
    kCodeOffPage,         // the label's number
    kNothingToPrint,
    kSheetTooLarge,

    // Files.
    kCannotCreateFile,  // the name
    kWriteError,
    kFileExists,        // the name
    kInputTooLarge,     // the largest size in bytes

    // Why a file could not be used (a Cause).
    kFolderNotFound,  // a folder of the path is missing
    kFileNotFound,    // reading: the file is missing
    kPermission,      // creating or writing: no right to do it
    kAccessDenied,    // reading: no right to do it
    kIsFolder,        // writing: the name is a folder's
    kIsFolderToRead,  // reading: the name is a folder's
    kReadOnly,        // the file system is mounted read-only
    kDiskFull,        // no space left
    kQuota,           // the user's disk quota is used up
    kNameTooLong,     // a component or the whole path is too long
    kBadName,         // the file system refuses a character of the name
    kLinkLoop,        // too many symbolic links
    kClosedPipe,      // the reader of a pipe went away
    kInputOutput,     // the device failed
    kFileTooBig,      // the file exceeds what the system allows
    kUnreadable,      // reading failed for another reason
    kSystemError,     // any other failure
};

// The reason's text, with its places unfilled.
std::string_view Text(Reason reason) noexcept;

// The reason's text with %1, %2... replaced by the arguments in order.
std::string Describe(Reason reason, std::initializer_list<std::string_view> arguments = {});

// Describe with whole numbers among the arguments.
template <typename... Arguments>
std::string DescribeWith(Reason reason, const Arguments&... arguments)
{
    if constexpr (sizeof...(Arguments) == 0) {
        return Describe(reason);
    } else {
        const auto text = [](const auto& argument) {
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(argument)>>)
                return std::to_string(argument);
            else
                return std::string(argument);
        };
        return Describe(reason, {std::string_view(text(arguments))...});
    }
}

// "<message> : <cause>", or the message alone for Reason::kNone.
std::string WithCause(std::string_view message, Reason cause);

// The message as the error box shows it: a period is appended when the message is not empty and
// its last character sorts after "." (code 46). Bytes of a UTF-8 multi-byte character are all above
// 46, so "entière" style endings get their period too.
std::string DisplayText(std::string_view message);

class Exception : public std::runtime_error {
public:
    // The message is `message`, then " : " and the cause's text when there is a cause.
    explicit Exception(const std::string& message, std::string subject = {},
                       Reason cause = Reason::kNone)
        : Exception(WithCause(message, cause), std::move(subject), cause, 0)
    {
    }
    const std::string& Message() const noexcept { return message_; }
    const std::string& Subject() const noexcept { return subject_; }
    Reason Cause() const noexcept { return cause_; }

private:
    Exception(std::string&& whole, std::string&& subject, Reason cause, int)
        : std::runtime_error(whole), message_(std::move(whole)), subject_(std::move(subject)),
          cause_(cause)
    {
    }

    std::string message_;
    std::string subject_;
    Reason cause_;
};

}  // namespace velmora
