// SPDX-License-Identifier: MIT
// The one command-line parser of the programs (velmora-cli, and the window program's --help and
// --version), driven by a table of options per command.
//
// GNU conventions: short options "-o FILE" or "-oFILE", bundled flags "-nf", long options
// "--output FILE" or "--output=FILE", a long option may be shortened to any unambiguous prefix,
// options and operands in any order, "--" ends the options, and "-" alone is an operand. When a
// command's operands are numbers, an argument made of "-" and a digit ("-5") is an operand too, so
// negative numbers need no "--". When they are file names, so is such an argument ("-200_1_2.bmp"),
// and so is one that is none of the command's options but names an existing file. Every command
// also takes -h/--help.
//
// ParseArgs throws UsageError, whose text names the problem in French (no final period): unknown
// or ambiguous option, missing value, value given to a flag, empty value. It also gives the whole
// argument the problem was found in, for a program that words it in its own way.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

using Args = std::span<char* const>;

// The value of an option that is a whole number from `low` to `high`, written in digits alone.
struct NumberRange {
    int low = 0;
    int high = 0;  // 0: the value is no number
};

// One option of a command: a line of its table.
struct OptionSyntax {
    char short_name;             // '\0' for a long option only
    std::string_view long_name;  // without "--"
    std::string_view value;      // the value's name in the help ("FICHIER"); empty for a flag
    std::string_view expects;    // what the value is, for messages ("un nom de fichier"); said from
                                 // `range` or `choices` for those
    std::string_view help;       // the option's line of help, without its range or choices
    NumberRange range{};         // a number's bounds, quoted in the help and messages
    // The names the value may be (any case), when it is one of a list.
    std::vector<std::string_view> (*choices)() = nullptr;
    std::string_view manual{};   // what the manual page says besides the help line (roff)
};

struct CommandSyntax {
    std::string_view name;                  // "draw"
    std::string_view synopsis;              // after "velmora-cli draw "
    std::string_view description;           // the help's paragraphs, separated by "\n\n"
    std::span<const OptionSyntax> options;  // -h/--help is implied
    bool numeric_operands = false;          // "-5" is an operand
    std::string_view summary{};             // the command's line in a program's general help
    // For a command whose operands are file names: whether a file (or folder) of that name exists.
    // Then "-5..." is an operand too, and so is an argument that names no option but a file.
    bool (*names_file)(std::string_view argument) = nullptr;
};

// -h/--help, which every command takes.
extern const OptionSyntax kHelpOption;

// What an option's value is: "un nombre de 1 à 32" for a number, "bmp, png, svg ou pdf" for a
// choice, else `expects`.
std::string Expects(const OptionSyntax& option);

// The option's help: the choices first, the help, then a number's range: "... (1 à 32)".
std::string OptionHelp(const OptionSyntax& option);

// The names "a b c" as "a, b ou c".
std::string OneOf(std::span<const std::string_view> names);

// A wrong use of the command line; what() names the problem.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& problem, std::string argument = {})
        : std::runtime_error(problem), argument_(std::move(argument))
    {
    }
    // The argument as given where the problem is ("-platform" for its unknown -p); empty for a
    // problem of the command as a whole.
    const std::string& Argument() const noexcept { return argument_; }

private:
    std::string argument_;
};

class ParsedArgs {
public:
    // Whether the option (by long name) was given at least once.
    bool Has(std::string_view long_name) const;
    // The value of its last occurrence, or nullptr.
    const std::string* Value(std::string_view long_name) const;
    // How the user spelled the option's last occurrence ("-j", "--jobs"), for messages.
    std::string Spelling(std::string_view long_name) const;
    // The value of a number option's last occurrence, or `fallback` when it was not given; throws
    // UsageError ("l'option --scale attend un nombre de 1 à 32 (reçu : « 0 »)") for a value that
    // is not a number of its range.
    int Number(const OptionSyntax& option, int fallback) const;

    std::vector<std::string> operands;

    struct Given {
        std::string_view long_name;
        std::string spelling;
        std::string value;
    };
    std::vector<Given> given;  // in command-line order

private:
    // The option's last occurrence, or nullptr.
    const Given* Last(std::string_view long_name) const;
};

ParsedArgs ParseArgs(const CommandSyntax& command, Args args);

// The parser's sentences for an option it does not know, and for a value it does not take:
// "option inconnue : --foo", "l'option --dpi attend un nombre de 1 à 2400 (reçu : « 0 »)".
std::string UnknownOption(std::string_view option);
std::string OptionValueWrong(std::string_view option, std::string_view expected,
                             std::string_view given);

}  // namespace velmora
