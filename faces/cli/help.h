// SPDX-License-Identifier: MIT
// velmora-cli's help, made from the command and option tables (faces/cli/commands.h), the facts
// they quote (faces/cli/facts.h) and nothing else: a command's help lists every option of its
// table; the general help lists every command of the program's table with its summary.
//
// Every line fits in kHelpWidth columns, as a terminal of 80 shows it without wrapping: a usage
// line goes on under its first argument, an option's or a command's help under its first word. A
// command's description is paragraphs separated by an empty line; each is wrapped, except a block
// with lines that begin with two spaces (examples), which is kept as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "faces/common/options.h"

namespace velmora::cli {

inline constexpr std::size_t kHelpWidth = 80;

// How GAUCHE, MILIEU and DROITE are read, said in the help of every command that takes them.
inline constexpr std::string_view kNumbersHelp =
    "GAUCHE, MILIEU et DROITE sont les textes des cases « nombre 1 », « nombre 2 » et « nombre 3 » "
    "de la fenêtre, lus exactement comme elle les lit (espaces compris) : entier décimal signé sur "
    "32 bits, ou hexadécimal précédé de $, x, X, 0x ou 0X. Un texte qui commence par - (un nombre "
    "négatif) n'a pas besoin de « -- ».";

// "<lead><synopsis>", cut between the synopsis's words (never inside brackets) so that each line
// fits in `width` characters; the further lines start under the synopsis's first character.
std::string UsageLines(std::string_view lead, std::string_view synopsis,
                       std::size_t width = kHelpWidth);

// The command's help: usage lines, description, and the options' lines.
std::string CommandHelp(const CommandSyntax& command);

// The general help, as --help prints it.
std::string GeneralHelp();

// The text's paragraphs wrapped to `width` characters (UTF-8 characters, not bytes), facts quoted.
std::string Wrap(std::string_view text, std::size_t width = kHelpWidth);

}  // namespace velmora::cli
