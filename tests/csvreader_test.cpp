// SPDX-License-Identifier: MIT
// Reading batch input: separators, quotes, skipped lines, line numbers and malformed lines; how far
// the reading has gone, as the progress line shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "faces/cli/csvreader.h"
#include "faces/cli/linereader.h"
#include "faces/cli/progressline.h"
#include "system/input.h"

namespace velmora::cli {
namespace {

// The test's own copy of a record, with the comparison and the printing that GoogleTest needs to
// compare whole vectors and show what differs.
struct Row {
    long long line;
    std::vector<std::string> fields;
    // Empty by default, so expected rows without an error list only their line number and fields.
    std::string error = {};
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& row)
    {
        // A row prints as 1:[1][ 2][3,5], where the brackets make blanks and empty fields visible.
        out << row.line << ":";
        for (const auto& field : row.fields)
            out << "[" << field << "]";
        return out << row.error;
    }
};

// One text with the separator and the records it must give. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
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
    // Records are turned into rows in order, so a missing, extra or misplaced record fails the
    // comparison too.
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

// The progress line's share follows the lines finished, not the bytes read ahead of them: a small
// file read whole at once is not "100 %" from its first line.
TEST(BatchProgress, ShareOfTheLinesFinished)
{
    // The input values are, in order, the lines seen, the bytes read, the total size, which is 0
    // for a pipe, and whether the input has ended. A share of -1 means that none can be told.
    struct Case {
        const char* name;
        InputProgress input;
        unsigned long long finished;
        double share;
    };
    // While a file is being read, its number of lines is estimated from the bytes: 1000 lines in
    // 50000 of 100000 bytes make 2000, so 500 finished give 0.25. In neverAboveTheWhole, 10 lines
    // in half of the file make 20, and 30 finished would give 1.5, so the share is held at 1. Once
    // the input has ended, the lines seen are the exact total.
    for (const Case& c : {
             Case{"smallFileReadWhole", {1700, 20000, 20000, true}, 23, 23.0 / 1700},
             Case{"fileHalfRead", {1000, 50000, 100000, false}, 500, 0.25},
             Case{"pipeBeingRead", {1000, 50000, 0, false}, 500, -1.0},
             Case{"pipeEnded", {1700, 20000, 0, true}, 850, 0.5},
             Case{"nothingReadYet", {0, 0, 100000, false}, 0, -1.0},
             Case{"emptyInput", {0, 0, 0, true}, 0, -1.0},
             Case{"neverAboveTheWhole", {10, 100, 200, false}, 30, 1.0},
         }) {
        EXPECT_DOUBLE_EQ(RunShare(c.input, c.finished), c.share) << c.name;
    }
}

// The lines seen are counted as the bytes arrive, a last line without "\n" once the input ended.
TEST(BatchProgress, LinesSeenAsTheInputIsRead)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "velmora-linereader-test.csv";
    for (const auto& [text, lines] : std::vector<std::pair<std::string, unsigned long long>>{
             {"1,2,3\n4,5,6\n", 2}, {"1,2,3\n4,5,6", 2}, {"", 0}, {"\n\n\n", 3}}) {
        // The temporary stream is destroyed at the end of this statement, so the text is written
        // out and the file closed before InputFile opens it. Each round replaces the previous
        // text.
        std::ofstream(path, std::ios::binary) << text;
        InputFile input(path.string());
        LineReader reader(input, 100);
        std::string line;
        // Even an empty file is not known to have ended before the first read.
        EXPECT_FALSE(reader.Ended());
        // The empty text is left out because lines - 1 would wrap round on an unsigned 0.
        if (!text.empty()) {
            reader.Next(line);
            // The first call already reads these small files whole, so all the line feeds are
            // counted. For "1,2,3\n4,5,6" that gives 1, and the unfinished last line makes it 2
            // only at the end.
            EXPECT_EQ(reader.LinesSeen(), text.ends_with('\n') ? lines : lines - 1) << text;
        }
        while (reader.Next(line) != LineReader::Result::kEnd) {
        }
        EXPECT_TRUE(reader.Ended());
        EXPECT_EQ(reader.LinesSeen(), lines) << text;
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace velmora::cli
