// The layout pass runs only on frames where something it reads changed: a still scene is laid out
// on its first frames and never again, and each kind of change brings a pass whose result a
// further pass would not move.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Counts layout passes to show that an unchanged scene costs none and that a change is fully
// settled by the pass on its own frame. buildColumn makes a panel with a title and three rows, and
// cornersOf takes a snapshot of where the panel's children stand. The tests compare snapshots and
// readings of UILayout::passes() from before and after a step. That counter is a running total, so
// only differences between readings mean anything. Each test creates its Harness before the
// column.
struct Column {
    GameObject* panel = nullptr;
    VerticalLayoutGroup* group = nullptr;
    Label* title = nullptr;
    std::vector<GameObject*> rows;
};

// A column stretched over the screen: a title sized by its text and three rows.
Column buildColumn() {
    Column c;
    GameObject* root = GameObject::Create("Canvas")->AddComponent<Canvas>()->gameObject();
    c.panel = GameObject::Create("panel", root);
    // The panel keeps a 40 px margin to the screen edges, so its size follows the screen; the
    // screen_size case relies on this.
    c.panel->transform().stretch({40, 40}, {-40, -40});
    c.group = c.panel->AddComponent<VerticalLayoutGroup>();
    c.group->setSpacing(10);
    c.group->setChildControlSize(true, true);
    GameObject* title = GameObject::Create("title", c.panel);
    title->transform().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    c.title = title->AddComponent<Label>();
    c.title->setFontSize(40);
    c.title->setText("Title");
    for (int i = 0; i < 3; ++i) {
        GameObject* row = GameObject::Create("row" + std::to_string(i), c.panel);
        row->transform().place({0.5f, 0.5f}, {0, 0}, {100, 100});
        row->AddComponent<Image>();
        auto* e = row->AddComponent<LayoutElement>();
        // The heights of 120, 140 and 160 differ, so a new order of rows shows up in the corners.
        e->preferredHeight = 120 + 20.f * i;
        c.rows.push_back(row);
    }
    return c;
}

std::vector<Vec2> cornersOf(const Column& c) {
    std::vector<Vec2> out;
    // Goes in sibling order and adds four corners per child, so child i starts at index 4 * i.
    // Inactive children are included.
    for (int i = 0; i < c.panel->childCount(); ++i) {
        Vec2 q[4];
        c.panel->child(i)->transform().worldCorners(q);
        out.insert(out.end(), q, q + 4);
    }
    return out;
}

TEST(LayoutOnChange, StillSceneIsLaidOutOnItsFirstFramesThenNever) {
    Harness h;
    Column c = buildColumn();
    const long before = UILayout::passes();
    h.Frames(3);
    const long settled = UILayout::passes();
    EXPECT_GE(settled - before, 1);
    EXPECT_LE(settled - before, 2) << "one pass, and one more only if the first moved something";
    h.Frames(100);
    EXPECT_EQ(UILayout::passes(), settled);
    // The rows stand where the column puts them.
    EXPECT_GT(cornersOf(c)[5].y, cornersOf(c)[9].y);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct LayoutChange {
    const char* name;
    std::function<void(Column&)> change;
};

class LayoutChanges : public ::testing::TestWithParam<LayoutChange> {};

TEST_P(LayoutChanges, BringAPassThatLeavesNothingForTheNext) {
    Harness h;
    Column c = buildColumn();
    // Lets the first passes finish, so the snapshot and the count start from a scene at rest.
    h.Frames(3);
    const std::vector<Vec2> still = cornersOf(c);
    const long before = UILayout::passes();
    GetParam().change(c);
    h.Frame();
    EXPECT_GT(UILayout::passes(), before);
    const std::vector<Vec2> after = cornersOf(c);
    EXPECT_NE(after, still) << "the change moves the column's children";
    // Forces one more pass over the panel: if the frame's own pass reached the final result, no
    // corner moves.
    UILayout::Rebuild(*c.panel);
    EXPECT_EQ(cornersOf(c), after) << "the pass on the change's frame left work undone";
    // Read after the forced rebuild, so that whatever that call adds to the counter is not charged
    // to the frames that follow.
    const long changed = UILayout::passes();
    h.Frames(30);
    EXPECT_LE(UILayout::passes() - changed, 1) << "still again after the change";
}

const LayoutChange kLayoutChanges[] = {
    {"text", [](Column& c) { c.title->setText("A title long enough to wrap over several lines of the column"); }},
    {"font_size", [](Column& c) { c.title->setFontSize(80); }},
    {"child_switched_off", [](Column& c) { c.rows[0]->SetActive(false); }},
    {"child_added",
     [](Column& c) {
         GameObject* row = GameObject::Create("extra", c.panel);
         row->transform().place({0.5f, 0.5f}, {0, 0}, {100, 100});
         // Put first, so the title and the rows have to make room for it.
         row->SetSiblingIndex(0);
     }},
    {"child_removed", [](Column& c) { GameObject::Destroy(c.rows[1]); }},
    {"children_reordered", [](Column& c) { c.rows[2]->SetAsFirstSibling(); }},
    {"group_setting", [](Column& c) { c.group->setSpacing(60); }},
    {"size", [](Column& c) { c.panel->transform().setOffsetMax({-40, -400}); }},
    {"anchors", [](Column& c) { c.panel->transform().setAnchorMin({0.2f, 0}); }},
    {"screen_size", [](Column&) { Renderer::Get()->onResize(800, 1000); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, LayoutChanges, ::testing::ValuesIn(kLayoutChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
