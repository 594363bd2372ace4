// SPDX-License-Identifier: MIT
#include "faces/cli/csvreader.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "faces/cli/messages.h"

namespace velmora::cli {
namespace {

// Cuts CSV text into records, one line at a time. CsvLineReader::Read strips the line's ends,
// drops blank and comment lines, settles the separator on the first line kept, and has ReadRecord
// cut the fields. Bad quoting is returned in the record's error instead of being thrown, so the
// caller can go on to the next line. Lines must be given in order to one reader, because the
// byte-order mark, the separator and the header are decided by the first ones. ReadCsv drives the
// same reader over a whole text.
bool IsSkipped(std::string_view line) noexcept
{
    if (!line.empty() && line.front() == '#')
        return true;
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// A doubled quote flips the state twice and so changes nothing. In "a;b",c with its quotes, the
// ';' is not seen but the ',' is.
bool HoldsOutsideQuotes(std::string_view line, char c) noexcept
{
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"')
            quoted = !quoted;
        else if (ch == c && !quoted)
            return true;
    }
    return false;
}

// The order of the tests settles lines that hold several candidates: 1,5;2;3 is cut at ';' into
// "1,5", "2" and "3".
char ChooseSeparator(std::string_view line) noexcept
{
    if (HoldsOutsideQuotes(line, '\t'))
        return '\t';
    if (HoldsOutsideQuotes(line, ';'))
        return ';';
    return ',';
}

// Tabs are not skipped, since a tab may be the separator. The result is line.size() when only
// spaces remain.
std::size_t SkipSpaces(std::string_view line, std::size_t at) noexcept
{
    while (at < line.size() && line[at] == ' ')
        ++at;
    return at;
}

// A quoted field starting at the opening quote; returns the position after the field's closing
// quote and trailing spaces, or npos with an error set.
std::size_t ReadQuoted(std::string_view line, std::size_t at, char separator, std::string& field,
                       std::string& error)
{
    for (++at; at < line.size(); ++at) {
        if (line[at] != '"') {
            field += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            // Steps over the second quote of the pair, which would otherwise be taken for the
            // closing one.
            ++at;
        } else {
            at = SkipSpaces(line, at + 1);
            if (at < line.size() && line[at] != separator) {
                // The index counts from 0 and the message from 1: for "a"x the stray x is at index
                // 3 and reported as 4.
                error = msg::UnexpectedAfterQuote(at + 1);
                return std::string_view::npos;
            }
            return at;
        }
    }
    error = msg::kQuoteNotClosed;
    return std::string_view::npos;
}

CsvRecord ReadRecord(std::string_view line, char separator, long long number)
{
    CsvRecord record;
    record.line = number;
    std::size_t at = 0;
    while (true) {
        std::string field;
        // This look past the spaces only serves to find an opening quote. A plain field is cut
        // from at, not start, and so keeps its leading blanks.
        const std::size_t start = SkipSpaces(line, at);
        if (start < line.size() && line[start] == '"') {
            at = ReadQuoted(line, start, separator, field, record.error);
            if (at == std::string_view::npos) {
                // Fields read before the bad one are dropped too, so a record with an error never
                // carries part of a line.
                record.fields.clear();
                record.field_count = 0;
                return record;
            }
        } else {
            // When no separator is left, find returns npos and the minimum makes the field run to
            // the end of the line.
            const std::size_t end = std::min(line.find(separator, at), line.size());
            field.assign(line.substr(at, end - at));
            at = end;
        }
        if (++record.field_count <= kKeptFields)
            record.fields.push_back(std::move(field));
        // A separator in last place does not end the record here: "1;2;" goes round once more and
        // gives a third, empty field.
        if (at >= line.size())
            return record;
        ++at;  // the separator
    }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are changed, so the bytes of accented UTF-8 letters are compared as they
        // are, whatever the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool IsHeader(const CsvRecord& record) noexcept
{
    static constexpr std::array<std::string_view, 3> kHeader = {"nombre 1", "nombre 2", "nombre 3"};
    if (!record.error.empty() || record.fields.size() < kHeader.size())
        return false;
    for (std::size_t i = 0; i < kHeader.size(); ++i)
        if (!EqualsIgnoringCase(record.fields[i], kHeader[i]))
            return false;
    return true;
}

}  // namespace

std::optional<CsvRecord> CsvLineReader::Read(std::string_view line, long long number)
{
    if (first_line_ && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    // Cleared even when the line is then skipped, whereas first_record_ waits for a line that is
    // kept: comments may come before the header.
    first_line_ = false;
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (IsSkipped(line))
        return std::nullopt;
    if (first_record_)
        separator_ = ChooseSeparator(line);
    CsvRecord record = ReadRecord(line, separator_, number);
    // Must be computed before first_record_ is cleared. A malformed first record also uses up the
    // header's turn.
    const bool header = first_record_ && IsHeader(record);
    first_record_ = false;
    if (header)
        return std::nullopt;
    return record;
}

CsvTable ReadCsv(std::string_view text)
{
    CsvLineReader reader;
    CsvTable table;
    long long number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Without a final newline the rest of the text is the last line; with one, no extra empty
        // line is read after it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (auto record = reader.Read(line, ++number))
            table.records.push_back(std::move(*record));
    }
    table.separator = reader.Separator();
    return table;
}

}  // namespace velmora::cli
