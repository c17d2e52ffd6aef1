// Labels: best fit query, re-layout on every change that matters, sizes given to layout groups.
#include <gtest/gtest.h>

#include "UITestUtil.h"
#include "engine/render/Font.h"
#include "engine/ui/BestFitGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace {

// Checks that a label's layout and best fit size follow its text, font, colour and rect, and that
// layout groups size labels from their text. The tests on single labels read layout() right after
// a setter, with no frame in between. Those with a column, row or BestFitGroup call frame() first,
// because the group hands out sizes during the frame. Many checks compare one measured size with
// another instead of with a fixed number, so they do not depend on the font's exact metrics.
struct LabelTest : test::UIFixture {
    Label* label(const std::string& text, Vec2 size) {
        auto* l = rectAt(root(), "label", {540, 960}, size)->AddComponent<Label>();
        l->setText(text);
        return l;
    }
    static std::string lineText(const TextLayout& l, size_t i) {
        std::string out;
        // Narrows each code point to one char, so only ASCII text comes back intact.
        for (char32_t c : l.lineText(i)) out += static_cast<char>(c);
        return out;
    }
};

TEST_F(LabelTest, BestFitQueryFollowsTextAndRect) {
    Label* l = label("Hi", {400, 120});
    l->setBestFitRange(10, 80);
    EXPECT_EQ(l->bestFitSize(), 80);  // asked without best fit being on
    l->setText("A much longer sentence that needs several lines to fit in this box");
    const int shrunk = l->bestFitSize();
    // Strictly between the limits of 10 and 80, so the size comes from fitting the text and not
    // from clamping to either end.
    EXPECT_LT(shrunk, 80);
    EXPECT_GT(shrunk, 10);
    l->setBestFit(true);
    // The answer given before best fit was on must be the size the layout then picks.
    EXPECT_EQ(l->layout().chosenFontSize, shrunk);
    EXPECT_TRUE(l->layout().fits);
    l->transform().setSizeDelta({800, 240});
    EXPECT_GT(l->bestFitSize(), shrunk);
    EXPECT_EQ(l->layout().chosenFontSize, l->bestFitSize());
    // Too small for the sentence even at size 10, so the query stops at the floor of the range.
    l->transform().setSizeDelta({20, 10});
    EXPECT_EQ(l->bestFitSize(), 10);
}

TEST_F(LabelTest, LayoutIsRedoneWhenTextSizeOrStyleChange) {
    Label* l = label("one two three", {2000, 400});
    l->setFontSize(40);
    ASSERT_EQ(l->layout().lines.size(), 1u);
    // The line's text holds no spaces, so three words on one line read back joined.
    EXPECT_EQ(lineText(l->layout(), 0), "onetwothree");

    l->setText("four");
    EXPECT_EQ(lineText(l->layout(), 0), "four");
    l->setText("one two three");
    // Measured at size 40 and used as the yardstick below: 0.6 of it is too narrow for one line at
    // 40, while at size 20 the text needs about 0.5 of it and so stays under 0.6.
    const float wide = l->layout().textSize.x;
    l->transform().setSizeDelta({wide * 0.6f, 400});  // narrower rect: wraps
    EXPECT_GT(l->layout().lines.size(), 1u);
    l->transform().setSizeDelta({2000, 400});
    l->setFontSize(20);
    EXPECT_EQ(l->layout().lines.size(), 1u);
    EXPECT_LT(l->layout().textSize.x, wide * 0.6f);
    l->setAlignment(TextAnchor::UpperRight);
    // Right aligned, the line must end at the rect's right edge: its left offset plus its width
    // comes to 2000.
    EXPECT_NEAR(l->layout().lines[0].left + l->layout().lines[0].width, 2000, 1);
    l->setBold(true);
    EXPECT_TRUE(l->layout().lines[0].glyphs[0].bold);
}

TEST_F(LabelTest, ColourChangesRecolourWithoutLosingRichTags) {
    Label* plain = label("ab", {400, 100});
    plain->setColor({0, 1, 0, 0.5f});
    EXPECT_EQ(plain->layout().lines[0].glyphs[0].color, Color(0, 1, 0, 1));  // alpha goes in the draw
    plain->setColor({1, 0, 0, 1});
    EXPECT_EQ(plain->layout().lines[0].glyphs[1].color, Color(1, 0, 0, 1));

    auto* rich = rectAt(root(), "rich", {540, 500}, {400, 100})->AddComponent<RichLabel>();
    rich->setText("<color=#0000ff>a</color>b");
    rich->setColor({0, 1, 0, 1});
    // Refers to glyphs held by the label's layout, so they must be read before that label changes
    // again.
    const auto& g = rich->layout().lines[0].glyphs;
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(g[1].color, Color(0, 1, 0, 1));
    plain->setText("<b>x</b>");  // a plain label keeps tags as text
    // Three characters for the opening tag, one for x and four for the closing tag.
    EXPECT_EQ(plain->layout().glyphCount(), 8u);
}

TEST_F(LabelTest, WrappedLabelsGiveAColumnTheirHeightAtTheColumnsWidth) {
    GameObject* col = rectAt(root(), "col", {540, 960}, {300, 10});
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    // The column sets both sizes of its children: force expand gives them its full width of 300,
    // while their height stays at what the text prefers. The fit then makes the column as tall as
    // its content, in place of the starting 10.
    v->setChildControlSize(true, true);
    v->setChildForceExpand(true, false);
    v->setFit(FitMode::Unconstrained, FitMode::PreferredSize);
    // The 10 by 10 starting rects matter: a height worked out at that width, before the column
    // hands out 300, would count far too many lines.
    auto* a = rectAt(col, "a", {0, 0}, {10, 10})->AddComponent<Label>();
    a->setText("short");
    auto* b = rectAt(col, "b", {0, 0}, {10, 10})->AddComponent<Label>();
    b->setText("a longer text that has to wrap over a few lines in three hundred pixels");
    frame();
    EXPECT_FLOAT_EQ(a->transform().size().x, 300);
    EXPECT_EQ(a->layout().lines.size(), 1u);
    EXPECT_GT(b->layout().lines.size(), 2u);
    // The one-line label serves as the unit of line height for checking the wrapped one, with half
    // a line of tolerance.
    const float lineH = a->transform().size().y;
    EXPECT_GT(lineH, 0);
    EXPECT_NEAR(b->transform().size().y, b->layout().lines.size() * lineH, lineH * 0.5f);
    // No spacing or padding is set, so the heights of the two labels add up to the column's.
    EXPECT_FLOAT_EQ(col->transform().size().y, a->transform().size().y + b->transform().size().y);

    // Rows of labels take their text widths.
    GameObject* row = rectAt(root(), "row", {540, 300}, {1000, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->setChildControlSize(true, false);
    auto* x = rectAt(row, "x", {0, 0}, {10, 50})->AddComponent<Label>();
    x->setText("x");
    auto* y = rectAt(row, "y", {0, 0}, {10, 50})->AddComponent<Label>();
    y->setText("xxxx");
    frame();
    EXPECT_GT(x->transform().size().x, 0);
    // Four of the same glyph take four times the width of one, within 2 px.
    EXPECT_NEAR(y->transform().size().x, 4 * x->transform().size().x, 2);
}

}  // namespace

// Labels of one group show the size the most demanding of them needs, each within its own range,
// and follow when a text changes; an empty label does not count.
TEST_F(LabelTest, BestFitGroupGivesEveryMemberTheSmallestSize) {
    auto* group = GameObject::Create("Group", root())->AddComponent<BestFitGroup>();
    Label* shortName = label("Pairs", {232, 86});
    Label* longName = label("Incomprehensibilities", {232, 86});
    Label* empty = label("", {232, 86});
    for (Label* l : {shortName, longName, empty}) {
        l->setBestFit(true);
        l->setBestFitRange(22, 40);
        group->add(l);
    }
    const int alone = longName->bestFitSize();
    // If both names fitted at the same size alone, the checks below could not tell a shared size
    // from separate ones.
    ASSERT_LT(alone, shortName->bestFitSize());
    frame();
    EXPECT_EQ(group->sharedSize(), alone);
    EXPECT_EQ(shortName->layout().chosenFontSize, alone);
    EXPECT_EQ(longName->layout().chosenFontSize, alone);

    longName->setText("Cards");
    frame();
    // Both short words fit at the top of the range, so the shared size must be able to grow back,
    // not only shrink.
    EXPECT_EQ(shortName->layout().chosenFontSize, 40);
    EXPECT_EQ(longName->layout().chosenFontSize, 40);
    // A member's own floor holds even when another needs less.
    longName->setText("Incomprehensibilities incomprehensibilities incomprehensibilities");
    shortName->setBestFitRange(30, 40);
    frame();
    EXPECT_EQ(shortName->layout().chosenFontSize, 30);
    EXPECT_EQ(longName->layout().chosenFontSize, 22);
    // A member's rect and range count as much as its text.
    longName->setText("Incomprehensibilities");
    frame();
    // The short label still has its range of 30 to 40 here, so the two sizes need not agree until
    // the long label's rect is widened.
    const int narrow = longName->layout().chosenFontSize;
    longName->transform().setSizeDelta({600, 86});
    frame();
    EXPECT_GT(longName->layout().chosenFontSize, narrow);
    EXPECT_EQ(longName->layout().chosenFontSize, shortName->layout().chosenFontSize);
    shortName->setBestFitRange(22, 24);
    frame();
    // The short label's cap of 24 holds the long one down too, although the long one's own range
    // reaches 40.
    EXPECT_EQ(longName->layout().chosenFontSize, 24);
}

