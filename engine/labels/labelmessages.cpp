// SPDX-License-Identifier: MIT
#include "engine/labels/labelmessages.h"

#include <cmath>
#include <cstdio>

namespace velmora::msg {
namespace {

std::string Quoted(std::string_view text)
{
    return "« " + std::string(text) + " »";
}

// A length in millimetres as French writes it: one decimal after a comma, none when whole.
std::string Millimetres(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::round(value * 10) / 10);
    std::string result = text;
    if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0)
        result.resize(result.size() - 2);
    for (char& c : result)
        if (c == '.')
            c = ',';
    return result;
}

}  // namespace

std::string XmlAt(std::size_t line, std::string_view reason)
{
    return "XML incorrect, ligne " + std::to_string(line) + " : " + std::string(reason);
}

std::string XmlTooLarge(std::size_t max_bytes)
{
    return "document XML de plus de " + std::to_string(max_bytes >> 20) + " Mio";
}

std::string XmlEncoding(std::string_view encoding)
{
    return "encodage " + Quoted(encoding) + " non pris en charge (UTF-8 seulement)";
}

std::string XmlUnexpected(std::string_view what)
{
    return Quoted(what) + " inattendu";
}

std::string XmlEndTag(std::string_view found, std::string_view open)
{
    return "balise fermante </" + std::string(found) + "> au lieu de </" + std::string(open) + ">";
}

std::string XmlRepeatedAttribute(std::string_view name)
{
    return "attribut " + Quoted(name) + " répété";
}

std::string XmlUnknownEntity(std::string_view entity)
{
    return "entité inconnue " + Quoted(entity);
}

std::string XmlBadCharacterReference(std::string_view reference)
{
    return "référence de caractère incorrecte " + Quoted(reference);
}

std::string XmlTooDeep(int max_depth)
{
    return "éléments imbriqués sur plus de " + std::to_string(max_depth) + " niveaux";
}

std::string BadLength(std::string_view text)
{
    return "longueur incorrecte " + Quoted(text);
}

std::string TemplateRefused(std::string_view name, std::string_view reason)
{
    return "modèle " + Quoted(name) + " inutilisable : " + std::string(reason);
}

std::string ShapeRefused(std::string_view shape)
{
    std::string what;
    if (shape == "Label-round")
        what = "étiquettes rondes";
    else if (shape == "Label-ellipse")
        what = "étiquettes elliptiques";
    else if (shape == "Label-cd")
        what = "étiquettes de CD ou DVD";
    else
        what = "étiquettes de forme " + Quoted(shape);
    return what + " : seules les étiquettes rectangulaires sont prises en charge";
}

std::string UnknownPaper(std::string_view paper)
{
    return "format de papier inconnu " + Quoted(paper);
}

std::string MissingAttribute(std::string_view element, std::string_view attribute)
{
    return "attribut " + Quoted(attribute) + " manquant dans <" + std::string(element) + ">";
}

std::string BadAttribute(std::string_view element, std::string_view attribute,
                         std::string_view value)
{
    return "valeur incorrecte " + Quoted(value) + " pour l'attribut " + Quoted(attribute) +
           " de <" + std::string(element) + ">";
}

std::string UnknownEquivalent(std::string_view part)
{
    return "copie du modèle " + Quoted(part) + ", introuvable";
}

std::string LabelOffPage(std::size_t label)
{
    return "l'étiquette " + std::to_string(label) + " déborde de la page";
}

std::string TooManyLabels(std::size_t max)
{
    return "plus de " + std::to_string(max) + " étiquettes par feuille";
}

std::string TemplateNotFound(std::string_view name)
{
    return "modèle d'étiquettes inconnu : " + Quoted(name);
}

std::string LabelTooSmall(double label_width_mm, double label_height_mm, double needed_width_mm,
                          double needed_height_mm, int dpi)
{
    return "étiquette trop petite pour le code : " + Millimetres(label_width_mm) + " × " +
           Millimetres(label_height_mm) + " mm, il faut au moins " + Millimetres(needed_width_mm) +
           " × " + Millimetres(needed_height_mm) + " mm à " + std::to_string(dpi) + " ppp";
}

std::string StartOutOfSheet(long long start, std::size_t labels_per_sheet)
{
    return "première étiquette " + std::to_string(start) + " hors de la feuille (1 à " +
           std::to_string(labels_per_sheet) + ")";
}

std::string DpiOutOfRange(int dpi, int max_dpi)
{
    return "résolution " + std::to_string(dpi) + " ppp hors limites (1 à " +
           std::to_string(max_dpi) + ")";
}

std::string WidthOutOfRange(double width_mm)
{
    return "largeur de code " + Millimetres(width_mm) + " mm hors limites";
}

std::string OffsetOutOfRange(double limit_mm)
{
    return "décalage hors limites (au plus " + Millimetres(limit_mm) + " mm dans chaque sens)";
}

std::string CodeOffPage(std::size_t label)
{
    return "le code de l'étiquette " + std::to_string(label) + " sort de la page";
}

}  // namespace velmora::msg
