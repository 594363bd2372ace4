// SPDX-License-Identifier: MIT
#include "engine/barcode/failure.h"

#include <array>
#include <cstddef>

namespace velmora {
namespace {

// One row of the table: a reason and its text, in which %1, %2 and so on mark where the arguments
// go. The text is a view of a string literal, so it lasts for the whole run and nothing has to
// free it. When rewording, keep the placeholder numbers, because arguments are matched by position
// and not by order of appearance: kMissingAttribute shows %2 before %1, and kBlockNotUniform uses
// %3 twice.
struct Entry {
    Reason reason;
    std::string_view text;
};

// clang-format off
constexpr std::array kTexts{
    Entry{Reason::kNone, ""},
    Entry{Reason::kOutOfMemory, "Mémoire insuffisante"},

    Entry{Reason::kNotAnInteger, "'%1' n'est pas une valeur entière correcte"},

    Entry{Reason::kPictureSize, "taille %1 × %2 au lieu de %3 × %4 ou d'un multiple entier"},
    Entry{Reason::kBlockNotUniform, "pixel (%1, %2) différent du reste de son bloc de %3 × %3 pixels"},
    Entry{Reason::kBarWidth, "la barre %1 a %2 au lieu de %3 ou %4 (ligne %5)"},
    Entry{Reason::kBarNotEven, "la barre %1 n'a pas la même largeur partout : %2 à la ligne %3, %4 à la ligne %5"},
    Entry{Reason::kBlackColumn, "%1 colonne noire"},
    Entry{Reason::kBlackColumns, "%1 colonnes noires"},
    Entry{Reason::kClosingBarWide, "la barre %1 est large alors qu'elle est toujours étroite"},
    Entry{Reason::kExtraBlackPixel, "pixel noir en trop en (%1, %2)"},
    Entry{Reason::kMissingBlackPixel, "pixel noir manquant en (%1, %2) dans %3"},
    Entry{Reason::kInFrame, "le cadre"},
    Entry{Reason::kInChevronBand, "la bande en chevrons"},

    Entry{Reason::kNoCodeFound, "aucun code Velmora trouvé"},

    Entry{Reason::kUnknownPictureFile, "ce n'est %1"},
    Entry{Reason::kNeitherFile, "ni un fichier %1"},
    Entry{Reason::kPictureTooLarge, "image trop grande (%1 × %2)"},
    Entry{Reason::kNotBmp, "ce n'est pas un fichier BMP"},
    Entry{Reason::kBmpTruncated, "fichier BMP tronqué"},
    Entry{Reason::kBmpBadMasks, "masques de couleur invalides"},
    Entry{Reason::kBmpRunLength, "BMP compressé (RLE) non pris en charge"},
    Entry{Reason::kBmpEmbedded, "BMP contenant une image JPEG ou PNG non pris en charge"},
    Entry{Reason::kBmpCompression, "BMP compressé (méthode %1) non pris en charge"},
    Entry{Reason::kBmpHeaderNotSupported, "en-tête BMP de %1 octets non pris en charge"},
    Entry{Reason::kBmpPlanes, "en-tête BMP invalide (%1 plans au lieu de 1)"},
    Entry{Reason::kBmpBitCount, "BMP à %1 bits par pixel non pris en charge"},
    Entry{Reason::kBmpDimensions, "dimensions invalides (%1 × %2)"},
    Entry{Reason::kBmpPalette, "table de couleurs invalide (%1 couleurs)"},
    Entry{Reason::kBmpPixelOffset, "position des pixels invalide (%1)"},
    Entry{Reason::kBmpColourIndex, "indice de couleur %1 hors de la table de couleurs"},
    Entry{Reason::kNotPng, "ce n'est pas un fichier PNG"},
    Entry{Reason::kPngTruncated, "fichier PNG tronqué"},
    Entry{Reason::kPngDamaged, "fichier PNG endommagé"},
    Entry{Reason::kPngBadChecksum, "fichier PNG endommagé (somme de contrôle fausse)"},
    Entry{Reason::kPngBadData, "fichier PNG endommagé (données compressées invalides)"},
    Entry{Reason::kPngBadFilter, "fichier PNG endommagé (filtre de ligne invalide)"},
    Entry{Reason::kPngBadHeader, "fichier PNG endommagé (en-tête invalide)"},
    Entry{Reason::kPngNoImageData, "fichier PNG endommagé (pas de données d'image)"},
    Entry{Reason::kNotJpeg, "ce n'est pas un fichier JPEG"},
    Entry{Reason::kJpegTruncated, "fichier JPEG tronqué"},
    Entry{Reason::kJpegDamaged, "fichier JPEG endommagé"},
    Entry{Reason::kJpegNoImageData, "fichier JPEG endommagé (pas de données d'image)"},
    Entry{Reason::kJpegKindNotSupported, "JPEG non pris en charge (seuls les JPEG 8 bits séquentiels ou progressifs sont lus)"},
    Entry{Reason::kRasterSize, "taille d'image hors limites"},
    Entry{Reason::kScaleOutOfRange, "facteur d'agrandissement hors limites"},
    Entry{Reason::kDpiOutOfRange, "résolution hors limites"},
    Entry{Reason::kTooLargeForBmp, "image trop grande pour le format BMP"},
    Entry{Reason::kCompressionFailed, "compression PNG impossible"},

    Entry{Reason::kXmlAt, "XML incorrect, ligne %1 : %2"},
    Entry{Reason::kXmlTooLarge, "document XML de plus de %1 Mio"},
    Entry{Reason::kXmlEncoding, "encodage « %1 » non pris en charge (UTF-8 seulement)"},
    Entry{Reason::kXmlUnexpected, "« %1 » inattendu"},
    Entry{Reason::kXmlEndTag, "balise fermante </%1> au lieu de </%2>"},
    Entry{Reason::kXmlRepeatedAttribute, "attribut « %1 » répété"},
    Entry{Reason::kXmlUnknownEntity, "entité inconnue « %1 »"},
    Entry{Reason::kXmlBadCharacterReference, "référence de caractère incorrecte « %1 »"},
    Entry{Reason::kXmlTooDeep, "éléments imbriqués sur plus de %1 niveaux"},
    Entry{Reason::kXmlNotUtf8, "octets qui ne sont pas de l'UTF-8"},
    Entry{Reason::kXmlForbiddenCharacter, "caractère interdit en XML"},
    Entry{Reason::kXmlEnd, "fin du document inattendue"},
    Entry{Reason::kXmlNoRoot, "aucun élément"},
    Entry{Reason::kXmlOutsideRoot, "contenu après l'élément racine"},
    Entry{Reason::kXmlTextBeforeRoot, "texte avant l'élément racine"},
    Entry{Reason::kXmlNameExpected, "nom attendu"},
    Entry{Reason::kXmlEqualsExpected, "« = » attendu après le nom d'attribut"},
    Entry{Reason::kXmlQuoteExpected, "valeur d'attribut entre guillemets attendue"},
    Entry{Reason::kXmlLessThanInValue, "« < » dans une valeur d'attribut"},
    Entry{Reason::kXmlBadDeclaration, "déclaration XML incorrecte"},
    Entry{Reason::kXmlBadComment, "« -- » dans un commentaire"},
    Entry{Reason::kXmlCdataEnd, "« ]]> » dans le texte"},
    Entry{Reason::kXmlMisplacedDoctype, "déclaration de type de document mal placée"},

    Entry{Reason::kTemplateRefused, "modèle « %1 » inutilisable : %2"},
    Entry{Reason::kShapeRefused, "%1 : seules les étiquettes rectangulaires sont prises en charge"},
    Entry{Reason::kRoundLabels, "étiquettes rondes"},
    Entry{Reason::kEllipseLabels, "étiquettes elliptiques"},
    Entry{Reason::kCdLabels, "étiquettes de CD ou DVD"},
    Entry{Reason::kOtherShape, "étiquettes de forme « %1 »"},
    Entry{Reason::kUnknownPaper, "format de papier inconnu « %1 »"},
    Entry{Reason::kMissingAttribute, "attribut « %2 » manquant dans <%1>"},
    Entry{Reason::kBadAttribute, "valeur incorrecte « %3 » pour l'attribut « %2 » de <%1>"},
    Entry{Reason::kUnknownEquivalent, "copie du modèle « %1 », introuvable"},
    Entry{Reason::kLabelOffPage, "l'étiquette %1 déborde de la page"},
    Entry{Reason::kTooManyLabels, "plus de %1 étiquettes par feuille"},
    Entry{Reason::kNoLabel, "aucune étiquette"},
    Entry{Reason::kNoLayout, "aucune disposition (Layout)"},
    Entry{Reason::kSeveralLabelShapes, "plusieurs formes d'étiquettes"},
    Entry{Reason::kEquivalentLoop, "équivalences en boucle"},
    Entry{Reason::kNotTemplateFile, "ce n'est pas un fichier de modèles d'étiquettes (Glabels-templates)"},
    Entry{Reason::kNotPaperFile, "ce n'est pas un fichier de formats de papier (Glabels-paper-sizes)"},
    Entry{Reason::kTemplateNotFound, "modèle d'étiquettes inconnu : « %1 »"},

    Entry{Reason::kLabelTooSmall, "étiquette trop petite pour le code : %1 × %2 mm, il faut au moins %3 × %4 mm à %5 ppp"},
    Entry{Reason::kStartOutOfSheet, "première étiquette %1 hors de la feuille (1 à %2)"},
    Entry{Reason::kSheetDpiOutOfRange, "résolution %1 ppp hors limites (1 à %2)"},
    Entry{Reason::kCodeWidthOutOfRange, "largeur de code %1 mm hors limites"},
    Entry{Reason::kOffsetOutOfRange, "décalage hors limites (au plus %1 mm dans chaque sens)"},
    Entry{Reason::kCodeOffPage, "le code de l'étiquette %1 sort de la page"},
    Entry{Reason::kNothingToPrint, "aucune étiquette à imprimer"},
    Entry{Reason::kSheetTooLarge, "planche trop grande pour un seul fichier PDF (10 Go au plus)"},

    Entry{Reason::kCannotCreateFile, "Impossible de créer le fichier %1"},
    Entry{Reason::kWriteError, "Erreur d'écriture dans le flux"},
    Entry{Reason::kFileExists, "Le fichier %1 existe déjà"},
    Entry{Reason::kInputTooLarge, "fichier trop grand (plus de %1 octets)"},

    Entry{Reason::kFolderNotFound, "dossier introuvable"},
    Entry{Reason::kFileNotFound, "fichier introuvable"},
    Entry{Reason::kPermission, "permission refusée"},
    Entry{Reason::kAccessDenied, "accès refusé"},
    Entry{Reason::kIsFolder, "c'est un dossier"},
    Entry{Reason::kIsFolderToRead, "c'est un dossier, pas un fichier"},
    Entry{Reason::kReadOnly, "système de fichiers en lecture seule"},
    Entry{Reason::kDiskFull, "disque plein"},
    Entry{Reason::kQuota, "quota disque dépassé"},
    Entry{Reason::kNameTooLong, "nom trop long"},
    Entry{Reason::kBadName, "nom refusé par le système de fichiers"},
    Entry{Reason::kLinkLoop, "trop de liens symboliques"},
    Entry{Reason::kClosedPipe, "tube fermé"},
    Entry{Reason::kInputOutput, "erreur d'entrée-sortie"},
    Entry{Reason::kFileTooBig, "fichier trop grand"},
    Entry{Reason::kUnreadable, "lecture impossible"},
    Entry{Reason::kSystemError, "erreur du système"},
};
// clang-format on

// Every reason has its row, at the place of its value.
static_assert([] {
    // A row out of place would make Text give the message of another reason, so the build stops
    // instead. Were the kOutOfMemory row dropped, kNotAnInteger, whose value is 2, would stand at
    // index 1 and fail the test.
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (static_cast<std::size_t>(kTexts[i].reason) != i)
            return false;
    // The loop alone would accept a table cut short, since the rows left are still in place.
    // Requiring kSystemError at the end rules that out as long as it stays the last reason: a new
    // one goes before it, with its row at the matching place.
    return kTexts.back().reason == Reason::kSystemError;
}());

}  // namespace

// Looks the text up by index, with no search and no range check, which relies on the assertion
// above and on the reason being one of the enumerators. The text comes back raw, with its
// placeholders unfilled; kNone gives an empty one. The view may be kept, as it refers to a
// literal.
std::string_view Text(Reason reason) noexcept
{
    return kTexts[static_cast<std::size_t>(reason)].text;
}

// Copies the text of the reason, putting argument n in place of %n: kExtraBlackPixel with "12" and
// "0" gives "pixel noir en trop en (12, 0)". The arguments are copied into the result, so their
// views need to last only for the call. Surplus arguments are ignored.
std::string Describe(Reason reason, std::initializer_list<std::string_view> arguments)
{
    const std::string_view text = Text(reason);
    std::string out;
    // The 16 bytes are room for short arguments; longer ones just make the string grow.
    out.reserve(text.size() + 16);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Turns the digit after the current character into an index: '1' gives 0. A character
        // below '1' gives a negative difference, which becomes a huge unsigned value and so
        // matches no argument. At the end of the text there is no next character to read, and 9
        // stands for no argument, which holds for up to nine of them.
        const std::size_t place = at + 1 < text.size() ? static_cast<std::size_t>(text[at + 1] - '1') : 9;
        if (c == '%' && place < arguments.size()) {
            // The argument goes straight to the output and is not scanned again, so a file name
            // containing "%2" is shown as it is. The extra step skips the digit; only one digit is
            // read, so "%12" would be argument 1 followed by a 2.
            out += arguments.begin()[place];
            ++at;
        } else {
            // A percent sign without a matching argument is ordinary text: with two arguments,
            // "%3" stays "%3" in the message.
            out += c;
        }
    }
    return out;
}

// Joins a finished message and the reason behind it, as in "Erreur d'écriture dans le flux :
// disque plein". No final period is added here; that is left to DisplayText.
std::string WithCause(std::string_view message, Reason cause)
{
    std::string text(message);
    // Without a cause the message is returned unchanged, so no separator is left dangling at its
    // end.
    if (cause != Reason::kNone) {
        text += " : ";
        // The cause is taken as it stands, without arguments, so it should be a reason whose text
        // has no placeholder.
        text += Text(cause);
    }
    return text;
}

// Looks at the last byte only. Letters and digits sort after the period and get one; a closing
// parenthesis, code 41, sorts before it, so "fichier PNG endommagé (en-tête invalide)" stays as it
// is. A text already ending in a period does not get a second.
std::string DisplayText(std::string_view message)
{
    std::string text(message);
    // The empty test must come first, since back() needs at least one character. The cast makes
    // the bytes of accented letters compare as 128 and above, even where char is signed: "tronqué"
    // ends in byte 169 and gets its period.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

}  // namespace velmora
