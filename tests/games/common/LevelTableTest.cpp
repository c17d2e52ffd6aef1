// Level tables: cutting into rows, typed fields, malformed rows, and the loader's progress records.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "games/common/LevelTable.h"
#include "tests/games/common/GamesTestSupport.h"

namespace mentis::games {
namespace {

using testing::LogCapture;
using testing::TestLevel;

// Does not check for failure itself. A field that cannot be read is noted in the reader, and
// ReadLevelTable then drops the row together with whatever level is returned here.
TestLevel parseTestRow(LevelRowReader& row) {
    TestLevel level;
    level.code_ = row.code();
    level.cards_ = row.Int(1);
    level.time_ = row.Float(2);
    return level;
}

// The parsed columns alone, with equality, so a whole list can be compared in one expectation
// without status and score.
struct Row {
    std::string code;
    int cards;
    float time;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(const std::vector<TestLevel>& levels) {
    std::vector<Row> rows;
    for (const TestLevel& l : levels) rows.push_back({l.code_, l.cards_, l.time_});
    return rows;
}

TEST(LevelTableReader, LineEndsAndBlankLinesDoNotChangeTheList) {
    const std::vector<Row> expected = {{"1", 6, 1.5f}, {"2", 8, 0.25f}, {"3", 12, 10.0f}};
    // The variants differ in line ends, blank lines before, between and after the rows, a missing
    // final line end, and a UTF-8 byte order mark. The header is the first line that is not blank.
    // The literal after the mark is split on purpose: without the break, the "c" of "code" would
    // be read as another hex digit of the \xBF escape.
    const char* variants[] = {
        "code,cards,time\n1,6,1.5\n2,8,0.25\n3,12,10",
        "code,cards,time\r\n1,6,1.5\r\n2,8,0.25\r\n3,12,10\r\n",
        "code,cards,time\r1,6,1.5\r2,8,0.25\r3,12,10\r",
        "code,cards,time\n1,6,1.5\n\n\n2,8,0.25\r\n\r\n3,12,10\n\n",
        "\n\r\ncode,cards,time\n1,6,1.5\n2,8,0.25\n3,12,10\n",
        "\xEF\xBB\xBF" "code,cards,time\n1,6,1.5\n2,8,0.25\n3,12,10\n",
    };
    for (const char* text : variants) {
        LogCapture log;
        const auto table = ReadLevelTable(text, "XX_Levels", parseTestRow);
        EXPECT_EQ(rowsOf(table.levels), expected) << text;
        EXPECT_TRUE(table.problems.empty()) << text;
        EXPECT_TRUE(log.lines.empty()) << text;
    }
}

TEST(LevelTableReader, MalformedRowsAreReportedWithFileAndLineAndSkipped) {
    // Line numbers count a CR LF once; the blank line 6 still counts.
    const std::string text =
        "code,cards,time\r\n"  // 1
        "1,6,1.5\r\n"          // 2
        "2,abc,1.5\r\n"        // 3: not an integer
        "3,12\r\n"             // 4: too few fields
        "4,12,1;5\r\n"         // 5: not a decimal
        "\r\n"                 // 6
        "5,16,2.5\r\n"         // 7
        ",16,2.5\r\n"          // 8: no code
        "5,18,3\r\n";          // 9: a second level 5 would share its record
    // Has to exist before the table is read, or the reports would go past it.
    LogCapture log;
    const auto table = ReadLevelTable(text, "XX_Levels", parseTestRow);

    // Code 5 is not reported as out of place although it follows code 1 in the result. It is the
    // fifth data row: the three skipped rows count towards the position, the blank line does not.
    EXPECT_EQ(rowsOf(table.levels), (std::vector<Row>{{"1", 6, 1.5f}, {"5", 16, 2.5f}}));
    const std::vector<std::string> expected = {
        "XX_Levels:3: field 1: not a number (\"abc\"); row skipped",
        "XX_Levels:4: field 2: missing; row skipped",
        "XX_Levels:5: field 2: not a number (\"1;5\"); row skipped",
        "XX_Levels:8: field 0: empty level code; row skipped",
        "XX_Levels:9: field 0: level code \"5\" repeated; row skipped",
    };
    EXPECT_EQ(table.problems, expected);
    // The table and the log carry the same messages, so a caller may use either.
    EXPECT_EQ(log.lines, expected);
}

TEST(LevelTableReader, CodeOutOfPlaceIsReportedButKept) {
    LogCapture log;
    // The second data row should hold code 2 but holds 7. The third row's code 3 matches its own
    // position, so one misplaced code does not cause reports for the rows after it.
    const auto table = ReadLevelTable("h\n1,6,1\n7,8,1\n3,8,1\n", "XX_Levels", parseTestRow);
    EXPECT_EQ(table.levels.size(), 3u);
    // An ASSERT, because the next line would index an empty vector if nothing had been reported.
    ASSERT_EQ(table.problems.size(), 1u);
    EXPECT_EQ(table.problems[0], "XX_Levels:3: level code \"7\" where \"2\" was expected");
}

TEST(LevelTableReader, GameRulesRejectRowsThroughTheReader) {
    // A rule of the game uses the same path as a field that cannot be read. Fail takes the field
    // and the reason; the reader adds table, line and "; row skipped". The complete level returned
    // for row 2 is discarded all the same.
    const auto table = ReadLevelTable("h\n1,6,1\n2,10,1\n3,8,1\n", "XX_Levels", [](LevelRowReader& row) {
        TestLevel level = parseTestRow(row);
        if (level.cards_ == 10) row.Fail(1, "card count the layout does not know");
        return level;
    });
    EXPECT_EQ(rowsOf(table.levels), (std::vector<Row>{{"1", 6, 1}, {"3", 8, 1}}));
    EXPECT_EQ(table.problems,
              std::vector<std::string>{"XX_Levels:3: field 1: card count the layout does not know; row skipped"});
}

TEST(LevelTableReader, FieldsKeepTheirTextAndEnumsMatchExactly) {
    // The order must match the enumerators of Family, since the position of the matching name
    // becomes the enum value: "Random" is at 2, so it gives Family::Random. Being static, the
    // array can be used in the lambda without a capture.
    static constexpr std::array<std::string_view, 3> kNames = {"Animales", "Comida", "Random"};
    enum class Family { Animales, Comida, Random };
    struct Named {
        std::string code_, text;
        Family family;
    };
    // The third row differs from a known name only in the case of its first letter, which is
    // enough to reject it.
    const auto table = ReadLevelTable("h\n1, a b ,Random\n2,,Comida\n3,x,random\n", "XX_Levels", [](LevelRowReader& row) {
        return Named{row.code(), row.Text(1), row.Enum<Family>(2, kNames)};
    });
    ASSERT_EQ(table.levels.size(), 2u);
    EXPECT_EQ(table.levels[0].text, " a b ");  // no trimming
    EXPECT_EQ(table.levels[0].family, Family::Random);
    EXPECT_EQ(table.levels[1].text, "");       // empty fields stay in place
    EXPECT_EQ(table.levels[1].family, Family::Comida);
    EXPECT_EQ(table.problems,
              std::vector<std::string>{"XX_Levels:4: field 2: unknown value (\"random\"); row skipped"});
}

TEST(LevelTableReader, NumberFields) {
    struct IntCase {
        const char* text;
        std::optional<int> value;
    };
    // Blanks around the number and a single sign are accepted, and leading zeros do not make it
    // octal. The whole field has to be an integer: "12a" does not give 12, "3.0" and "1e2" are
    // refused, and 99999999999 does not fit a 32-bit int and gives nothing instead of a wrapped
    // value.
    for (const IntCase& c : std::initializer_list<IntCase>{{"7", 7},
                                                           {" 7\t", 7},
                                                           {"+3", 3},
                                                           {"-2", -2},
                                                           {"007", 7},
                                                           {"3.0", std::nullopt},
                                                           {"1e2", std::nullopt},
                                                           {"", std::nullopt},
                                                           {" ", std::nullopt},
                                                           {"+-1", std::nullopt},
                                                           {"12a", std::nullopt},
                                                           {"99999999999", std::nullopt}})
        EXPECT_EQ(ParseIntField(c.text), c.value) << '"' << c.text << '"';

    struct FloatCase {
        const char* text;
        std::optional<float> value;
    };
    // The decimal sign is the point alone, so "1,5" is refused and not read as 1. An exponent is
    // allowed here, unlike in an integer field, but 1e99 is beyond the largest float, about
    // 3.4e38. "nan" and "inf" are refused although common text-to-float conversions accept them; a
    // NaN would make later range comparisons false. The accepted values are exact in binary, so
    // plain equality works.
    for (const FloatCase& c : std::initializer_list<FloatCase>{{"1.5", 1.5f},
                                                               {" .25 ", 0.25f},
                                                               {"+2", 2.0f},
                                                               {"-0.5", -0.5f},
                                                               {"1e3", 1000.0f},
                                                               {"1,5", std::nullopt},
                                                               {"1.5.2", std::nullopt},
                                                               {"abc", std::nullopt},
                                                               {"nan", std::nullopt},
                                                               {"inf", std::nullopt},
                                                               {"1e99", std::nullopt},
                                                               {"", std::nullopt}})
        EXPECT_EQ(ParseFloatField(c.text), c.value) << '"' << c.text << '"';
}

TEST(LevelTableReader, EmptyTablesGiveNoLevels) {
    // A table without data rows is no problem at this level; reporting it is left to LoadLevels,
    // tested further down.
    for (const char* text : {"", "\r\n\n", "code,cards,time", "code,cards,time\r\n\r\n"}) {
        const auto table = ReadLevelTable(text, "XX_Levels", parseTestRow);
        EXPECT_TRUE(table.levels.empty()) << text;
        EXPECT_TRUE(table.problems.empty()) << text;
    }
}

// Gives a test a directory of its own, named after the test, so tests running side by side do not
// share a prefs file. It is also cleared before use, since an interrupted run leaves it behind and
// old records would then pass for new ones.
class LevelLoader : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("mentis_level_loader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path prefsFile() const { return dir_ / "prefs.json"; }

    std::filesystem::path dir_;
};

TEST_F(LevelLoader, FirstVisitWritesAndSavesNewRecords) {
    {
        engine::Prefs prefs(prefsFile());
        ProgressStore store("XX_level_", &prefs);
        const auto levels = LoadLevels<TestLevel>("h\n1,6,1\n2,8,1\n3,x,1\n4,12,1\n", "XX_Levels", store, parseTestRow);
        // Row 3 has "x" as its card count and is skipped, which puts code 4 at position 2.
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_EQ(levels[0].status_, LevelStatus::Unlocked);
        EXPECT_EQ(levels[1].status_, LevelStatus::Locked);
        EXPECT_EQ(levels[2].code_, "4");
        EXPECT_EQ(levels[2].status_, LevelStatus::Locked);
    }
    const engine::Prefs reread(prefsFile());
    EXPECT_EQ(reread.GetString("XX_level_1"), "1#0");
    EXPECT_EQ(reread.GetString("XX_level_2"), "0#0");
    EXPECT_FALSE(reread.HasKey("XX_level_3"));  // a skipped row gets no record
    EXPECT_EQ(reread.GetString("XX_level_4"), "0#0");
}

TEST_F(LevelLoader, StoredRecordsGiveStatusAndScore) {
    engine::Prefs prefs(prefsFile());
    // Stored before the load, which must take these over instead of writing new records.
    prefs.SetString("XX_level_1", "1#100");
    prefs.SetString("XX_level_2", "1#85");
    prefs.SetString("XX_level_3", "garbage");
    ProgressStore store("XX_level_", &prefs);
    LogCapture log;
    const auto levels = LoadLevels<TestLevel>("h\n1,6,1\n2,8,1\n3,8,1\n", "XX_Levels", store, parseTestRow);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].score_, 100);
    EXPECT_EQ(levels[1].status_, LevelStatus::Unlocked);
    EXPECT_EQ(levels[1].score_, 85);
    // An unreadable record counts as a new level, and a new level is locked unless its code is 1.
    EXPECT_EQ(levels[2].status_, LevelStatus::Locked);
    EXPECT_EQ(prefs.GetString("XX_level_3"), "garbage");  // kept until a score replaces it
    // The two readable records cause no report.
    ASSERT_EQ(log.lines.size(), 1u);
    // The report names the record and what it held.
    EXPECT_NE(log.lines[0].find("XX_level_3"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("garbage"), std::string::npos) << log.lines[0];
}

TEST_F(LevelLoader, MissingResourceIsReportedAndGivesNoLevels) {
    // The root is shared by the whole process. It is put back before the expectations so that
    // later tests find their resources; dir_ is empty, so the table cannot be found there.
    const auto oldRoot = engine::Resources::root();
    engine::Resources::SetRoot(dir_);
    engine::Prefs prefs("");
    ProgressStore store("XX_level_", &prefs);
    LogCapture log;
    const auto levels = LoadLevelsFromResource<TestLevel>("XX_Levels", store, parseTestRow);
    engine::Resources::SetRoot(oldRoot);
    EXPECT_TRUE(levels.empty());
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(LevelLoader, ATableWithNoPlayableLevelIsReportedOnce) {
    // Three ways to end up without levels: no text, a header alone, and rows that are both
    // rejected, the first for its empty code and the second for "y" as a number.
    for (const char* text : {"", "h\n", "h\n,6,1\nx,y\n"}) {
        SCOPED_TRACE(text);
        engine::Prefs prefs("");
        ProgressStore store("XX_level_", &prefs);
        LogCapture log;
        EXPECT_TRUE(LoadLevels<TestLevel>(text, "XX_Levels", store, parseTestRow).empty());
        int empties = 0;
        for (const auto& line : log.lines) empties += line.find("XX_Levels has no playable level") != std::string::npos;
        EXPECT_EQ(empties, 1);
    }
}

TEST(LevelRowReaderTest, FieldsWithSeveralValuesSplitAtTheirSeparator) {
    // Builds the reader directly from table name, line and cut fields, so a field's number is its
    // position in this list.
    LevelRowReader row("XX_Levels", 2, {"1", "3%4%5", "a#b##c", "7&x", "", "2$9"});
    EXPECT_EQ(row.IntSubFields(1, '%'), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(row.SubFields(2, '#'), (std::vector<std::string>{"a", "b", "", "c"})) << "empty pieces stay in place";
    // An empty field gives one empty piece, not an empty list.
    EXPECT_EQ(row.SubFields(4, '#'), (std::vector<std::string>{""}));
    EXPECT_EQ(row.IntSubFields(5, '$'), (std::vector<int>{2, 9}));
    // The outer separator goes first; each piece can then be split at '&', "1&2" into 1 and 2.
    EXPECT_EQ(SplitSubFields("1&2#3&4", '#'), (std::vector<std::string>{"1&2", "3&4"})) << "nested values split again";
    // Has to come before the next call, which makes the row fail for good.
    EXPECT_TRUE(row.ok());
    // One bad piece discards the whole list: "7&x" does not give {7}.
    EXPECT_TRUE(row.IntSubFields(3, '&').empty());
    EXPECT_FALSE(row.ok());
    EXPECT_NE(row.error().find("XX_Levels:2: field 3"), std::string::npos) << row.error();
}

}  // namespace
}  // namespace mentis::games
