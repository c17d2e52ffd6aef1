// Checks over the shipped text table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/texts/CsvReader.h"
#include "core/texts/TextKeys.h"
#include "core/texts/Texts.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Utf8.h"
#include "games/GameList.h"

using namespace mentis::texts;

namespace {

// Reads the file directly, without the engine's resource lookup, and in binary mode so that line
// ends and a byte-order mark reach the reader unchanged. A file that cannot be opened gives an
// empty string and no error; the header check then fails.
std::string shippedCsv() {
    std::ifstream in(std::string(MENTIS_RESOURCE_DIR) + "/Texts.csv", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Languages other than Russian share the normal chain, Korean and Japanese included, so that chain
// has to cover their characters as well.
const engine::FontChain& fontFor(LanguageCode language) {
    return language == LanguageCode::RU ? engine::Fonts::Russian() : engine::Fonts::Normal();
}

// Pads to at least four hex digits: 0x41 gives U+0041, and a longer value such as 0x1F600 keeps
// its five.
std::string codePoint(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

TEST(TextTableData, LoadsThroughTheResourceEntryPointWithoutComplaints) {
    std::vector<std::string> complaints;
    // Anything above or beside Info counts as a complaint, so a mere warning, such as one about a
    // short row, fails the test.
    auto previous = engine::Log::setSink([&](engine::LogLevel level, std::string_view m) {
        if (level != engine::LogLevel::Info) complaints.emplace_back(m);
    });
    const auto oldRoot = engine::Resources::root();
    // The resource root and the log sink are shared by the whole process. Both are put back before
    // the first check, so failures are reported with the normal sink and later tests find the old
    // root.
    engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
    const Texts texts = Texts::FromResource();
    engine::Resources::SetRoot(oldRoot);
    engine::Log::setSink(previous);

    for (const std::string& c : complaints) ADD_FAILURE() << c;
    EXPECT_EQ(texts.GetText(LanguageCode::EN, "game_title"), "Mentis");
}

TEST(TextTableData, HeaderNamesTheTenLanguages) {
    const CsvTable table = ReadCsvTable(shippedCsv());
    // Compared whole and in order, so a moved column fails just like a missing or misspelt one.
    EXPECT_EQ(table.header, (std::vector<std::string>{"Code", "EN", "ES", "FR", "PT", "RU", "DE", "IT", "KR", "JP", "NL"}));
}

TEST(TextTableData, CodesAreUnique) {
    std::map<std::string, int> firstLine;
    for (const CsvRow& row : ReadCsvTable(shippedCsv()).rows) {
        // emplace leaves an existing entry alone and returns it, so the message can name the line
        // of the first use beside that of the repeat. cells[0] is there to read because the reader
        // skips rows without a first cell.
        const auto [it, fresh] = firstLine.emplace(row.cells[0], row.line);
        EXPECT_TRUE(fresh) << "code " << row.cells[0] << " on lines " << it->second << " and " << row.line;
    }
    std::set<std::string_view> asked;
    for (std::string_view key : kHubTextKeys) EXPECT_TRUE(asked.insert(key).second) << "listed twice: " << key;
}

TEST(TextTableData, EveryKeyTheAppUsesHasATextInEveryLanguage) {
    const Texts texts(shippedCsv());
    for (LanguageCode language : kSelectableLanguages) {
        // Stops the test at once, since a language without a column would otherwise add one
        // failure for each key.
        ASSERT_TRUE(texts.HasLanguage(language)) << LanguageName(language);
        for (std::string_view key : kHubTextKeys) {
            const std::string* cell = texts.Find(language, key);
            // A null result and an empty text both fail, so a blank cell in the table counts as a
            // missing translation.
            EXPECT_TRUE(cell && !cell->empty()) << LanguageName(language) << " " << key;
        }
    }
}

// A game's name (its scene name is the code) and its own codes, from the game list.
TEST(TextTableData, EveryGameHasItsNameAndItsOwnTextsInEveryLanguage) {
    const Texts texts(shippedCsv());
    for (const mentis::games::GameDescriptor& game : mentis::games::GameList()) {
        std::vector<std::string_view> keys = {game.entry.scene};
        keys.insert(keys.end(), game.entry.textKeys.begin(), game.entry.textKeys.end());
        for (LanguageCode language : kSelectableLanguages)
            for (std::string_view key : keys) {
                const std::string* cell = texts.Find(language, key);
                EXPECT_TRUE(cell && !cell->empty()) << LanguageName(language) << " " << key;
            }
    }
}

TEST(TextTableData, EveryCharacterHasAGlyphInItsLanguagesFonts) {
    const CsvTable table = ReadCsvTable(shippedCsv());
    // Starts at 1 because column 0 holds the codes, which are no language.
    for (std::size_t j = 1; j < table.header.size(); ++j) {
        const auto language = LanguageFromName(table.header[j]);
        ASSERT_TRUE(language) << table.header[j];
        const engine::FontChain& font = fontFor(*language);
        ASSERT_TRUE(font.usable()) << font.name() << " has no font file";
        // Holds the characters already reported for this language. One missing from the fonts may
        // occur in many rows, and this way it is named once, with the first row that uses it.
        std::set<char32_t> reported;
        for (const CsvRow& row : table.rows) {
            // Short rows are kept without filler cells, so this column may not exist in the row.
            if (j >= row.cells.size()) continue;
            for (char32_t cp : engine::decodeUtf8(row.cells[j])) {
                if (font.hasGlyph(cp) || !reported.insert(cp).second) continue;
                ADD_FAILURE() << table.header[j] << " " << row.cells[0] << ": no glyph for " << codePoint(cp)
                              << " in " << font.name();
            }
        }
    }
}

// The Russian name must therefore draw in the normal fonts, and the Korean and Japanese names in
// the Russian ones.
TEST(TextTableData, LanguageNamesOfTheSettingsPanelDrawInEitherFontPair) {
    // The panel lists every language in the current language's font.
    for (LanguageCode shown : kSelectableLanguages)
        for (const engine::FontChain* font : {&engine::Fonts::Normal(), &engine::Fonts::Russian()})
            for (char32_t cp : engine::decodeUtf8(NativeLanguageName(shown)))
                EXPECT_TRUE(font->hasGlyph(cp)) << LanguageName(shown) << " " << codePoint(cp) << " in " << font->name();
}

}  // namespace

namespace {

// The first-name lists of the faces game: one column per language, male names in the first half.
TEST(TextNameListData, EveryLanguageHasDistinctNamesThatDraw) {
    std::ifstream in(std::string(MENTIS_RESOURCE_DIR) + "/FC_Names.csv", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const auto rows = ReadPlainCsv(s.str());
    // Needs the header and at least one row of names. This also guards the rows[0] on the next
    // line when the file is missing or empty.
    ASSERT_GE(rows.size(), 2u);
    const auto& header = rows[0];

    std::set<LanguageCode> languages;
    for (std::size_t j = 1; j < header.size(); ++j) {
        const auto language = LanguageFromName(header[j]);
        ASSERT_TRUE(language) << "header cell " << header[j];
        languages.insert(*language);
    }
    // Set equality works both ways: each selectable language needs a column, and no column may
    // belong to a language that cannot be selected.
    EXPECT_EQ(languages, std::set<LanguageCode>(kSelectableLanguages.begin(), kSelectableLanguages.end()));

    const std::size_t n = rows.size() - 1;
    for (std::size_t j = 1; j < header.size(); ++j) {
        // Safe to dereference because the loop above has already asserted that each header cell
        // names a language.
        const auto language = *LanguageFromName(header[j]);
        const engine::FontChain& font = fontFor(language);
        std::set<std::string> male, female;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            // ReadPlainCsv does not pad rows, so the length is asserted before column j is read.
            ASSERT_EQ(rows[r].size(), header.size()) << "row " << r;
            const std::string& name = rows[r][j];
            EXPECT_FALSE(name.empty()) << header[j] << " row " << r;
            // With n = 10, rows 1 to 5 go into male and 6 to 10 into female; with an odd n the
            // extra row falls in the female half. Repeats are refused within a half, while one
            // name may stand in both.
            EXPECT_TRUE((r - 1 < n / 2 ? male : female).insert(name).second) << header[j] << " repeats " << name;
            for (char32_t cp : engine::decodeUtf8(name))
                EXPECT_TRUE(font.hasGlyph(cp)) << header[j] << " " << name << " " << codePoint(cp);
        }
    }
}

}  // namespace
