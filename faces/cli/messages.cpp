// SPDX-License-Identifier: MIT
#include "faces/cli/messages.h"

#include <algorithm>
#include <initializer_list>

#include "engine/barcode/failure.h"

namespace velmora::cli::msg {
namespace {

std::string Join(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

// "1 image écrite", "2 images écrites": French plural from 2 on.
std::string Count(std::size_t count, std::string_view singular, std::string_view plural)
{
    return std::to_string(count) + " " + std::string(count > 1 ? plural : singular);
}

std::string FolderPhrase(std::string_view folder)
{
    return folder.empty() ? std::string("le dossier courant") : Join({"le dossier ", folder});
}

}  // namespace

std::string TryCommandHelp(std::string_view command)
{
    return Join({"Essayez « velmora-cli ", command, " --help »."});
}

std::string UnknownCommand(std::string_view command)
{
    return Join({"commande inconnue : ", command});
}

std::string ThreeTextsExpected(std::size_t given)
{
    return "il faut exactement trois textes : GAUCHE MILIEU DROITE (" + std::to_string(given) +
           " donnés)";
}

std::string OptionsExclusive(std::string_view first, std::string_view second)
{
    return Join({"les options ", first, " et ", second, " s'excluent"});
}

std::string CannotReadInput(std::string_view name)
{
    return name == "-" ? std::string("Impossible de lire l'entrée standard")
                       : Join({"Impossible de lire le fichier ", name});
}

std::string ShownName(const std::string& path)
{
    return path == "-" ? std::string(kStandardInput) : path;
}

std::string LineError(long long line, std::string_view message)
{
    return Join({"ligne ", std::to_string(line), " : ", message});
}

std::string FieldCount(std::size_t found)
{
    return Join({"3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM facultatif), ",
                 Count(found, "trouvé", "trouvés")});
}

std::string UnexpectedAfterQuote(std::size_t column)
{
    return "caractère inattendu après un guillemet fermant (colonne " + std::to_string(column) +
           ")";
}

std::string SameFileAsLine(std::string_view path, long long line)
{
    return Join({"Le fichier ", path, " est déjà celui de la ligne ", std::to_string(line)});
}

std::string NameHasNul(std::string_view name)
{
    return Join({"Le nom « ", name, " » contient un caractère nul"});
}

std::string NameIsNoFile(std::string_view name)
{
    return Join({"Le nom « ", name, " » ne désigne pas un fichier"});
}

std::string NameIsAbsolute(std::string_view name, std::string_view folder)
{
    return Join({"Le nom « ", name, " » est un chemin absolu ; il doit rester dans ",
                 FolderPhrase(folder)});
}

std::string NameHasDotDot(std::string_view name, std::string_view folder)
{
    return Join({"Le nom « ", name, " » contient « .. » ; il doit rester dans ",
                 FolderPhrase(folder)});
}

std::string NameLeavesThroughLink(std::string_view name, std::string_view folder)
{
    return Join({"Le nom « ", name, " » mène hors du ", FolderPhrase(folder).substr(3),
                 " par un lien symbolique"});
}

std::string CannotCreateFolder(std::string_view folder)
{
    return Join({"Impossible de créer le dossier ", folder});
}

std::string NotFlushed()
{
    return Join({Text(Reason::kWriteError), " : les images n'ont pas pu être mises en sûreté sur le disque"});
}

std::string Summary(std::size_t written, std::size_t skipped, std::size_t failed, bool dry_run)
{
    std::string text = dry_run ? Count(written, "image à écrire", "images à écrire")
                               : Count(written, "image écrite", "images écrites");
    if (skipped > 0)
        text += ", " + Count(skipped, "déjà présente", "déjà présentes");
    return text + ", " + Count(failed, "ligne en erreur", "lignes en erreur");
}

std::string InterruptedSummary(std::size_t written)
{
    return "interrompu : " + Count(written, "image écrite", "images écrites");
}

}  // namespace velmora::cli::msg
