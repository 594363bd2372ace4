// SPDX-License-Identifier: MIT
// Reading batch input: separators, quotes, skipped lines, line numbers and malformed lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faces/cli/csvreader.h"

namespace velmora::cli {
namespace {

struct Row {
    long long line;
    std::vector<std::string> fields;
    std::string error = {};
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& row)
    {
        out << row.line << ":";
        for (const auto& field : row.fields)
            out << "[" << field << "]";
        return out << row.error;
    }
};

struct CsvCase {
    const char* name;
    std::string text;
    char separator;
    std::vector<Row> rows;
};

class ReadCsvCase : public ::testing::TestWithParam<CsvCase> {};

TEST_P(ReadCsvCase, GivesTheRecords)
{
    const CsvTable table = ReadCsv(GetParam().text);
    EXPECT_EQ(table.separator, GetParam().separator);
    std::vector<Row> rows;
    for (const CsvRecord& record : table.records)
        rows.push_back({record.line, record.fields, record.error});
    EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCsvCase,
    ::testing::Values(
        CsvCase{"comma", "1,2,3\n4,5,6,nom\n", ',', {{1, {"1", "2", "3"}}, {2, {"4", "5", "6", "nom"}}}},
        CsvCase{"semicolonKeepsBlanksAndCommas", "1; 2;3,5\n", ';', {{1, {"1", " 2", "3,5"}}}},
        CsvCase{"tabWinsOverSemicolon", "1;2\t3\t4\n", '\t', {{1, {"1;2", "3", "4"}}}},
        CsvCase{"separatorFromFirstDataLine", "# a;b\n\n1,2,3\n", ',', {{3, {"1", "2", "3"}}}},
        CsvCase{"quotedSeparatorDoesNotCount", "\"1;2\",3,4\n", ',', {{1, {"1;2", "3", "4"}}}},
        CsvCase{"bomCrlfNoFinalNewline", "\xEF\xBB\xBF" "1,2,3\r\n4,5,6", ',',
                {{1, {"1", "2", "3"}}, {2, {"4", "5", "6"}}}},
        CsvCase{"quotes", "\" 7\",\"a\"\"b\",  \"x,y\"  ,\"\"\n", ',',
                {{1, {" 7", "a\"b", "x,y", ""}}}},
        CsvCase{"quoteInsidePlainFieldIsKept", "5\",2,3\n", ',', {{1, {"5\"", "2", "3"}}}},
        CsvCase{"emptyFields", ",,\n", ',', {{1, {"", "", ""}}}},
        CsvCase{"skippedLinesKeepNumbers", "\n# x\n   \t\n1,2,3\n\r\n#\n4,5,6\n", ',',
                {{4, {"1", "2", "3"}}, {7, {"4", "5", "6"}}}},
        CsvCase{"header", "Nombre 1;NOMBRE 2;nombre 3;nom\n1;2;3\n", ';', {{2, {"1", "2", "3"}}}},
        CsvCase{"headerOnlyOnFirstLine", "1;2;3\nnombre 1;nombre 2;nombre 3\n", ';',
                {{1, {"1", "2", "3"}}, {2, {"nombre 1", "nombre 2", "nombre 3"}}}},
        CsvCase{"notAHeader", "nombre 1;nombre 2;nombre 4\n", ';',
                {{1, {"nombre 1", "nombre 2", "nombre 4"}}}},
        CsvCase{"openQuote", "\"1,2,3\n4,5,6\n", ',',
                {{1, {}, "guillemet non fermé"}, {2, {"4", "5", "6"}}}},
        CsvCase{"textAfterClosingQuote", "\"1\"x,2,3\n", ',',
                {{1, {}, "caractère inattendu après un guillemet fermant (colonne 4)"}}},
        CsvCase{"nothing", "", ',', {}},
        CsvCase{"onlyBom", "\xEF\xBB\xBF", ',', {}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace velmora::cli
