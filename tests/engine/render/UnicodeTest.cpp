// Unicode operations: mark removal by category, normalization round trips, upper case, counts.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Unicode.h"

using namespace engine::unicode;

namespace {
struct Case {
    const char* in;
    const char* out;
};
}  // namespace

TEST(Unicode, RemovesOnlyNonSpacingMarks) {
    const Case cases[] = {
        {"Á", "A"},
        {"ñ", "n"},
        {"Ñandú", "Nandu"},
        {"Ё", "Е"},          // Cyrillic Ie, not Latin E
        {"й", "и"},          // the breve is a non-spacing mark too
        {"ÇÃÕ ÜÏ", "CAO UI"},
        {"e\u0301", "e"},    // already decomposed input
        {"ß", "ß"},          // no decomposition: nothing to drop
        {"Œ", "Œ"},
        {"한국어", "한국어"},  // Hangul decomposes to jamo (letters) and recomposes unchanged
        {"さくら サクラ ー", "さくら サクラ ー"},
        {"が", "か"},        // the voiced sound mark U+3099 is category Mn
        {"\u0915\u093E", "\u0915\u093E"},  // a spacing mark (Mc) stays
        {"1\u20DD", "1\u20DD"},            // an enclosing mark (Me) stays
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveNonSpacingMarks(c.in), c.out) << c.in;
}

TEST(Unicode, NormalizationRoundTrips) {
    EXPECT_EQ(ToNfd("é"), "e\u0301");
    EXPECT_EQ(ToNfc("e\u0301"), "é");
    EXPECT_EQ(CodePointCount(ToNfd("한")), 3u);
    EXPECT_EQ(ToNfc("\u1112\u1161\u11AB"), "한");
    // Marks in a non-canonical order are reordered, so both spellings meet in one form.
    EXPECT_EQ(ToNfc("a\u0323\u0302"), ToNfc("a\u0302\u0323"));
    for (const char* s : {"Ёжик", "ação", "Straße", "cœur", "한국어", "がっこう", "ijsje", "Ǆ", "ﬁ"}) {
        EXPECT_EQ(ToNfc(ToNfd(s)), ToNfc(s)) << s;
        EXPECT_EQ(ToNfd(ToNfc(s)), ToNfd(s)) << s;
    }
    EXPECT_EQ(ToNfc("Ёжик"), "Ёжик");  // precomposed text is already NFC
}

TEST(Unicode, UpperCasesTheAppLanguages) {
    const Case cases[] = {
        {"hello", "HELLO"},        {"ñandú", "ÑANDÚ"}, {"élève façade", "ÉLÈVE FAÇADE"},
        {"ação", "AÇÃO"},          {"ёжик", "ЁЖИК"},   {"straße", "STRASSE"},
        {"città", "CITTÀ"},        {"ijsje", "IJSJE"},  {"한국어", "한국어"},
        {"ひらがな", "ひらがな"},  {"istanbul", "ISTANBUL"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToUpper(c.in), c.out) << c.in;
}

TEST(Unicode, CountsAndCutsByCodePoint) {
    EXPECT_EQ(CodePointCount("Ёж"), 2u);
    EXPECT_EQ(CodePointCount("한국어"), 3u);
    EXPECT_EQ(CodePointCount("e\u0301"), 2u);
    EXPECT_EQ(CodePointCount("a\xff"), 2u);  // a bad byte counts as one replacement character
    EXPECT_EQ(SubstringByCodePoints("Привет", 1, 3), "рив");
    EXPECT_EQ(SubstringByCodePoints("한국어", 2, 10), "어");
    EXPECT_EQ(SubstringByCodePoints("abc", 5, 1), "");
    EXPECT_EQ(RemoveNonSpacingMarks("\xff"), "\uFFFD");
}
