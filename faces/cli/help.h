// SPDX-License-Identifier: MIT
// velmora-cli's help, made from the command and option tables (faces/cli/commands.h), the facts
// they quote (faces/cli/facts.h) and nothing else: a command's help lists every option of its
// table; the general help lists every command of the program's table with its summary.
//
// A command's description is paragraphs separated by an empty line; each is wrapped to kHelpWidth
// columns, except a block with lines that begin with two spaces (examples), which is kept as it is.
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

// The command's help: usage line, description, and one line per option.
std::string CommandHelp(const CommandSyntax& command);

// The general help, as --help prints it.
std::string GeneralHelp();

// The text's paragraphs wrapped to `width` characters (UTF-8 characters, not bytes), facts quoted.
std::string Wrap(std::string_view text, std::size_t width = kHelpWidth);

}  // namespace velmora::cli
