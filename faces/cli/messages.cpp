// SPDX-License-Identifier: MIT
#include "faces/cli/messages.h"

#include <algorithm>
#include <initializer_list>

#include "engine/barcode/failure.h"
#include "engine/labels/labeltemplate.h"

namespace velmora::cli::msg {
namespace {

// Builds the French messages that the command line prints, as plain strings without printing them.
// Join glues pieces together, Count picks singular or plural, and FolderPhrase names a folder; the
// other functions mostly fill one sentence through them. Join takes views and returns an owned
// string, so temporaries such as a std::to_string result may be passed directly, since they live
// until the call's full expression ends.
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
    // Zero takes the singular, as French wants: "0 image écrite".
    return std::to_string(count) + " " + std::string(count > 1 ? plural : singular);
}

std::string FolderPhrase(std::string_view folder)
{
    // An empty folder name stands for the current folder. Both results must begin with "le ",
    // because NameLeavesThroughLink cuts that article off.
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
    // "-" gets a phrase of its own, so that the message does not speak of a file called "-".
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
    // Only the number found is inflected: 1 gives "1 trouvé", 5 gives "5 trouvés".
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
    // substr(3) removes "le " so that "hors du" can take its place: folder "out" gives "mène hors
    // du dossier out".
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
    // A dry run changes only the wording of the first count, as nothing has been written then.
    std::string text = dry_run ? Count(written, "image à écrire", "images à écrire")
                               : Count(written, "image écrite", "images écrites");
    // Files already present are mentioned only when there are some, while the error count is given
    // even at zero: 2 written, 0 skipped and 1 failed give "2 images écrites, 1 ligne en erreur".
    if (skipped > 0)
        text += ", " + Count(skipped, "déjà présente", "déjà présentes");
    return text + ", " + Count(failed, "ligne en erreur", "lignes en erreur");
}

std::string InterruptedSummary(std::size_t written)
{
    return "interrompu : " + Count(written, "image écrite", "images écrites");
}

std::string CannotReadTemplateFile(std::string_view path)
{
    return Join({"Impossible de lire le fichier de modèles ", path});
}

std::string InFile(std::string_view path, std::string_view message)
{
    return Join({path, " : ", message});
}

std::string TemplateNotInFile(std::string_view name, std::string_view path)
{
    return Join({"aucun modèle « ", name, " » dans le fichier ", path});
}

std::string NoTemplateInFile(std::string_view path)
{
    return Join({"aucun modèle d'étiquettes dans le fichier ", path});
}

std::string SeveralTemplatesInFile(std::string_view path, const std::vector<std::string>& names)
{
    // Bounds the message's length for a file with many templates; the total is still given in
    // full. Four names a, b, c and d are shown as "a, b, c…" after the count 4.
    constexpr std::size_t kShown = 3;
    std::string list;
    for (std::size_t i = 0; i < std::min(names.size(), kShown); ++i)
        list += (i > 0 ? ", " : "") + names[i];
    if (names.size() > kShown)
        list += "…";
    // The path appears a second time, so that the user can copy the suggested PATH#NOM form and
    // replace only the name.
    return Join({"le fichier ", path, " contient ", std::to_string(names.size()),
                 " modèles (", list, ") : choisissez-en un avec « ", path, "#NOM »"});
}

std::string ClosestTemplates(const std::vector<std::string>& names)
{
    std::string text = "modèles proches : ";
    // The separator carries the opening quote, so every name ends up in its own pair: « A », « B
    // ». With no names only the introduction remains, so the list should not be empty.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += Join({i > 0 ? ", « " : "« ", names[i], " »"});
    return text;
}

std::string OffsetExpected(double limit_mm)
{
    // The same text serves for both bounds with a minus sign put before the first, so the limit
    // must not be negative: 20 gives "de -20 à 20".
    const std::string limit = MillimetresText(limit_mm);
    return Join({"deux nombres de millimètres X,Y de -", limit, " à ", limit,
                 " (par exemple 0.5,-1)"});
}

std::string TemplateLine(std::string_view name, std::size_t labels, double label_width_mm,
                         double label_height_mm, double page_width_mm, double page_height_mm)
{
    // Width comes before height for both the label and the page; swapping two arguments would
    // compile, as all four are doubles.
    return Join({name, " : ", Count(labels, "étiquette", "étiquettes"), " de ",
                 MillimetresText(label_width_mm), " × ", MillimetresText(label_height_mm),
                 " mm, page de ", MillimetresText(page_width_mm), " × ",
                 MillimetresText(page_height_mm), " mm"});
}

std::string RefusedTemplateLine(std::string_view name, std::string_view reason)
{
    return Join({name, " : refusé, ", reason});
}

std::string NoTemplateMatches(std::string_view filter)
{
    return Join({"aucun modèle ne contient « ", filter, " »"});
}

std::string TemplateCount(std::size_t usable, std::size_t refused, bool refused_shown)
{
    std::string text = Count(usable, "modèle utilisable", "modèles utilisables");
    // Refused templates are counted whenever there are some; the hint about --all is added only if
    // the list did not already show them.
    if (refused > 0)
        text += Join({", ", Count(refused, "refusé", "refusés"),
                      refused_shown ? "" : " (--all les montre)"});
    return text;
}

std::string SheetSummary(long long labels, long long pages, std::string_view template_name,
                         std::string_view output, std::size_t skipped)
{
    // The casts suit Count's unsigned parameter, so both numbers must be zero or more; a negative
    // one would turn into a huge count.
    std::string text = Join({Count(static_cast<std::size_t>(labels), "étiquette", "étiquettes"),
                             " sur ", Count(static_cast<std::size_t>(pages), "feuille", "feuilles"),
                             " ", template_name, " dans ", output});
    // Says how many lines were passed over, so that a sheet with fewer labels than input lines is
    // explained; nothing is added at zero.
    if (skipped > 0)
        text += Join({", ", Count(skipped, "ligne en erreur passée", "lignes en erreur passées")});
    return text;
}

std::string NoSheetWritten(std::size_t failed)
{
    // Names the option that prints the valid lines in spite of the failed ones.
    return Join({"aucune planche écrite : ", Count(failed, "ligne en erreur", "lignes en erreur"),
                 " (--skip-errors imprime les autres)"});
}

}  // namespace velmora::cli::msg
