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
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
    std::string error;  // empty when the line was read
};

struct CsvTable {
    char separator = ',';
    std::vector<CsvRecord> records;
};

CsvTable ReadCsv(std::string_view text);

}  // namespace velmora::cli
