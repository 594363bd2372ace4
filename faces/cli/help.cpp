// SPDX-License-Identifier: MIT
#include "faces/cli/help.h"

#include <algorithm>
#include <vector>

#include "faces/cli/commands.h"
#include "faces/cli/facts.h"

namespace velmora::cli {
namespace {

std::size_t Characters(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The paragraph's words, where a French high sign (: ; ! ? ») stays with the word before it and an
// opening « with the word after it, as the space between them is no place to break a line.
std::vector<std::string> Units(std::string_view paragraph)
{
    std::vector<std::string> units;
    bool glue_next = false;
    for (std::size_t at = 0; at < paragraph.size();) {
        const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string_view word = paragraph.substr(at, space - at);
        at = space + 1;
        if (word.empty())
            continue;
        const bool high_sign = word.find_first_of(":;!?") == 0 || word.starts_with("»");
        if (!units.empty() && (glue_next || high_sign))
            units.back() += " " + std::string(word);
        else
            units.emplace_back(word);
        glue_next = word == "«";
    }
    return units;
}

// A synopsis's words, where a bracketed group ("[--force | -n]") stays whole; a line break counts
// as a space.
std::vector<std::string> SynopsisUnits(std::string_view synopsis)
{
    std::vector<std::string> units;
    int depth = 0;
    for (std::size_t at = 0; at < synopsis.size();) {
        const std::size_t space = std::min(synopsis.find_first_of(" \n", at), synopsis.size());
        const std::string_view word = synopsis.substr(at, space - at);
        at = space + 1;
        if (word.empty())
            continue;
        if (depth > 0)
            units.back() += " " + std::string(word);
        else
            units.emplace_back(word);
        depth += static_cast<int>(std::count(word.begin(), word.end(), '[')) -
                 static_cast<int>(std::count(word.begin(), word.end(), ']'));
    }
    return units;
}

// The units on lines of at most `width` characters (a longer unit has a line of its own); the
// text starts at column `column` of its first line, and every further line with `indent` spaces.
std::string Fill(const std::vector<std::string>& units, std::size_t column, std::size_t indent,
                 std::size_t width)
{
    std::string out;
    const std::size_t start = column;
    for (const std::string& word : units) {
        const std::size_t length = Characters(word);
        if (column > start && column + 1 + length > width) {
            out += '\n' + std::string(indent, ' ');
            column = indent;
        } else if (column > start) {
            out += ' ';
            ++column;
        }
        out += word;
        column += length;
    }
    return out;
}

std::string WrapParagraph(std::string_view paragraph, std::size_t width)
{
    return Fill(Units(paragraph), 0, 0, width);
}

// `lead` then the text wrapped to kHelpWidth, its further lines under its first character.
std::string Hanging(const std::string& lead, std::string_view text)
{
    const std::size_t indent = Characters(lead);
    return lead + Fill(Units(text), indent, indent, kHelpWidth) + "\n";
}

// An option's line: "  -o, --output=FICHIER    fichier à écrire".
std::string OptionLine(const OptionSyntax& option)
{
    std::string left = "  ";
    left += option.short_name ? std::string("-") + option.short_name + ", " : "    ";
    left += "--" + std::string(option.long_name);
    if (!option.value.empty())
        left += "=" + std::string(option.value);
    left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
    return Hanging(left, QuoteFacts(OptionHelp(option)));
}

}  // namespace

std::string Wrap(std::string_view text, std::size_t width)
{
    const std::string quoted = QuoteFacts(text);
    std::string out;
    for (std::size_t at = 0; at < quoted.size();) {
        const std::size_t end = std::min(quoted.find("\n\n", at), quoted.size());
        std::string_view block = std::string_view(quoted).substr(at, end - at);
        while (block.ends_with('\n'))
            block.remove_suffix(1);
        if (!out.empty())
            out += "\n\n";
        const bool preformatted = block.starts_with("  ") || block.find("\n  ") != block.npos;
        out += preformatted ? std::string(block) : WrapParagraph(block, width);
        at = end + 2;
    }
    return out;
}

std::string UsageLines(std::string_view lead, std::string_view synopsis, std::size_t width)
{
    const std::size_t indent = Characters(lead);
    return std::string(lead) + Fill(SynopsisUnits(synopsis), indent, indent, width) + "\n";
}

std::string CommandHelp(const CommandSyntax& command)
{
    std::string help = UsageLines("Usage : velmora-cli " + std::string(command.name) + " ",
                                  command.synopsis) +
                       "\n" + Wrap(command.description) + "\n\nOptions :\n";
    for (const OptionSyntax& option : command.options)
        help += OptionLine(option);
    help += OptionLine(kHelpOption);
    return help;
}

std::string GeneralHelp()
{
    std::string help = "Usage :\n";
    std::size_t widest = 0;
    for (const CommandSyntax* command : Commands()) {
        help += UsageLines("  velmora-cli " + std::string(command->name) + " ", command->synopsis);
        widest = std::max(widest, command->name.size());
    }
    help += "  velmora-cli --help | --version\n\n";
    help += Wrap(kNumbersHelp) + "\n\n";
    for (const CommandSyntax* command : Commands()) {
        std::string name(command->name);
        name.resize(widest + 3, ' ');
        help += Hanging("  " + name, QuoteFacts(command->summary));
    }
    help += "\n« velmora-cli COMMANDE --help » décrit une commande et ses options.\n\n";
    help += Wrap("Code de sortie : 0 réussi, 1 texte refusé, enregistrement ou écriture impossible "
                 "(batch : une ligne au moins en erreur ; decode : un fichier au moins illisible), "
                 "2 mauvais usage ou entrée illisible ; 128 + N après le signal N (batch "
                 "interrompu).") +
            "\n";
    return help;
}

}  // namespace velmora::cli
