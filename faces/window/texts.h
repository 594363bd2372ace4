// SPDX-License-Identifier: MIT
// The windows' own words, the same in the Qt window and the Win32 window, and the one text the
// error box shows for any failure. The engine's and the system's failures say theirs
// (engine/barcode/failure.h).
//
// Texts are UTF-8 and carry no final period: the error box adds it by the rule of DisplayText.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/barcode/failure.h"

namespace velmora::window {

inline constexpr std::string_view kUnexpectedError = "Erreur inattendue";
inline constexpr std::string_view kCannotCreateWindow = "Impossible de créer la fenêtre";
inline constexpr std::string_view kOutOfResources = "Ressources système insuffisantes";
inline constexpr std::string_view kClipboardFailed =
    "Impossible de copier l'image dans le presse-papiers";
inline constexpr std::string_view kClipboardReadFailed = "Impossible de lire le presse-papiers";
inline constexpr std::string_view kPrintFailed = "Impossible d'imprimer";
inline constexpr std::string_view kNoPrinter = "Impossible d'imprimer : aucune imprimante n'est installée";
inline constexpr std::string_view kPageTooSmall =
    "Impossible d'imprimer : la page est trop petite pour le code à sa taille réelle";
inline constexpr std::string_view kSaveDialogUnavailable =
    "Impossible d'ouvrir le dialogue d'enregistrement";
inline constexpr std::string_view kOpenDialogUnavailable = "Impossible d'ouvrir le dialogue d'ouverture";
// The read command (windowmodel.h): the open dialog's title and file type, and the name of the
// clipboard as the source of a picture that shows no code.
inline constexpr std::string_view kOpenDialogTitle = "Ouvrir une image…";
inline constexpr std::string_view kOpenFilterName = "Images";
inline constexpr std::string_view kClipboardSource = "Presse-papiers";
// The name of a picture dropped on the window as data, not as a file.
inline constexpr std::string_view kDroppedSource = "Image déposée";
// Said when memory is exhausted, without building any text: to standard error, or in the
// system's own message box.
inline constexpr std::string_view kErrorNotShown = "Velmora : une erreur n'a pas pu être affichée.\n";
inline constexpr std::wstring_view kOutOfMemoryBox = L"Mémoire insuffisante.";

// The barcode picture's description for a screen reader: "Code-barres des nombres 1, 2 et 3"
// (left, middle, right), and the one before anything is drawn.
std::string PictureDescription(const std::array<std::int32_t, 3>& numbers);
inline constexpr std::string_view kNoPictureDescription = "Aucun code-barres dessiné";

// "Ressource <name> non trouvée"
std::string ResourceNotFoundText(std::string_view name);

// A named resource of the program that cannot be found, the name as its subject.
class ResourceNotFound : public Exception {
public:
    explicit ResourceNotFound(std::string_view name)
        : Exception(ResourceNotFoundText(name), std::string(name))
    {
    }
};

// What the error box shows for any exception, through DisplayText: a Velmora exception's whole
// message, another exception's what(), "Mémoire insuffisante" for std::bad_alloc and
// "Erreur inattendue" for anything else.
std::string ErrorBoxText(const std::exception_ptr& failure);

}  // namespace velmora::window
