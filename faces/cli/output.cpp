// SPDX-License-Identifier: MIT
#include "faces/cli/output.h"

#include <cstdio>

#include "engine/barcode/utf8.h"
#include "system/filesaver.h"
#include "system/console.h"

namespace velmora::cli {
namespace {

// Builds the program's messages and writes them to standard error, and writes results to standard
// output. An error passes from Failure::Text, which adds cause and period, through ForTerminal
// when a terminal is listening, to WriteErrorLine, which adds prefix and newline. Failures on
// standard output are thrown as WriteError, while those on standard error are swallowed.
constexpr std::size_t kShownCharacters = 200;

void AppendEscape(std::string& out, unsigned char byte)
{
    // Four characters such as \x1b and the terminating NUL.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    out += escape;
}

// Control characters (C0, DEL, and C1 as UTF-8) and invalid bytes as escapes; at most `limit`
// characters of the text, then "…".
std::string Escaped(std::string_view text, std::size_t limit)
{
    std::string out;
    std::size_t shown = 0;
    for (std::size_t at = 0; at < text.size(); ++shown) {
        // Tested only while text remains, so exactly 200 characters pass whole and a 201st brings
        // the ellipsis. An escape counts as one character.
        if (shown == limit)
            return out + "…";
        const std::size_t length = Utf8Length(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        // C1 controls are the bytes C2 80 to C2 9F: C2 9B becomes \x9b, while C2 A0, a no-break
        // space, is kept.
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            AppendEscape(out, byte);
            ++at;
        } else if (c1) {
            AppendEscape(out, static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

void WriteErrorLine(std::string line) noexcept
{
    try {
        line.insert(0, kProgramPrefix);
        line += '\n';
        WriteTextTo(kStandardError, line);
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

}  // namespace

Failure Failure::From(const Exception& error)
{
    return {error.Message(), error.Subject(), Reason::kNone};  // the message says its cause
}

std::string Failure::Text() const
{
    return DisplayText(WithCause(message, problem));
}

bool WriteTextTo(int fd, std::string_view text) noexcept
{
    // The stream call returns a cause on failure and nothing on success, hence the negation.
    return !WriteTextToStream(fd, text);
}

void WriteOut(std::span<const std::uint8_t> bytes)
{
    if (const auto cause = WriteToStream(kStandardOutput, bytes))
        throw WriteError(std::string(Text(Reason::kWriteError)), {}, *cause);
}

void WriteOut(std::string_view text)
{
    if (const auto cause = WriteTextToStream(kStandardOutput, text))
        throw WriteError(std::string(Text(Reason::kWriteError)), {}, *cause);
}

bool ErrorsToTerminal() noexcept
{
    static const bool terminal = IsTerminal(kStandardError);
    return terminal;
}

std::string ForTerminal(std::string_view line, std::string_view subject)
{
    // An empty subject would be found at position 0, so it is treated as absent.
    const std::size_t at = subject.empty() ? line.npos : line.find(subject);
    if (at == line.npos)
        return Escaped(line, line.size());
    // Only the subject can be cut: the other limits are byte counts, which the number of
    // characters never exceeds. Just the first occurrence is handled this way.
    return Escaped(line.substr(0, at), at) + Escaped(subject, kShownCharacters) +
           Escaped(line.substr(at + subject.size()), line.size());
}

void PrintError(const Failure& failure) noexcept
{
    try {
        const std::string text = failure.Text();
        WriteErrorLine(ErrorsToTerminal() ? ForTerminal(text, failure.subject) : text);
    } catch (...) {
    }
}

void PrintError(std::string_view message) noexcept
{
    try {
        PrintError(Failure{std::string(message), {}, Reason::kNone});
    } catch (...) {
    }
}

void PrintNote(std::string_view text) noexcept
{
    try {
        WriteErrorLine(ErrorsToTerminal() ? ForTerminal(text, {}) : std::string(text));
    } catch (...) {
    }
}

}  // namespace velmora::cli
