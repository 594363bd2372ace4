// SPDX-License-Identifier: MIT
#include "faces/common/options.h"

#include <algorithm>
#include <optional>
#include <string>


namespace velmora {

// Turns an argument list into ParsedArgs in one walk against a command's option table, and words
// the errors met on the way. ParseArgs asks IsOperand about an argument first, then resolves long
// names through FindLong and letters through FindShort; both consult kHelpOption besides the
// table, and Record appends the result to `given`. Value, Spelling and Number read that list
// through Last, so the last occurrence of a repeated option wins. Values stay text here: a range
// is checked when Number is called, and choices are not checked in this parser.
const OptionSyntax kHelpOption{'h', "help", "", "", "affiche cette aide"};

namespace {

// The parser's words.

std::string AmbiguousOption(std::string_view option, std::string_view candidates)
{
    return "option ambiguë : " + std::string(option) + " (" + std::string(candidates) + ")";
}

std::string OptionTakesNoValue(std::string_view option)
{
    return "l'option " + std::string(option) + " ne prend pas de valeur";
}

// The common stem of the sentences about a value: missing, empty (OptionValueEmpty) and wrong
// (OptionValueWrong) all start with it.
std::string OptionNeedsValue(std::string_view option, std::string_view expected)
{
    return "l'option " + std::string(option) + " attend " + std::string(expected);
}

std::string OptionValueEmpty(std::string_view option, std::string_view expected)
{
    return OptionNeedsValue(option, expected) + ", pas un texte vide";
}

// A whole number from `low` to `high` written in decimal digits alone (at most five: leading zeros
// are fine), or nothing.
std::optional<int> NumberIn(std::string_view text, int low, int high)
{
    // The digit test shuts out signs and spaces, and the length limit keeps std::stoi from
    // overflowing, as 99999 is the largest number it can meet. "00032" reads as 32, but "000032"
    // is refused for its length.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    const int value = std::stoi(std::string(text));
    if (value < low || value > high)
        return std::nullopt;
    return value;
}


const OptionSyntax* FindShort(const CommandSyntax& command, char name)
{
    // Help is tested before the table, so a command cannot give 'h' another meaning. Options
    // without a short name hold '\0', which an argument read from a C string cannot contain, so
    // they never match.
    if (name == kHelpOption.short_name)
        return &kHelpOption;
    for (const OptionSyntax& option : command.options)
        if (option.short_name == name)
            return &option;
    return nullptr;
}

// The option a long name or an unambiguous prefix of one stands for.
const OptionSyntax& FindLong(const CommandSyntax& command, std::string_view name,
                             std::string_view typed, std::string_view argument)
{
    std::vector<const OptionSyntax*> matches;
    // An exact name replaces whatever was collected and keeps later prefix matches out. With
    // options "out" and "output", "--out" finds "out" whichever comes first in the table, while
    // "--ou" collects both and is ambiguous.
    const auto consider = [&](const OptionSyntax& option) {
        if (option.long_name == name)
            matches.assign(1, &option);
        else if (option.long_name.starts_with(name) &&
                 !(matches.size() == 1 && matches.front()->long_name == name))
            matches.push_back(&option);
    };
    consider(kHelpOption);
    for (const OptionSyntax& option : command.options)
        consider(option);
    // An empty name, as in "--=x", is a prefix of every option; testing it here reports it as
    // unknown rather than as ambiguous.
    if (name.empty() || matches.empty())
        throw UsageError(UnknownOption(typed), std::string(argument));
    if (matches.size() > 1) {
        std::string candidates;
        for (const OptionSyntax* option : matches)
            candidates += (candidates.empty() ? "--" : ", --") + std::string(option->long_name);
        throw UsageError(AmbiguousOption(typed, candidates), std::string(argument));
    }
    // The pointers lead to the command's table or to kHelpOption, not into `matches`, so the
    // reference outlives this call.
    return *matches.front();
}

void Record(ParsedArgs& parsed, const OptionSyntax& option, std::string spelling, std::string value,
            std::string_view argument)
{
    // Catches both "--output=" and an empty next argument. Flags are recorded with an empty value
    // too, hence the test on option.value.
    if (!option.value.empty() && value.empty())
        throw UsageError(OptionValueEmpty(spelling, Expects(option)), std::string(argument));
    // `long_name` is a view of the option table's text, which must outlive the ParsedArgs; the
    // spelling and the value are owned.
    parsed.given.push_back({option.long_name, std::move(spelling), std::move(value)});
}

// Whether the argument is made of the command's options: a long option or a prefix of one (with
// or without its value), or short options up to the first that takes a value.
bool NamesOptions(std::string_view arg, const CommandSyntax& command)
{
    // IsOperand relies on this to tell options from file names. An ambiguous prefix or a flag
    // given a value still counts as options here, so that ParseArgs reports the mistake.
    if (arg.starts_with("--")) {
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
        const auto known = [&](const OptionSyntax& option) {
            return option.long_name.starts_with(name);
        };
        return !name.empty() && (known(kHelpOption) || std::any_of(command.options.begin(),
                                                                   command.options.end(), known));
    }
    for (std::size_t at = 1; at < arg.size(); ++at) {
        const OptionSyntax* option = FindShort(command, arg[at]);
        if (option == nullptr)
            return false;
        // What follows a letter that takes a value is that value, so its characters need not be
        // option letters.
        if (!option->value.empty())
            return true;
    }
    return true;
}

bool IsOperand(std::string_view arg, const CommandSyntax& command)
{
    // Besides "-", the length test makes an empty argument an operand, and protects the reads of
    // arg[1] below.
    if (arg.size() < 2 || arg.front() != '-')
        return true;
    const bool files = command.names_file != nullptr;
    // Only the second character is looked at, before the option table, so in such a command "-5x"
    // is an operand and a digit cannot serve as a short option.
    if ((command.numeric_operands || files) && arg[1] >= '0' && arg[1] <= '9')
        return true;
    // The file is looked up last, so an option wins over a file of the same name: a file called
    // "-o" has to be given after "--" or as "./-o". "--" is kept out so that ParseArgs sees it.
    return files && arg != "--" && !NamesOptions(arg, command) && command.names_file(arg);
}

}  // namespace

bool ParsedArgs::Has(std::string_view long_name) const
{
    return std::any_of(given.begin(), given.end(),
                       [&](const Given& g) { return g.long_name == long_name; });
}

const ParsedArgs::Given* ParsedArgs::Last(std::string_view long_name) const
{
    // The pointer returned leads into `given` and holds only until that vector changes.
    for (auto it = given.rbegin(); it != given.rend(); ++it)
        if (it->long_name == long_name)
            return &*it;
    return nullptr;
}

const std::string* ParsedArgs::Value(std::string_view long_name) const
{
    // A flag that was given yields a pointer to an empty string; null means the option was not
    // given.
    const Given* last = Last(long_name);
    return last ? &last->value : nullptr;
}

std::string ParsedArgs::Spelling(std::string_view long_name) const
{
    const Given* last = Last(long_name);
    return last ? last->spelling : "--" + std::string(long_name);
}

int ParsedArgs::Number(const OptionSyntax& option, int fallback) const
{
    const std::string* text = Value(option.long_name);
    // The fallback is returned unchecked, so it may lie outside the option's range, for instance
    // to mark "not given".
    if (text == nullptr)
        return fallback;
    const std::optional<int> value = NumberIn(*text, option.range.low, option.range.high);
    if (!value)
        throw UsageError(OptionValueWrong(Spelling(option.long_name), Expects(option), *text),
                         Spelling(option.long_name));
    return *value;
}

std::string Expects(const OptionSyntax& option)
{
    // Choices win over a range here, whereas OptionHelp prints both. The temporary list from
    // choices() lives until OneOf has copied its names.
    if (option.choices != nullptr)
        return OneOf(option.choices());
    if (option.range.high > 0)
        return "un nombre de " + std::to_string(option.range.low) + " à " +
               std::to_string(option.range.high);
    return std::string(option.expects);
}

std::string OptionHelp(const OptionSyntax& option)
{
    std::string help;
    if (option.choices != nullptr)
        help = OneOf(option.choices()) + (option.help.empty() ? "" : " ");
    help += option.help;
    if (option.range.high > 0)
        help += " (" + std::to_string(option.range.low) + " à " + std::to_string(option.range.high) +
                ")";
    return help;
}

std::string OneOf(std::span<const std::string_view> names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last separator differs: for three names, i = 1 adds ", " and i = 2 adds " ou ". A
        // single name stands alone, and no names give an empty text.
        if (i > 0)
            text += i + 1 == names.size() ? " ou " : ", ";
        text += names[i];
    }
    return text;
}

ParsedArgs ParseArgs(const CommandSyntax& command, Args args)
{
    ParsedArgs parsed;
    bool only_operands = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // IsOperand answers false for "--", so the first one reaches the branch below; once
        // `only_operands` is set, a second "--" is an operand.
        if (only_operands || IsOperand(arg, command)) {
            parsed.operands.emplace_back(arg);
        } else if (arg == "--") {
            only_operands = true;
        } else if (arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            // For "--output=FILE", `equals` is 8 and the name takes 8 - 2 = 6 characters.
            const std::string_view name = arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
            const std::string typed(arg.substr(0, equals));
            const OptionSyntax& option = FindLong(command, name, typed, arg);
            // The full name is recorded even when a prefix was typed: "--vers" is spelled
            // "--version" in later messages.
            const std::string spelling = "--" + std::string(option.long_name);
            if (option.value.empty()) {
                if (equals != arg.npos)
                    throw UsageError(OptionTakesNoValue(spelling), std::string(arg));
                Record(parsed, option, spelling, {}, arg);
            } else if (equals != arg.npos) {
                Record(parsed, option, spelling, std::string(arg.substr(equals + 1)), arg);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as it stands, even when it starts with "-". `arg`
                // still holds the option, so an empty value is reported against the option.
                Record(parsed, option, spelling, args[++i], arg);
            } else {
                throw UsageError(OptionNeedsValue(spelling, Expects(option)), std::string(arg));
            }
        } else {
            // One or more short options; the first that takes a value ends the bundle.
            for (std::size_t at = 1; at < arg.size(); ++at) {
                // With flags -n and -f and an option -o that takes a value, "-nfo" followed by "x"
                // records n, f, then o with "x"; "-nox" records n, then o with "x".
                const OptionSyntax* option = FindShort(command, arg[at]);
                const std::string spelling = std::string("-") + arg[at];
                if (!option)
                    throw UsageError(UnknownOption(spelling), std::string(arg));
                if (option->value.empty()) {
                    Record(parsed, *option, spelling, {}, arg);
                    continue;
                }
                // No "=" is removed in the short form: "-o=x" gives the value "=x".
                if (at + 1 < arg.size())
                    Record(parsed, *option, spelling, std::string(arg.substr(at + 1)), arg);
                else if (i + 1 < args.size())
                    Record(parsed, *option, spelling, args[++i], arg);
                else
                    throw UsageError(OptionNeedsValue(spelling, Expects(*option)), std::string(arg));
                // Without this the characters of the value would be read as more options.
                break;
            }
        }
    }
    return parsed;
}

std::string UnknownOption(std::string_view option)
{
    return "option inconnue : " + std::string(option);
}

std::string OptionValueWrong(std::string_view option, std::string_view expected,
                             std::string_view given)
{
    return OptionNeedsValue(option, expected) + " (reçu : « " + std::string(given) + " »)";
}

}  // namespace velmora
