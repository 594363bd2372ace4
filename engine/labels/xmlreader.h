// SPDX-License-Identifier: MIT
// A small strict reader of XML documents, for label template files.
//
// It accepts well-formed XML 1.0 in UTF-8 made of: an optional XML declaration (version 1.0,
// encoding UTF-8 when one is named), comments, processing instructions, one document type
// declaration before the root (skipped whole, internal subset included: its declarations are not
// used), elements with attributes (single or double quotes), character data and CDATA sections.
// References: the five entities &lt; &gt; &amp; &quot; &apos; and character references &#N; and
// &#xH; of characters XML allows. Attribute values are normalised as XML says (tab, line feed and
// carriage return become spaces); CRLF and lone CR in the document count as line feeds.
//
// Anything else is refused with XmlError and a French reason naming the line: another encoding,
// bytes that are not UTF-8, an unknown entity, a name that does not start like an XML name, a
// mismatched or missing end tag, a repeated attribute, text outside the root, more than
// kMaxXmlDepth nested elements, a document larger than kMaxXmlBytes.
//
// The result keeps elements, their attributes in document order and their character data joined
// (CDATA included); comments and processing instructions are dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/barcode/failure.h"

namespace velmora {

inline constexpr std::size_t kMaxXmlBytes = std::size_t{16} << 20;
inline constexpr int kMaxXmlDepth = 64;

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text;

    // The value of an attribute, or nullptr when the element has none of that name.
    const std::string* Attribute(std::string_view attribute) const noexcept;
};

// A document that is not XML this reader accepts; the message says why and where.
class XmlError : public Exception {
public:
    using Exception::Exception;
};

// The root element of a document; throws XmlError.
XmlElement ReadXml(std::string_view document);

}  // namespace velmora
