// SPDX-License-Identifier: MIT
// Every French sentence of label sheets, once: XML and template reading, templates refused, label
// layout and the sheet writer. Like the engine's other messages they carry no final period
// (DisplayText adds it) and insert the texts they quote unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::msg {

// XML reading: "XML incorrect, ligne N : <reason>".
std::string XmlAt(std::size_t line, std::string_view reason);
std::string XmlTooLarge(std::size_t max_bytes);
std::string XmlEncoding(std::string_view encoding);
std::string XmlUnexpected(std::string_view what);            // "« X » inattendu"
std::string XmlEndTag(std::string_view found, std::string_view open);
std::string XmlRepeatedAttribute(std::string_view name);
std::string XmlUnknownEntity(std::string_view entity);
std::string XmlBadCharacterReference(std::string_view reference);
std::string XmlTooDeep(int max_depth);
inline constexpr std::string_view kXmlNotUtf8 = "octets qui ne sont pas de l'UTF-8";
inline constexpr std::string_view kXmlForbiddenCharacter = "caractère interdit en XML";
inline constexpr std::string_view kXmlEnd = "fin du document inattendue";
inline constexpr std::string_view kXmlNoRoot = "aucun élément";
inline constexpr std::string_view kXmlOutsideRoot = "contenu après l'élément racine";
inline constexpr std::string_view kXmlTextBeforeRoot = "texte avant l'élément racine";
inline constexpr std::string_view kXmlNameExpected = "nom attendu";
inline constexpr std::string_view kXmlEqualsExpected = "« = » attendu après le nom d'attribut";
inline constexpr std::string_view kXmlQuoteExpected = "valeur d'attribut entre guillemets attendue";
inline constexpr std::string_view kXmlLessThanInValue = "« < » dans une valeur d'attribut";
inline constexpr std::string_view kXmlBadDeclaration = "déclaration XML incorrecte";
inline constexpr std::string_view kXmlBadComment = "« -- » dans un commentaire";
inline constexpr std::string_view kXmlCdataEnd = "« ]]> » dans le texte";
inline constexpr std::string_view kXmlMisplacedDoctype = "déclaration de type de document mal placée";

// Lengths: "longueur incorrecte « X »".
std::string BadLength(std::string_view text);

// Templates refused, and why: "modèle « NAME » refusé : <reason>".
std::string TemplateRefused(std::string_view name, std::string_view reason);
std::string ShapeRefused(std::string_view shape);             // "étiquettes rondes (Label-round) ..."
std::string UnknownPaper(std::string_view paper);
std::string MissingAttribute(std::string_view element, std::string_view attribute);
std::string BadAttribute(std::string_view element, std::string_view attribute,
                         std::string_view value);
std::string UnknownEquivalent(std::string_view part);
std::string LabelOffPage(std::size_t label);
std::string TooManyLabels(std::size_t max);
inline constexpr std::string_view kNoLabel = "aucune étiquette";
inline constexpr std::string_view kNoLayout = "aucune disposition (Layout)";
inline constexpr std::string_view kSeveralLabelShapes = "plusieurs formes d'étiquettes";
inline constexpr std::string_view kEquivalentLoop = "équivalences en boucle";
inline constexpr std::string_view kNotTemplateFile =
    "ce n'est pas un fichier de modèles d'étiquettes (Glabels-templates)";
inline constexpr std::string_view kNotPaperFile =
    "ce n'est pas un fichier de formats de papier (Glabels-paper-sizes)";
std::string TemplateNotFound(std::string_view name);          // "modèle inconnu : « NAME »"

// Layout and sheets.
std::string LabelTooSmall(double label_width_mm, double label_height_mm, double needed_width_mm,
                          double needed_height_mm, int dpi);
std::string StartOutOfSheet(long long start, std::size_t labels_per_sheet);
std::string DpiOutOfRange(int dpi, int max_dpi);
std::string WidthOutOfRange(double width_mm);
std::string OffsetOutOfRange(double limit_mm);
std::string CodeOffPage(std::size_t label);
inline constexpr std::string_view kNothingToPrint = "aucune étiquette à imprimer";
inline constexpr std::string_view kSheetTooLarge =
    "planche trop grande pour un seul fichier PDF (10 Go au plus)";

}  // namespace velmora::msg
