/*
 * Checks the text table from CSV parsing to lookup, and the mapping of language names and codes to
 * the languages the table is asked for. One fixture parses a shared table while a capturing log
 * sink is in place, so its tests can compare both the returned texts and the messages logged
 * during parsing. Other tests build small tables of their own, load one from a temporary resource
 * folder, or call the free language functions with no table. The log sink, the resource root and
 * the system language override outlive a single test, so the code that changes them also puts them
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/texts/LanguageCode.h"
#include "core/texts/Texts.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"

using namespace mentis::texts;
using L = LanguageCode;

namespace {

// The sink captures this, so the object must stay where it was built: a copy would leave the log
// writing into the first one. Instances have to end in reverse order of creation, because each
// puts back the sink it found.
struct QuietLog {
    std::vector<std::string> lines;
    engine::Log::Sink previous;
    QuietLog() {
        previous = engine::Log::setSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~QuietLog() { engine::Log::setSink(previous); }
    bool has(std::string_view part) const {
        for (const auto& m : lines)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
};

const char* const kTable =
    "Code,EN,ES,RU\r\n"
    "hello,\"Hello, world\",\"Hola, mundo\",Привет\r\n"
    "two,one<br>two,uno<br>dos<br>tres,\r\n"
    "slash,back\\slash,b\\\\s,x\r\n"
    "short,only english\r\n"
    "num,100,3.5,0\r\n"
    ",orphan,huérfano,сирота\r\n"
    "hello,again,otra vez,снова\r\n";

class TextsLookup : public testing::Test {
protected:
    // Members are built in the order they are declared, so log must stay above texts: the sink has
    // to be in place when the table is parsed, or the message about the repeated code is lost.
    QuietLog log;
    Texts texts{kTable};
};

TEST_F(TextsLookup, GetTextRules) {
    struct Case {
        L language;
        const char* code;
        std::string expected;
    };
    // An empty cell (two in RU) and a cell the row does not reach (short in ES) both give
    // NoTextFound. An unknown code, or a language without a column, gives the code followed by "
    // Key Not Found". A br turns into line feed then carriage return, in that order, and
    // backslashes are dropped, whether single or doubled. Codes are case-sensitive.
    const Case cases[] = {
        {L::EN, "hello", "Hello, world"},
        {L::ES, "hello", "Hola, mundo"},
        {L::RU, "hello", "Привет"},
        {L::EN, "two", "one\n\rtwo"},
        {L::ES, "two", "uno\n\rdos\n\rtres"},
        {L::RU, "two", "NoTextFound"},
        {L::EN, "slash", "backslash"},
        {L::ES, "slash", "bs"},
        {L::ES, "short", "NoTextFound"},
        {L::EN, "num", "100"},
        {L::ES, "num", "3.5"},
        {L::EN, "missing", "missing Key Not Found"},
        {L::EN, "", " Key Not Found"},
        {L::EN, "Hello", "Hello Key Not Found"},
        {L::DE, "hello", "hello Key Not Found"},  // no column for the language
    };
    for (const Case& c : cases) EXPECT_EQ(texts.GetText(c.language, c.code), c.expected) << c.code;
}

TEST_F(TextsLookup, EmptyFirstCellAddsNoText) {
    // Seven data rows leave five codes in file order: the row with no code and the second hello
    // add nothing.
    EXPECT_EQ(texts.codes(), (std::vector<std::string>{"hello", "two", "slash", "short", "num"}));
    EXPECT_EQ(texts.Find(L::EN, ""), nullptr);
}

TEST_F(TextsLookup, RepeatedCodeKeepsTheFirstAndIsReported) {
    EXPECT_EQ(texts.GetText(L::EN, "hello"), "Hello, world");
    EXPECT_TRUE(log.has("line 8: code \"hello\" already defined on line 2"));
}

TEST_F(TextsLookup, ResolveTextShowsNothingForAnEmptyCode) {
    // GetText would answer " Key Not Found" here. ResolveText differs from it just for the empty
    // code, and an unknown code still shows the message.
    EXPECT_EQ(ResolveText(texts, L::EN, ""), "");
    EXPECT_EQ(ResolveText(texts, L::EN, "two"), "one\n\rtwo");
    EXPECT_EQ(ResolveText(texts, L::EN, "nope"), "nope Key Not Found");
}

// A stray comma no longer drops the row: its code stays in every language, the extra cell goes.
TEST(TextsTable, RowWithAStrayCommaKeepsItsTexts) {
    QuietLog log;
    // The unquoted comma splits the bad row into four cells under three headers. EN gets "Hello",
    // ES gets " world" with its leading space kept, and "Hola" has no column left.
    const Texts t("Code,EN,ES\nbefore,a,b\nbad,Hello, world,Hola\nafter,c,d\n");
    EXPECT_EQ(t.GetText(L::EN, "before"), "a");
    EXPECT_EQ(t.GetText(L::EN, "after"), "c");
    EXPECT_EQ(t.GetText(L::EN, "bad"), "Hello");
    EXPECT_EQ(t.GetText(L::ES, "bad"), " world");
    EXPECT_TRUE(log.has("line 3:"));
}

TEST(TextsTable, UnknownAndRepeatedHeaderLanguages) {
    QuietLog log;
    // With a language named twice, the later column wins, so EN is "second". That is the opposite
    // of repeated codes, where the first row wins. The unknown XX column is skipped without
    // shifting ES, which still reads the third value.
    const Texts t("Code,EN,XX,ES,EN\nk,first,zz,es,second\n");
    EXPECT_EQ(t.GetText(L::EN, "k"), "second");
    EXPECT_EQ(t.GetText(L::ES, "k"), "es");
    EXPECT_TRUE(log.has("\"XX\" names no language"));
}

// A failed load still returns a usable table: lookups fall through to the missing-key text, and
// the log names the resource.
TEST(TextsTable, MissingResourceGivesAnEmptyTableAndAnError) {
    QuietLog log;
    const Texts t = Texts::FromResource("NoSuchTextTable");
    EXPECT_EQ(t.GetText(L::EN, "game_title"), "game_title Key Not Found");
    EXPECT_TRUE(log.has("NoSuchTextTable"));
}

TEST(TextsTable, LoadsFromAResourceFile) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("mentis_texts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(root);
    // Binary mode keeps the CRLF bytes as written on platforms that translate line ends. The
    // stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the table is read.
    std::ofstream(root / "Texts.csv", std::ios::binary) << "Code,EN\r\ngame_title,Mentis\r\n";
    const fs::path old = engine::Resources::root();
    engine::Resources::SetRoot(root);
    const Texts t = Texts::FromResource();
    // The old root goes back and the folder is deleted before the check, so the lookup also shows
    // that the table keeps its texts in memory.
    engine::Resources::SetRoot(old);
    fs::remove_all(root);
    EXPECT_EQ(t.GetText(L::EN, "game_title"), "Mentis");
}

// The input holds a backslash and a letter, not control characters. The full four-character
// sequence becomes CR LF, while a lone backslash-n stays as it is.
TEST(TextsLabel, ExpandsLiteralCrLfEscapes) {
    EXPECT_EQ(ExpandLineEscapes("a\\r\\nb"), "a\r\nb");
    EXPECT_EQ(ExpandLineEscapes("a\\nb"), "a\\nb");
}

TEST(TextLanguage, NamesRoundTrip) {
    for (L code : kAllLanguages) EXPECT_EQ(LanguageFromName(LanguageName(code)), code);
    // These numeric values are pinned, so reordering the enum fails here even though the names
    // would still round-trip.
    EXPECT_EQ(static_cast<int>(L::CN), 11);
    EXPECT_EQ(static_cast<int>(L::KR), 8);
    for (const char* bad : {"", "en", "English", "4", " EN", "EN "}) EXPECT_FALSE(LanguageFromName(bad)) << bad;
}

TEST(TextLanguage, StoredNameFallsBackToEnglish) {
    // CN is a language of the enum, yet as a stored name it gives English, just like unknown,
    // empty and numeric names.
    const std::pair<const char*, L> cases[] = {{"RU", L::RU}, {"NL", L::NL}, {"JP", L::JP}, {"ID", L::EN},
                                               {"CN", L::EN}, {"xx", L::EN}, {"", L::EN},    {"4", L::EN}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(StoredLanguageOrEnglish(name), expected) << name;
}

TEST(TextLanguage, SystemNameMapping) {
    // "Portuguese (Brazil)" has to map like "Portuguese", so comparing whole names is not enough.
    const std::pair<const char*, L> cases[] = {
        {"Spanish", L::ES},    {"French", L::FR},        {"Russian", L::RU},   {"Portuguese", L::PT},
        {"German", L::DE},     {"Deutsch", L::DE},       {"Italian", L::IT},   {"Korean", L::KR},
        {"Japanese", L::JP},   {"Dutch", L::NL},         {"English", L::EN},   {"Chinese", L::EN},
        {"ChineseSimplified", L::EN}, {"Indonesian", L::EN}, {"Unknown", L::EN}, {"", L::EN},
        {"Portuguese (Brazil)", L::PT},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(LanguageFromSystemName(name), expected) << name;
}

TEST(TextLanguage, DeviceLanguageCode) {
    const std::pair<const char*, L> cases[] = {{"es", L::ES}, {"fr", L::FR}, {"pt", L::PT}, {"ru", L::RU},
                                               {"de", L::DE}, {"it", L::IT}, {"ko", L::KR}, {"ja", L::JP},
                                               {"nl", L::NL}, {"DE", L::DE}, {"en", L::EN}, {"zh", L::EN},
                                               {"id", L::EN}, {"", L::EN}};
    for (const auto& [iso, expected] : cases) EXPECT_EQ(LanguageFromIsoCode(iso), expected) << iso;

    engine::Application::setSystemLanguageOverride("zh");
    EXPECT_EQ(GetSystemLanguage(), L::EN);
    // With false as the first argument the stored name is ignored and the system language decides.
    // With true the stored name decides, with the same fallback as above: "CN" gives English
    // although the system language is Japanese at that point.
    EXPECT_EQ(TitleLanguage(false, "RU"), L::EN);
    engine::Application::setSystemLanguageOverride("ja");
    EXPECT_EQ(GetSystemLanguage(), L::JP);
    EXPECT_EQ(TitleLanguage(false, "RU"), L::JP);
    EXPECT_EQ(TitleLanguage(true, "RU"), L::RU);
    EXPECT_EQ(TitleLanguage(true, "CN"), L::EN);
    // The override is shared by the whole process, so it is cleared for the tests that follow.
    engine::Application::setSystemLanguageOverride(std::nullopt);
}

}  // namespace
