// SPDX-License-Identifier: MIT
// Reading the lines of a batch: CSV text to records of fields.
//
// The text is split into lines at "\n"; a "\r" before it is dropped, a missing final newline is
// fine, and a UTF-8 byte-order mark at the very start is skipped. Lines that are empty or hold only
// spaces and tabs, and lines whose first character is '#', are skipped; line numbers still count
// every line of the text, from 1.
//
// The separator is chosen on the first line that is not skipped: a tab when it holds one outside
// double quotes, else ';' when it holds one, else ','. A field is either plain (every character up
// to the next separator, blanks included, a '"' inside kept as it is) or quoted: spaces, then '"',
// then any characters with "" standing for one '"', then '"' and spaces. A quoted field cannot span
// lines. If the first record's first three fields read "nombre 1", "nombre 2", "nombre 3" (ASCII
// letters in any case), it is a header and dropped.
//
// A malformed line (a quote left open, characters after a closing quote) becomes a record with an
// error and no fields, so that the other lines can still be used.
//
// A record keeps at most its first four fields (a line needs no more) and counts them all, so that
// a line of a million separators costs no more than a short one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

inline constexpr std::size_t kKeptFields = 4;

struct CsvRecord {
    long long line = 0;
    std::vector<std::string> fields;  // the first kKeptFields fields
    std::size_t field_count = 0;      // all of them
    std::string error;                // empty when the line was read
};

// Reads lines one at a time, in order, keeping only what the next lines need (the separator and
// whether the first line is still to come).
class CsvLineReader {
public:
    // The record of one line (its "\n" and a "\r" before it already removed, or not), or nothing
    // for a skipped line.
    std::optional<CsvRecord> Read(std::string_view line, long long number);
    char Separator() const noexcept { return separator_; }

private:
    bool first_line_ = true;
    bool first_record_ = true;
    char separator_ = ',';
};

struct CsvTable {
    char separator = ',';
    std::vector<CsvRecord> records;
};

// A whole text at once.
CsvTable ReadCsv(std::string_view text);

}  // namespace velmora::cli
