// SPDX-License-Identifier: MIT
#include "engine/labels/xmlreader.h"

#include <algorithm>
#include <cstdint>

#include "engine/barcode/utf8.h"

namespace velmora {

// Turns the text of a document into a tree of elements that own copies of their names, attributes
// and text. The parser first checks every byte, then moves one shared position forward through the
// prologue, the root element and what follows it. Elements are read by recursion, and a failure
// anywhere throws at once, so no partial tree comes out. The character check has to come first,
// because the later steps compare single bytes and take a zero byte to mean the end.
const std::string* XmlElement::Attribute(std::string_view attribute) const noexcept
{
    for (const auto& [key, value] : attributes)
        if (key == attribute)
            return &value;
    return nullptr;
}

namespace {

// Code points XML 1.0 allows in a document.
bool IsXmlChar(std::uint32_t c) noexcept
{
    // The gaps are the other control characters, the surrogates 0xD800 to 0xDFFF, and 0xFFFE and
    // 0xFFFF. Zero is refused too, which Peek relies on.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Does not check its input: a surrogate or a value above 0x10FFFF would give bytes that are not
// UTF-8, so Reference calls IsXmlChar first.
void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The shift binds before the or: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Four, six and six bits: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names: ASCII letters, '_' and ':' or any non-ASCII character first; then also digits, '-' and '.'.
bool IsNameStart(char c) noexcept
{
    // The cast is needed where char is signed: bytes from 0x80 up would be negative and the last
    // comparison would fail.
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || byte >= 0x80;
}

// The later bytes of a multi-byte character are all 0x80 or more, so a name is never cut inside a
// character.
bool IsNameChar(char c) noexcept
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Each reading method expects the position at the start of its construct and leaves it just after
// the end, so callers can chain them without adjusting it.
class Parser {
public:
    explicit Parser(std::string_view document) : text_(document) {}

    XmlElement Document()
    {
        CheckCharacters();
        // The byte order mark is skipped only at the very start. Elsewhere it is an ordinary
        // character.
        if (Starts("\xEF\xBB\xBF"))
            pos_ += 3;
        // The white space test keeps a target such as "xml-stylesheet" out of Declaration; it is
        // read below as a processing instruction.
        if (Starts("<?xml") && pos_ + 5 < text_.size() && IsSpace(text_[pos_ + 5]))
            Declaration();
        bool doctype_seen = false;
        for (;;) {
            SkipSpaces();
            // Text is qualified because the member function of that name would hide the one that
            // words a reason.
            if (AtEnd())
                Fail(velmora::Text(Reason::kXmlNoRoot));
            // The longer openings are tested before the lone '<', which would match them all and
            // send comments and instructions to Element.
            if (Starts("<!--")) {
                Comment();
            } else if (Starts("<?")) {
                ProcessingInstruction();
            } else if (Starts("<!DOCTYPE")) {
                if (doctype_seen)
                    Fail(velmora::Text(Reason::kXmlMisplacedDoctype));
                doctype_seen = true;
                Doctype();
            } else if (Peek() == '<') {
                break;
            } else {
                Fail(velmora::Text(Reason::kXmlTextBeforeRoot));
            }
        }
        // The root counts as depth 1. The loop above stops without consuming its '<', which
        // Element expects.
        XmlElement root = Element(1);
        for (;;) {
            SkipSpaces();
            if (AtEnd())
                return root;
            if (Starts("<!--"))
                Comment();
            else if (Starts("<?"))
                ProcessingInstruction();
            else
                Fail(velmora::Text(Reason::kXmlOutsideRoot));
        }
    }

private:
    [[noreturn]] void Fail(std::string_view reason) const { FailAt(pos_, reason); }
    [[noreturn]] void FailAt(std::size_t at, std::string_view reason) const
    {
        const std::size_t end = std::min(at, text_.size());
        const auto line = 1 + static_cast<std::size_t>(
                                  std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        throw XmlError(DescribeWith(Reason::kXmlAt, line, reason));
    }

    bool AtEnd() const noexcept { return pos_ >= text_.size(); }
    // The zero returned at the end cannot be mistaken for a character of the document, since
    // CheckCharacters has refused zero bytes.
    char Peek() const noexcept { return AtEnd() ? '\0' : text_[pos_]; }
    bool Starts(std::string_view what) const noexcept
    {
        // substr throws when the position is past the end, and in a noexcept function that ends
        // the program. The position must therefore stay at or below the size; at the size itself
        // the piece is empty and nothing matches.
        return text_.substr(pos_, what.size()) == what;
    }
    void Expect(std::string_view what)
    {
        if (AtEnd())
            Fail(velmora::Text(Reason::kXmlEnd));
        // The message quotes a whole character, not its first byte, so that it stays valid UTF-8.
        if (!Starts(what))
            Fail(Describe(Reason::kXmlUnexpected, {text_.substr(pos_, Utf8Length(text_, pos_))}));
        pos_ += what.size();
    }
    void SkipSpaces() noexcept
    {
        while (!AtEnd() && IsSpace(text_[pos_]))
            ++pos_;
    }
    // Moves past the next `end`, failing at the end of the document; returns what came before.
    std::string_view Until(std::string_view end)
    {
        const std::size_t found = text_.find(end, pos_);
        if (found == std::string_view::npos) {
            // Moving to the end makes the error name the document's last line instead of the line
            // where the construct opened.
            pos_ = text_.size();
            Fail(velmora::Text(Reason::kXmlEnd));
        }
        const std::string_view before = text_.substr(pos_, found - pos_);
        pos_ = found + end.size();
        return before;
    }

    // The whole document must be UTF-8 of characters XML allows; checked once, so that the rest
    // works on bytes.
    void CheckCharacters() const
    {
        for (std::size_t i = 0; i < text_.size();) {
            const std::size_t length = Utf8Length(text_, i);
            if (length == 0)
                FailAt(i, velmora::Text(Reason::kXmlNotUtf8));
            std::uint32_t c = static_cast<unsigned char>(text_[i]);
            if (length > 1) {
                // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
                // 0x07 for four. With C3 A9 this leaves 3, and the loop makes 3 << 6 | 0x29 =
                // 0xE9.
                c &= 0x3Fu >> (length - 1);
                for (std::size_t k = 1; k < length; ++k)
                    c = c << 6 | (static_cast<unsigned char>(text_[i + k]) & 0x3Fu);
            }
            if (!IsXmlChar(c))
                FailAt(i, velmora::Text(Reason::kXmlForbiddenCharacter));
            i += length;
        }
    }

    std::string_view Name()
    {
        if (AtEnd())
            Fail(velmora::Text(Reason::kXmlEnd));
        if (!IsNameStart(text_[pos_]))
            Fail(velmora::Text(Reason::kXmlNameExpected));
        const std::size_t start = pos_;
        while (!AtEnd() && IsNameChar(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>: only version and an UTF-8
    // encoding matter.
    void Declaration()
    {
        pos_ += 5;
        bool version = false;
        for (;;) {
            SkipSpaces();
            if (Starts("?>")) {
                pos_ += 2;
                break;
            }
            const std::string_view name = Name();
            const std::string value = AttributeValue();
            // A version of another form, such as "2.0" or "1.10", fails this test and falls to the
            // last branch, which refuses it.
            if (name == "version" && value.size() == 3 && value.substr(0, 2) == "1.") {
                version = true;
            } else if (name == "encoding") {
                // Lower case is for the comparison only; the message quotes the value as written.
                std::string lower = value;
                for (char& c : lower)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
                if (lower != "utf-8" && lower != "utf8")
                    Fail(Describe(Reason::kXmlEncoding, {value}));
            } else if (name != "standalone") {
                Fail(velmora::Text(Reason::kXmlBadDeclaration));
            }
        }
        if (!version)
            Fail(velmora::Text(Reason::kXmlBadDeclaration));
    }

    void Comment()
    {
        pos_ += 4;
        const std::size_t start = pos_;
        const std::string_view body = Until("-->");
        // XML forbids "--" inside a comment and a '-' just before the closing "-->". When only the
        // latter occurs, dashes is npos and the minimum picks the last byte of the body.
        const std::size_t dashes = body.find("--");
        if (dashes != std::string_view::npos || (!body.empty() && body.back() == '-'))
            FailAt(start + std::min(dashes, body.size() - 1), velmora::Text(Reason::kXmlBadComment));
    }

    void ProcessingInstruction()
    {
        pos_ += 2;
        const std::string_view target = Name();
        // Setting bit 0x20 folds ASCII case, so "XML" and "xMl" are refused as well: the name is
        // reserved for the declaration at the start.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
            (target[2] | 0x20) == 'l')
            Fail(velmora::Text(Reason::kXmlBadDeclaration));
        if (!Starts("?>") && !IsSpace(Peek()))
            Fail(velmora::Text(Reason::kXmlNameExpected));
        Until("?>");
    }

    // <!DOCTYPE name ... [ internal subset ] >, skipped: quoted strings and the bracketed subset
    // may hold '>'.
    void Doctype()
    {
        pos_ += 9;
        int depth = 0;
        char quote = 0;
        // In <!DOCTYPE a [<!ENTITY b ">">]>, the first '>' is quoted and the second lies at depth
        // 1, so only the last one ends the declaration.
        for (; !AtEnd(); ++pos_) {
            const char c = text_[pos_];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                // The return skips the loop's own increment, so the '>' is stepped over here.
                ++pos_;
                return;
            }
        }
        Fail(velmora::Text(Reason::kXmlEnd));
    }

    // A reference after '&': appended to out.
    void Reference(std::string& out)
    {
        const std::size_t start = pos_;
        ++pos_;
        const std::size_t semicolon = text_.find(';', pos_);
        // A reference has to close before any of these characters. Otherwise a bare '&' would pair
        // with a semicolon far away, as in "a & b; c".
        const std::size_t end = text_.find_first_of("<&\"' \t\r\n", pos_);
        if (semicolon == std::string_view::npos || (end != std::string_view::npos && end < semicolon))
            FailAt(start, Describe(Reason::kXmlUnknownEntity,
                                   {text_.substr(start, std::min<std::size_t>(text_.size() - start, 16))}));
        const std::string_view body = text_.substr(pos_, semicolon - pos_);
        const std::string_view whole = text_.substr(start, semicolon + 1 - start);
        pos_ = semicolon + 1;
        if (!body.empty() && body[0] == '#') {
            const bool hex = body.size() > 1 && body[1] == 'x';
            const std::string_view digits = body.substr(hex ? 2 : 1);
            std::uint32_t value = 0;
            // Eight digits fit in 32 bits even in hexadecimal. A longer number may wrap in the
            // loop, but ok is already false and it is refused, leading zeros included.
            bool ok = !digits.empty() && digits.size() <= 8;
            for (char c : digits) {
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0) {
                    ok = false;
                    break;
                }
                value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
            }
            if (!ok || !IsXmlChar(value))
                FailAt(start, Describe(Reason::kXmlBadCharacterReference, {whole}));
            // What a reference yields is appended as it is and not read again: "&amp;lt;" gives
            // the text "&lt;", and "&#10;" in an attribute stays a line feed where a typed one
            // becomes a space.
            AppendUtf8(out, value);
            return;
        }
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [name, c] : kEntities) {
            if (body == name) {
                out += c;
                return;
            }
        }
        FailAt(start, Describe(Reason::kXmlUnknownEntity, {whole}));
    }

    std::string AttributeValue()
    {
        SkipSpaces();
        if (Peek() != '=')
            Fail(velmora::Text(AtEnd() ? Reason::kXmlEnd : Reason::kXmlEqualsExpected));
        ++pos_;
        SkipSpaces();
        const char quote = Peek();
        if (quote != '"' && quote != '\'')
            Fail(velmora::Text(AtEnd() ? Reason::kXmlEnd : Reason::kXmlQuoteExpected));
        ++pos_;
        std::string value;
        for (;;) {
            if (AtEnd())
                Fail(velmora::Text(Reason::kXmlEnd));
            const char c = text_[pos_];
            // Only the quote that opened the value closes it; the other kind is kept as a
            // character.
            if (c == quote) {
                ++pos_;
                return value;
            }
            if (c == '<')
                Fail(velmora::Text(Reason::kXmlLessThanInValue));
            if (c == '&') {
                Reference(value);
                continue;
            }
            // CRLF counts as one line feed, and every white space character becomes a space.
            if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
                ++pos_;
            value += IsSpace(c) ? ' ' : c;
            ++pos_;
        }
    }

    // Character data up to the next '<', into out.
    void Text(std::string& out)
    {
        // Stops at the end of the document without failing; Element decides that the end is an
        // error there.
        while (!AtEnd() && text_[pos_] != '<') {
            const char c = text_[pos_];
            if (c == '&') {
                Reference(out);
                continue;
            }
            if (c == ']' && Starts("]]>"))
                Fail(velmora::Text(Reason::kXmlCdataEnd));
            // Both CRLF and a lone CR give one line feed.
            if (c == '\r') {
                out += '\n';
                ++pos_;
                if (Peek() == '\n')
                    ++pos_;
                continue;
            }
            out += c;
            ++pos_;
        }
    }

    XmlElement Element(int depth)
    {
        // Checked before anything is read, so recursion stops at a fixed depth: 64 nested elements
        // pass, the 65th is refused.
        if (depth > kMaxXmlDepth)
            Fail(DescribeWith(Reason::kXmlTooDeep, kMaxXmlDepth));
        Expect("<");
        XmlElement element;
        element.name = Name();
        for (;;) {
            // Compared after the spaces are skipped: in <a b="1"c="2"> nothing is skipped before
            // c, so it is refused. The two tag endings are tested first because they need no space
            // before them.
            const std::size_t before = pos_;
            SkipSpaces();
            if (Starts("/>")) {
                pos_ += 2;
                return element;
            }
            if (Peek() == '>') {
                ++pos_;
                break;
            }
            if (AtEnd())
                Fail(velmora::Text(Reason::kXmlEnd));
            if (pos_ == before)  // attributes are separated by white space
                Fail(Describe(Reason::kXmlUnexpected, {text_.substr(pos_, Utf8Length(text_, pos_))}));
            const std::size_t name_at = pos_;
            std::string name(Name());
            // Checked before the value is read, at the position of the second name, so the error
            // points to the repetition.
            if (element.Attribute(name) != nullptr)
                FailAt(name_at, Describe(Reason::kXmlRepeatedAttribute, {name}));
            std::string value = AttributeValue();
            element.attributes.emplace_back(std::move(name), std::move(value));
        }
        for (;;) {
            // Appends at each turn, so text around a child is joined: <a>x<b/>y</a> gives "xy" for
            // a, and the place of b in it is not kept.
            Text(element.text);
            if (AtEnd())
                Fail(velmora::Text(Reason::kXmlEnd));
            if (Starts("</")) {
                pos_ += 2;
                const std::size_t name_at = pos_;
                const std::string_view name = Name();
                // Names are compared byte for byte, so case matters.
                if (name != element.name)
                    FailAt(name_at, Describe(Reason::kXmlEndTag, {name, element.name}));
                SkipSpaces();
                Expect(">");
                return element;
            }
            if (Starts("<!--")) {
                Comment();
            } else if (Starts("<![CDATA[")) {
                pos_ += 9;
                const std::string_view data = Until("]]>");
                // Only line ends are changed here; '&' and '<' are plain characters in a CDATA
                // section.
                for (std::size_t i = 0; i < data.size(); ++i) {
                    if (data[i] == '\r') {
                        element.text += '\n';
                        if (i + 1 < data.size() && data[i + 1] == '\n')
                            ++i;
                    } else {
                        element.text += data[i];
                    }
                }
            } else if (Starts("<?")) {
                // The test for "<!" after this one catches what the comment and CDATA tests left,
                // such as a document type inside an element.
                ProcessingInstruction();
            } else if (Starts("<!")) {
                Fail(Describe(Reason::kXmlUnexpected, {"<!"}));
            } else {
                element.children.push_back(Element(depth + 1));
            }
        }
    }

    // Not owned: the document must outlive the parser, and the views returned by Name and Until
    // point into it.
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// The result holds its own strings, so the caller may release the document afterwards. A document
// of exactly kMaxXmlBytes is accepted; the shift by 20 gives the limit in MiB, 16, for the
// message.
XmlElement ReadXml(std::string_view document)
{
    if (document.size() > kMaxXmlBytes)
        throw XmlError(DescribeWith(Reason::kXmlTooLarge, kMaxXmlBytes >> 20));
    return Parser(document).Document();
}

}  // namespace velmora
