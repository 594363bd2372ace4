// SPDX-License-Identifier: MIT
// The small XML reader: what it keeps of good documents, and the exact reason for bad ones.
#include "engine/labels/xmlreader.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(XmlReader, KeepsElementsAttributesAndText)
{
    // The adjacent literals join into one document. It starts with a UTF-8 byte order mark, and
    // the entity value "<>" puts a ">" inside the DOCTYPE, so skipping to the first ">" would end
    // the declaration too early.
    const XmlElement root = ReadXml(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<!DOCTYPE r SYSTEM \"r.dtd\" [ <!ENTITY x \"<>\"> ]>\n"
        "<!-- a comment -->\n<?style sheet?>\n"
        "<r a='1' b=\"x&amp;y&lt;&gt;&quot;&apos;\" c=\"t\tn\nr\r\ne\">"
        "  <child n=\"&#233;&#xE9;&#x1F600;\"/>text &amp; more<![CDATA[<raw> & ]]><!-- in -->"
        "<child><grand/></child >"
        "</r>\n<!-- after -->\n");
    EXPECT_EQ(root.name, "r");
    // A count of three shows that no attribute is lost or added. The lookups below dereference the
    // returned pointer, which is null for a name the element lacks, as "d" shows.
    ASSERT_EQ(root.attributes.size(), 3u);
    EXPECT_EQ(*root.Attribute("a"), "1");
    EXPECT_EQ(*root.Attribute("b"), "x&y<>\"'");
    EXPECT_EQ(*root.Attribute("c"), "t n r e");  // white space normalised, CRLF one space
    EXPECT_EQ(root.Attribute("d"), nullptr);
    // ASSERT stops the test here, because the lines below index both children.
    ASSERT_EQ(root.children.size(), 2u);
    // Decimal 233 and hexadecimal E9 are the same character, so the bytes C3 A9 come twice;
    // U+1F600 lies beyond FFFF and takes four bytes.
    EXPECT_EQ(*root.children[0].Attribute("n"), "\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(root.children[1].children.at(0).name, "grand");
    // The pieces around the children are joined in document order: two leading spaces, the text
    // with its entity decoded, then the CDATA content taken literally. The comment adds nothing.
    EXPECT_EQ(root.text, "  text & more<raw> & ");
}

TEST(XmlReader, RefusesWithReasonAndLine)
{
    // The line number is part of the expected message: a newline before the error makes it 2. For
    // the bad UTF-8 cases, C3 28 lacks its continuation byte, ED A0 80 would encode the surrogate
    // D800, and C0 AF is an overlong "/". An "&" with no ";" after it is quoted with the rest of
    // the document.
    const struct {
        // Filled from a plain literal, which ends at its first NUL, so a case holding a NUL byte
        // would need an explicit length.
        std::string document;
        std::string message;
    } cases[] = {
        {"", "XML incorrect, ligne 1 : aucun élément"},
        {"<!-- only -->\n", "XML incorrect, ligne 2 : aucun élément"},
        {"hello<r/>", "XML incorrect, ligne 1 : texte avant l'élément racine"},
        {"<r/><s/>", "XML incorrect, ligne 1 : contenu après l'élément racine"},
        {"<r/>x", "XML incorrect, ligne 1 : contenu après l'élément racine"},
        {"<r>\n<a></b></r>", "XML incorrect, ligne 2 : balise fermante </b> au lieu de </a>"},
        {"<r>", "XML incorrect, ligne 1 : fin du document inattendue"},
        {"<r a=\"1", "XML incorrect, ligne 1 : fin du document inattendue"},
        {"<r a=\"1\" a=\"2\"/>", "XML incorrect, ligne 1 : attribut « a » répété"},
        {"<r a=1/>", "XML incorrect, ligne 1 : valeur d'attribut entre guillemets attendue"},
        {"<r a/>", "XML incorrect, ligne 1 : « = » attendu après le nom d'attribut"},
        {"<r a=\"1\"b=\"2\"/>", "XML incorrect, ligne 1 : « b » inattendu"},
        {"<r a=\"<\"/>", "XML incorrect, ligne 1 : « < » dans une valeur d'attribut"},
        {"<1/>", "XML incorrect, ligne 1 : nom attendu"},
        {"<r>&nbsp;</r>", "XML incorrect, ligne 1 : entité inconnue « &nbsp; »"},
        {"<r>a & b</r>", "XML incorrect, ligne 1 : entité inconnue « & b</r> »"},
        {"<r>&#0;</r>", "XML incorrect, ligne 1 : référence de caractère incorrecte « &#0; »"},
        {"<r>&#xD800;</r>",
         "XML incorrect, ligne 1 : référence de caractère incorrecte « &#xD800; »"},
        {"<r>&#x110000;</r>",
         "XML incorrect, ligne 1 : référence de caractère incorrecte « &#x110000; »"},
        {"<r>&#12a;</r>", "XML incorrect, ligne 1 : référence de caractère incorrecte « &#12a; »"},
        {"<r>]]></r>", "XML incorrect, ligne 1 : « ]]> » dans le texte"},
        {"<r><!-- a -- b --></r>", "XML incorrect, ligne 1 : « -- » dans un commentaire"},
        {"<r>\x01</r>", "XML incorrect, ligne 1 : caractère interdit en XML"},
        {"<r>\n\xC3\x28</r>", "XML incorrect, ligne 2 : octets qui ne sont pas de l'UTF-8"},
        {"<r>\xED\xA0\x80</r>", "XML incorrect, ligne 1 : octets qui ne sont pas de l'UTF-8"},
        {"<r>\xC0\xAF</r>", "XML incorrect, ligne 1 : octets qui ne sont pas de l'UTF-8"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>",
         "XML incorrect, ligne 1 : encodage « ISO-8859-1 » non pris en charge (UTF-8 seulement)"},
        {"<?xml encoding=\"UTF-8\"?><r/>", "XML incorrect, ligne 1 : déclaration XML incorrecte"},
        {"<r/><?xml version=\"1.0\"?>", "XML incorrect, ligne 1 : déclaration XML incorrecte"},
        {"<r><!ENTITY x 'y'></r>", "XML incorrect, ligne 1 : « <! » inattendu"},
        {"<!DOCTYPE r><!DOCTYPE r><r/>",
         "XML incorrect, ligne 1 : déclaration de type de document mal placée"},
    };
    for (const auto& c : cases) {
        try {
            // Returning at all is the failure, recorded without stopping the loop. Only XmlError
            // is caught, so another exception type would leave the loop and skip the remaining
            // cases.
            ReadXml(c.document);
            ADD_FAILURE() << "accepted: " << c.document;
        } catch (const XmlError& error) {
            EXPECT_EQ(error.Message(), c.message) << c.document;
        }
    }
}

TEST(XmlReader, BoundsDepthAndSize)
{
    std::string deep;
    // Exactly kMaxXmlDepth nested elements, which must still be accepted.
    for (int i = 0; i < kMaxXmlDepth; ++i)
        deep += "<a>";
    for (int i = 0; i < kMaxXmlDepth; ++i)
        deep += "</a>";
    EXPECT_EQ(ReadXml(deep).name, "a");
    try {
        // One more pair of tags around the same string goes a single level past the limit.
        ReadXml("<a>" + deep + "</a>");
        ADD_FAILURE() << "accepted " << kMaxXmlDepth + 1 << " levels";
    } catch (const XmlError& error) {
        // The 64 is written out, so changing kMaxXmlDepth means changing this text too.
        EXPECT_EQ(error.Message(), "XML incorrect, ligne 1 : éléments imbriqués sur plus de 64 niveaux");
    }

    // The spaces alone fill kMaxXmlBytes; the tags add 3 + 4 bytes, which puts the document 7
    // bytes over.
    std::string large = "<r>" + std::string(kMaxXmlBytes, ' ') + "</r>";
    try {
        ReadXml(large);
        ADD_FAILURE() << "accepted a document of " << large.size() << " bytes";
    } catch (const XmlError& error) {
        // Unlike the other refusals, this one names no line.
        EXPECT_EQ(error.Message(), "document XML de plus de 16 Mio");
    }
}

}  // namespace
}  // namespace velmora
