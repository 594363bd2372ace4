// SPDX-License-Identifier: MIT
// velmora-cli's own words: wrong use, input, and the lines of a batch. The engine's and the
// system's failures say theirs (engine/barcode/failure.h).
//
// A function that takes a text (a name, an option) inserts it unchanged. Messages carry no final
// period: velmora-cli adds it by the rule of DisplayText.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli::msg {

// Wrong use.
inline constexpr std::string_view kTryHelp = "Essayez « velmora-cli --help ».";
std::string TryCommandHelp(std::string_view command);  // "Essayez « velmora-cli <c> --help »."
inline constexpr std::string_view kMissingCommand = "commande manquante";
std::string UnknownCommand(std::string_view command);
std::string ThreeTextsExpected(std::size_t given);
std::string OptionsExclusive(std::string_view first, std::string_view second);
inline constexpr std::string_view kOneInputOnly = "un seul fichier d'entrée à la fois";
inline constexpr std::string_view kFilesExpected =
    "il faut au moins un fichier (ou - pour l'entrée standard)";

// What an option's value is, as the parser says it when the value is missing.
inline constexpr std::string_view kExpectsFileName = "un nom de fichier";
inline constexpr std::string_view kExpectsFolderName = "un nom de dossier";

// Input.
inline constexpr std::string_view kStandardInput = "entrée standard";
std::string ShownName(const std::string& path);  // kStandardInput for "-", else the name
std::string CannotReadInput(std::string_view name);  // "-" is standard input
inline constexpr std::string_view kInputFromTerminal =
    "lecture des lignes sur le terminal ; terminez par Ctrl+D (Ctrl+C pour annuler)";

// velmora-cli batch: line errors and summaries.
std::string LineError(long long line, std::string_view message);  // "ligne N : <message>"
std::string FieldCount(std::size_t found);
inline constexpr std::string_view kQuoteNotClosed = "guillemet non fermé";
std::string UnexpectedAfterQuote(std::size_t column);
inline constexpr std::string_view kLineTooLong = "ligne trop longue";
std::string SameFileAsLine(std::string_view path, long long line);
std::string NameHasNul(std::string_view name);
std::string NameIsNoFile(std::string_view name);
std::string NameIsAbsolute(std::string_view name, std::string_view folder);
std::string NameHasDotDot(std::string_view name, std::string_view folder);
std::string NameLeavesThroughLink(std::string_view name, std::string_view folder);
std::string CannotCreateFolder(std::string_view folder);
std::string NotFlushed();
std::string Summary(std::size_t written, std::size_t skipped, std::size_t failed, bool dry_run);
std::string InterruptedSummary(std::size_t written);
inline constexpr std::string_view kFlushing = "mise en sûreté sur le disque…";

// Label templates (velmora-cli sheet --template, velmora-cli templates).
std::string CannotReadTemplateFile(std::string_view path);
std::string InFile(std::string_view path, std::string_view message);  // "FICHIER : <message>"
std::string TemplateNotInFile(std::string_view name, std::string_view path);
std::string NoTemplateInFile(std::string_view path);
std::string SeveralTemplatesInFile(std::string_view path, const std::vector<std::string>& names);
std::string ClosestTemplates(const std::vector<std::string>& names);  // "modèles proches : ..."
inline constexpr std::string_view kTryTemplates =
    "Essayez « velmora-cli templates » pour la liste des modèles.";
std::string OffsetExpected(double limit_mm);
// "Avery L7160 : 21 étiquettes de 63,5 × 38,1 mm, page de 210 × 297 mm"
std::string TemplateLine(std::string_view name, std::size_t labels, double label_width_mm,
                         double label_height_mm, double page_width_mm, double page_height_mm);
std::string RefusedTemplateLine(std::string_view name, std::string_view reason);
std::string NoTemplateMatches(std::string_view filter);
std::string TemplateCount(std::size_t usable, std::size_t refused, bool refused_shown);

// velmora-cli sheet.
inline constexpr std::string_view kStandardOutput = "la sortie standard";
std::string SheetSummary(long long labels, long long pages, std::string_view template_name,
                         std::string_view output, std::size_t skipped);
std::string NoSheetWritten(std::size_t failed);
inline constexpr std::string_view kSheetInterrupted = "interrompu : aucune planche écrite";

}  // namespace velmora::cli::msg
