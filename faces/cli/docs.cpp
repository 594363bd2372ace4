// SPDX-License-Identifier: MIT
// velmora-cli-docs: writes velmora-cli's manual pages and bash completion at build time from their
// templates, with what comes from the program's tables filled in, so that they say what the help
// says and a new option or format needs no edit there.
//
//   velmora-cli-docs TEMPLATE OUTPUT
//
// In the template, every "@NAME@" of a fact (faces/cli/facts.h) is replaced by its value, and a
// line that is only one of these markers by a block made from the tables:
//   @SYNOPSIS@       the manual's synopsis: one line per command, then the program's options
//   @OPTIONS@        the manual's options: a subsection per command, an entry per option
//   @COMMAND_NAMES@  (anywhere in a line) the commands' names, spaced
//   @OPTION_TABLE@   the completion's table: [command]="its options", "--" for the commands whose
//                    texts may begin with "-"
// Exit status 0, or 1 when the template cannot be read or the output written.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "faces/cli/commands.h"
#include "faces/cli/facts.h"
#include "faces/common/options.h"

namespace velmora::cli {
namespace {

// Roff text: a "-" that begins a word (an option, a minus), and every "-" of an option's name, is
// a minus sign; any other is a hyphen.
std::string Roff(std::string_view text)
{
    std::string out;
    bool option = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool in_word = i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])) != 0;
        if (c == '-' && !in_word)
            option = true;
        else if (c != '-' && std::isalnum(static_cast<unsigned char>(c)) == 0)
            option = false;
        if (c == '-' && option)
            out += "\\-";
        else if (c == '\\')
            out += "\\e";
        else
            out += c;
    }
    return out;
}

// A synopsis in roff fonts: options bold, the operands' names (upper case) italic.
std::string SynopsisLine(std::string_view command, std::string_view synopsis)
{
    std::string line = "\\fBvelmora\\-cli";
    if (!command.empty())
        line += " " + std::string(command);
    line += "\\fR";
    std::istringstream words{std::string(synopsis)};
    for (std::string word; words >> word;) {
        std::string before, after;
        while (!word.empty() && word.front() == '[') {
            before += '[';
            word.erase(0, 1);
        }
        while (!word.empty() && (word.back() == ']' || word.back() == '.')) {
            after.insert(after.begin(), word.back());
            word.pop_back();
        }
        const bool option = word.starts_with("-");
        const bool name = !word.empty() && std::isupper(static_cast<unsigned char>(word[0])) != 0;
        line += " " + before;
        if (option)
            line += "\\fB" + Roff(word) + "\\fR";
        else if (name)
            line += "\\fI" + word + "\\fR";
        else
            line += Roff(word);
        line += after;
    }
    return line + "\n.br\n";
}

std::string Synopsis()
{
    std::string block;
    for (const CommandSyntax* command : Commands())
        block += SynopsisLine(command->name, command->synopsis);
    block += SynopsisLine("", "[COMMANDE] -h | --help");
    for (const OptionSyntax& option : kProgramSyntax.options)
        block += SynopsisLine("", "--" + std::string(option.long_name));
    return block;
}

// ".BR \-o ", " \-\-output =\fIFICHIER\fR", then the help and what the manual adds.
std::string OptionEntry(const OptionSyntax& option)
{
    std::string entry = ".TP\n.BR ";
    if (option.short_name != '\0')
        entry += "\\-" + std::string(1, option.short_name) + " \", \" ";
    entry += Roff("--" + std::string(option.long_name));
    if (!option.value.empty())
        entry += " =\\fI" + std::string(option.value) + "\\fR";
    entry += "\n" + Roff(QuoteFacts(OptionHelp(option))) + ".";
    if (!option.manual.empty())
        entry += " " + QuoteFacts(option.manual);
    return entry + "\n";
}

std::string Options()
{
    std::string block;
    for (const CommandSyntax* command : Commands()) {
        if (command->options.empty())
            continue;
        block += ".SS " + std::string(command->name) + "\n";
        for (const OptionSyntax& option : command->options)
            block += OptionEntry(option);
    }
    return block;
}

std::string OptionTable()
{
    std::string block;
    for (const CommandSyntax* command : Commands()) {
        std::string words;
        for (const OptionSyntax& option : command->options) {
            if (option.short_name != '\0')
                words += std::string("-") + option.short_name + " ";
            words += "--" + std::string(option.long_name) + " ";
        }
        if (command->numeric_operands)
            words += "-- ";
        if (!words.empty())
            words.pop_back();
        block += "  [" + std::string(command->name) + "]=\"" + words + "\"\n";
    }
    return block;
}

std::string CommandNames()
{
    std::string names;
    for (const CommandSyntax* command : Commands())
        names += (names.empty() ? "" : " ") + std::string(command->name);
    return names;
}

std::string Fill(const std::string& template_text)
{
    std::string out;
    std::istringstream lines(template_text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "@SYNOPSIS@") {
            out += Synopsis();
        } else if (line == "@OPTIONS@") {
            out += Options();
        } else if (line == "@OPTION_TABLE@") {
            out += OptionTable();
        } else {
            for (std::size_t at; (at = line.find("@COMMAND_NAMES@")) != std::string::npos;)
                line.replace(at, 15, CommandNames());
            out += QuoteFacts(line) + "\n";
        }
    }
    return out;
}

}  // namespace
}  // namespace velmora::cli

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Utilisation : velmora-cli-docs MODÈLE SORTIE\n", stderr);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    if (!input) {
        std::fprintf(stderr, "velmora-cli-docs: impossible de lire %s\n", argv[1]);
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << velmora::cli::Fill(text);
    output.close();
    if (!output) {
        std::fprintf(stderr, "velmora-cli-docs: impossible d'écrire %s\n", argv[2]);
        return 1;
    }
    return 0;
}
