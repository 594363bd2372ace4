// SPDX-License-Identifier: MIT
#include "cli/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cli/platform.h"
#include "export/filesaver.h"
#include "export/systemerror.h"

namespace velmora::cli {
namespace {

// Limit for the subject of a message on a terminal, counted in characters, not bytes.
constexpr std::size_t kShownCharacters = 200;

// Length of the valid UTF-8 sequence at text[at] (1 for ASCII), or 0 when it is not valid.
std::size_t Utf8Length(std::string_view text, std::size_t at) noexcept
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Bounds of the second byte, narrowed below to refuse overlong forms, surrogates and values
    // above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

void AppendEscape(std::string& out, unsigned char byte)
{
    // Room for the backslash, x, two hex digits and the final zero: byte 1B becomes \x1b.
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
        // Tested only while text remains, so a text of exactly limit characters gets no ellipsis.
        // An escape counts as one character.
        if (shown == limit)
            return out + "…";
        const std::size_t length = Utf8Length(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        // C2 80 to C2 9F encode the C1 controls: C2 9B is shown as \x9b, while C2 A0, a no-break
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
        // Prefix and newline are added after any escaping, which would turn the newline into \x0a.
        line.insert(0, kProgramPrefix);
        line += '\n';
        WriteTextTo(STDERR_FILENO, line);
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

}  // namespace

Failure Failure::From(const Exception& error)
{
    return {error.Message(), error.Subject(), error.Problem()};
}

std::string Failure::Text() const
{
    return DisplayText(msg::WithReason(message, problem));
}

bool WriteTextTo(int fd, std::string_view text) noexcept
{
    return WriteStreamText(fd, text);
}

void WriteOut(std::span<const std::uint8_t> bytes)
{
    // Cleared first, so that a failure that sets no errno is not reported with the reason of an
    // earlier call.
    errno = 0;
    if (!WriteAll(STDOUT_FILENO, bytes))
        throw EWriteError(std::string(msg::kWriteError), {}, ProblemOfErrno(errno));
}

void WriteOut(std::string_view text)
{
    errno = 0;
    if (!WriteStreamText(STDOUT_FILENO, text))
        throw EWriteError(std::string(msg::kWriteError), {}, ProblemOfErrno(errno));
}

bool ErrorsToTerminal() noexcept
{
    // Asked once and kept for the rest of the run.
    static const bool terminal = IsTerminal(STDERR_FILENO);
    return terminal;
}

std::string ForTerminal(std::string_view line, std::string_view subject)
{
    // An empty subject would be found at position 0, so it is treated as absent and the line is
    // escaped whole.
    const std::size_t at = subject.empty() ? line.npos : line.find(subject);
    if (at == line.npos)
        return Escaped(line, line.size());
    // Only the subject can be cut, so the reason after a long name stays visible. The other limits
    // are byte counts, which the number of characters cannot exceed.
    return Escaped(line.substr(0, at), at) + Escaped(subject, kShownCharacters) +
           Escaped(line.substr(at + subject.size()), line.size());
}

void PrintError(const Failure& failure) noexcept
{
    try {
        const std::string text = failure.Text();
        // Escapes and shortens for a terminal only; a log or pipe receives the text in full.
        WriteErrorLine(ErrorsToTerminal() ? ForTerminal(text, failure.subject) : text);
    } catch (...) {
    }
}

void PrintError(std::string_view message) noexcept
{
    try {
        PrintError(Failure{std::string(message), {}, msg::FileProblem::kNone});
    } catch (...) {
    }
}

// Unlike PrintError, this does not pass the text through DisplayText, and there is no subject to
// shorten.
void PrintNote(std::string_view text) noexcept
{
    try {
        WriteErrorLine(ErrorsToTerminal() ? ForTerminal(text, {}) : std::string(text));
    } catch (...) {
    }
}

}  // namespace velmora::cli
