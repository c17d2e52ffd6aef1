/*
 * Feeds short CSV texts to two readers and compares the rows that come out. ReadCsvTable takes the
 * first line as a header, understands quotes, drops backslashes and skips blank lines and rows
 * without a first cell, while ReadPlainCsv just splits at commas and line ends. Most inputs sit in
 * case tables that run as parameterized tests named after each case. Rows whose shape does not fit
 * the header are tested apart, with LogCapture in place of the log sink so that the level and line
 * number of each report can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts/CsvReader.h"
#include "engine/core/Log.h"

using namespace mentis::texts;

namespace {
using Rows = std::vector<std::vector<std::string>>;

// Collects log lines for the life of the object.
struct LogCapture {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // The sink that was in place before. The destructor puts it back, so captures that overlap
    // must end in the reverse order of their creation, as nested scopes do.
    engine::Log::Sink previous;
    LogCapture() {
        // The sink holds this object's address, so the object must stay where it is until its
        // destructor runs. The message is copied because a string_view does not keep its text
        // alive.
        previous = engine::Log::setSink(
            [this](engine::LogLevel level, std::string_view m) { lines.emplace_back(level, std::string(m)); });
    }
    ~LogCapture() { engine::Log::setSink(previous); }
    bool has(engine::LogLevel level, std::string_view part) const {
        for (const auto& [l, m] : lines)
            if (l == level && m.find(part) != std::string::npos) return true;
        return false;
    }
};

// Leaves out the line numbers, so that the expected rows can be written as plain text. The line
// numbers have a test of their own.
Rows cellsOf(const CsvTable& t) {
    Rows rows;
    for (const CsvRow& r : t.rows) rows.push_back(r.cells);
    return rows;
}

struct TableCase {
    const char* name;
    std::string csv;
    Rows expected;
};

// Must stay above the case table: objects in one file are initialised in order of definition, and
// the table builds its inputs from this string.
const std::string kHeader = "Code,EN,ES\n";

// In the backslash case the reader receives k,a\b\\c,\n as typed characters. Dropping every
// backslash leaves k, abc and n, so the last cell is the letter n and not a line break.
const TableCase kTableCases[] = {
    {"plain", kHeader + "a,x,y", {{"a", "x", "y"}}},
    {"quoted comma keeps its columns", kHeader + "hello,\"Hello, world\",Hola", {{"hello", "Hello, world", "Hola"}}},
    {"two quoted cells with commas", kHeader + "k,\"a, b\",\"c, d, e\"", {{"k", "a, b", "c, d, e"}}},
    {"quoted cell first", "Code,EN\n\"q,1\",x", {{"q,1", "x"}}},
    {"break marker stays raw in the row", kHeader + "k,one<br>two,x", {{"k", "one<br>two", "x"}}},
    {"every backslash removed", kHeader + "k,a\\b\\\\c,\\n", {{"k", "abc", "n"}}},
    {"empty cells", kHeader + "k,,", {{"k", "", ""}}},
    {"short row", kHeader + "k,x", {{"k", "x"}}},
    {"numbers stay text", kHeader + "k,100,3.5", {{"k", "100", "3.5"}}},
    {"empty first cell skipped", kHeader + ",x,y\nb,1,2", {{"b", "1", "2"}}},
    {"blank lines skipped", kHeader + "\n\na,1,2\n\n", {{"a", "1", "2"}}},
    {"byte-order mark", "\xEF\xBB\xBF" + kHeader + "a,1,2", {{"a", "1", "2"}}},
    {"CR LF", "Code,EN\r\na,1\r\nb,2\r\n", {{"a", "1"}, {"b", "2"}}},
    {"LF CR", "Code,EN\n\ra,1\n\rb,2", {{"a", "1"}, {"b", "2"}}},
    {"LF", "Code,EN\na,1\nb,2\n", {{"a", "1"}, {"b", "2"}}},
    {"CR", "Code,EN\ra,1\rb,2\r", {{"a", "1"}, {"b", "2"}}},
    {"mixed line ends", "Code,EN\r\na,1\rb,2\nc,3\n\rd,4", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
    {"header only", "Code,EN", {}},
    {"nothing", "", {}},
};

// GoogleTest finds this overload by the argument's type and prints a failing case by its name;
// without it the struct would appear as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class CsvTableCases : public testing::TestWithParam<TableCase> {};

TEST_P(CsvTableCases, ReadsRows) {
    // Nothing is checked on this capture. It keeps the warning for the short row out of the test
    // output.
    LogCapture quiet;
    EXPECT_EQ(cellsOf(ReadCsvTable(GetParam().csv)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, CsvTableCases, testing::ValuesIn(kTableCases), [](const auto& info) {
    std::string n;
    // GoogleTest allows just letters, digits and underscores in these names, so "CR LF" becomes
    // CR_LF, and two cases must still differ after that. The cast is needed because isalnum is
    // undefined for negative char values.
    for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

TEST(TextCsv, HeaderCellsAreKeptAsWritten) {
    // The byte-order mark and the CR go, but the quotes around RU stay, unlike in the cells of a
    // row. The literal is split after \xBF because the C of Code would otherwise be read as
    // another hex digit.
    const CsvTable t = ReadCsvTable("\xEF\xBB\xBF" "Code,EN,\"RU\"\r\na,1,2");
    EXPECT_EQ(t.header, (std::vector<std::string>{"Code", "EN", "\"RU\""}));
}

TEST(TextCsv, RowsCarryTheirFileLineNumbers) {
    const CsvTable t = ReadCsvTable("Code,EN\r\n\r\na,1\r\n,skipped\r\nb,2");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].line, 3);
    EXPECT_EQ(t.rows[1].line, 5);
}

TEST(TextCsv, MalformedRowsAreReportedWithTheirLineAndSkipped) {
    struct Case {
        const char* what;
        std::string badLine;
    };
    const Case cases[] = {
        {"unterminated quote", "bad,\"Hello, world,Hola"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The bad line is third in the file, after the header and row a. The good rows on both
        // sides show that the open quote does not swallow the next line.
        const CsvTable t = ReadCsvTable("Code,EN,ES\na,1,2\n" + c.badLine + "\nb,3,4\n");
        EXPECT_EQ(cellsOf(t), (Rows{{"a", "1", "2"}, {"b", "3", "4"}}));
        EXPECT_TRUE(log.has(engine::LogLevel::Error, "line 3:")) << (log.lines.empty() ? "" : log.lines[0].second);
    }
}

// A stray comma gives more cells than the header: the row is kept, the extra cells are ignored,
// and the line is reported.
TEST(TextCsv, LongRowIsKeptWithoutItsExtraCells) {
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> kept;
    };
    // With three columns, the fourth cell z is dropped. An unquoted comma splits the text in two,
    // so Hola becomes the fourth cell and is lost, and " world" keeps its leading space.
    const Case cases[] = {
        {"more cells than the header", "bad,x,y,z", {"bad", "x", "y"}},
        {"unquoted comma in a text", "bad,Hello, world,Hola", {"bad", "Hello", " world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const CsvTable t = ReadCsvTable("Code,EN,ES\na,1,2\n" + c.line + "\nb,3,4\n");
        EXPECT_EQ(cellsOf(t), (Rows{{"a", "1", "2"}, c.kept, {"b", "3", "4"}}));
        EXPECT_TRUE(log.has(engine::LogLevel::Warning, "line 3:"));
    }
}

TEST(TextCsv, ShortRowIsKeptWithAWarning) {
    LogCapture log;
    const CsvTable t = ReadCsvTable("Code,EN,ES\na,1\n");
    // The missing cell is not filled in, so a row can be shorter than the header and code that
    // reads a column must check the length first.
    EXPECT_EQ(cellsOf(t), (Rows{{"a", "1"}}));
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "line 2:"));
}

TEST(TextCsv, QuoteParitySplitIsLinearOnLongLines) {
    // A line of many quoted commas would be quadratic with a look-ahead per comma.
    std::string line = "k";
    for (int i = 0; i < 20000; ++i) line += ",\"a,b\"";
    const auto cells = SplitQuotedCells(line);
    // One cell for k and one for each of the 20000 quoted pairs. The quotes are still there, since
    // splitting leaves them for CleanCell to strip.
    ASSERT_EQ(cells.size(), 20001u);
    EXPECT_EQ(cells[1], "\"a,b\"");
    EXPECT_EQ(cells.back(), "\"a,b\"");
}

// A run of quotes goes as a whole at each end, even when the two runs differ in length, as with
// two before x and three after it. A cell of nothing but quotes becomes empty.
TEST(TextCsv, CleanCellStripsOuterQuoteRunsOnly) {
    EXPECT_EQ(CleanCell("\"x\""), "x");
    EXPECT_EQ(CleanCell("\"\"x\"\"\""), "x");
    EXPECT_EQ(CleanCell("\"\""), "");
    EXPECT_EQ(CleanCell("a\"b"), "a\"b");
}

struct PlainCase {
    const char* name;
    std::string text;
    Rows expected;
};

// Quotes mean nothing to this reader, so the comma inside them splits too and the spaces stay. A
// comma at the end of a line adds an empty cell, so a,,b, has four, but an empty line gives no row
// at all.
const PlainCase kPlainCases[] = {
    {"CR LF", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
    {"LF keeps the last character", "ab,cd\nef,gh\n", {{"ab", "cd"}, {"ef", "gh"}}},
    {"CR", "a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
    {"no quoting or trimming", "\"a, b\" ,c", {{"\"a", " b\" ", "c"}}},
    {"empty cells kept", "a,,b,", {{"a", "", "b", ""}}},
    {"empty lines give no row", "a\n\nb\r\n\r\n", {{"a"}, {"b"}}},
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class PlainCsvCases : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainCsvCases, ReadsRows) { EXPECT_EQ(ReadPlainCsv(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(TextsPlain, PlainCsvCases, testing::ValuesIn(kPlainCases), [](const auto& info) {
    std::string n;
    for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

}  // namespace
