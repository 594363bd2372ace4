// SPDX-License-Identifier: MIT
// Every French sentence the user can read in a message, once: the engine's failures, velmora-cli's
// messages and the windows' error boxes all take their texts from here.
//
// A function that takes a text (a box text, a file name) inserts it unchanged. Messages carry no
// final period: the error box and velmora-cli add it by the rule of DisplayText (engine/barcode/errors.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::msg {

// Engine.
std::string NotAnInteger(std::string_view text);       // "'<text>' n'est pas une valeur entière correcte"
std::string CannotCreateFile(std::string_view name);   // "Impossible de créer le fichier <name>"
std::string FileExists(std::string_view name);         // "Le fichier <name> existe déjà"
std::string ResourceNotFound(std::string_view name);   // "Ressource <name> non trouvée"
inline constexpr std::string_view kWriteError = "Erreur d'écriture dans le flux";
inline constexpr std::string_view kOutOfMemory = "Mémoire insuffisante";
inline constexpr std::string_view kUnexpectedError = "Erreur inattendue";
inline constexpr std::string_view kCannotCreateWindow = "Impossible de créer la fenêtre";
// Said when memory is exhausted, without building any text: to standard error, or in the
// system's own message box.
inline constexpr std::string_view kErrorNotShown = "Velmora : une erreur n'a pas pu être affichée.\n";
inline constexpr std::wstring_view kOutOfMemoryBox = L"Mémoire insuffisante.";

// The Windows window.
inline constexpr std::string_view kOutOfResources = "Ressources système insuffisantes";
inline constexpr std::string_view kClipboardFailed =
    "Impossible de copier l'image dans le presse-papiers";
inline constexpr std::string_view kSaveDialogUnavailable =
    "Impossible d'ouvrir le dialogue d'enregistrement";

// Why a file could not be created, written or read; said after a message, following " : ".
enum class FileProblem {
    kNone,
    kFolderNotFound,   // a folder of the path is missing
    kFileNotFound,     // reading: the file is missing
    kPermission,       // creating or writing: no right to do it
    kAccessDenied,     // reading: no right to do it
    kIsFolder,         // writing: the name is a folder's
    kIsFolderToRead,   // reading: the name is a folder's
    kReadOnly,         // the file system is mounted read-only
    kDiskFull,         // no space left
    kQuota,            // the user's disk quota is used up
    kNameTooLong,      // a component or the whole path is too long
    kBadName,          // the file system refuses a character of the name
    kLinkLoop,         // too many symbolic links
    kClosedPipe,       // the reader of a pipe went away
    kInputOutput,      // the device failed
    kFileTooBig,       // the file exceeds what the system allows
    kUnreadable,       // reading failed for another reason
    kOther,            // any other failure
};
std::string_view Reason(FileProblem problem);
// "<message> : <reason>", or the message alone for kNone.
std::string WithReason(std::string_view message, FileProblem problem);

// velmora-cli: wrong use.
inline constexpr std::string_view kTryHelp = "Essayez « velmora-cli --help ».";
std::string TryCommandHelp(std::string_view command);  // "Essayez « velmora-cli <c> --help »."
inline constexpr std::string_view kMissingCommand = "commande manquante";
std::string UnknownCommand(std::string_view command);
std::string UnknownOption(std::string_view option);
std::string AmbiguousOption(std::string_view option, std::string_view candidates);
std::string OptionTakesNoValue(std::string_view option);
std::string OptionNeedsValue(std::string_view option, std::string_view expected);
std::string OptionValueEmpty(std::string_view option, std::string_view expected);
std::string OptionValueWrong(std::string_view option, std::string_view expected,
                             std::string_view given);
std::string ThreeTextsExpected(std::size_t given);
std::string OptionsExclusive(std::string_view first, std::string_view second);
inline constexpr std::string_view kOneInputOnly = "un seul fichier d'entrée à la fois";
inline constexpr std::string_view kFilesExpected =
    "il faut au moins un fichier (ou - pour l'entrée standard)";

// velmora-cli: expected values of options, as said in OptionNeedsValue.
inline constexpr std::string_view kExpectsFileName = "un nom de fichier";
inline constexpr std::string_view kExpectsFolderName = "un nom de dossier";
std::string ExpectsJobs(unsigned most);  // "un nombre de 1 à <most>"

// velmora-cli: input.
inline constexpr std::string_view kStandardInput = "entrée standard";
std::string CannotReadInput(std::string_view name);  // "-" is standard input
inline constexpr std::string_view kFileTooLarge = "fichier trop grand";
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

}  // namespace velmora::msg
