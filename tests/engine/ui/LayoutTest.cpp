// Grid, row and column layout: positions, sizes, fitting the content, what the groups skip.
#include <gtest/gtest.h>

#include <vector>

#include "UITestUtil.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace {

// Offset of a child's top-left corner from its group's top-left corner (x right, y down).
Vec2 topLeftIn(GameObject* group, GameObject* child) {
    // Corner 1 is the top-left one.
    Vec2 c[4];
    child->transform().worldCorners(c);
    Vec2 p = group->transform().worldToLocalPoint(c[1]);
    Rect r = group->transform().rect();
    // Local y points up and r.y is the bottom edge, so the distance down is taken from r.y + r.h.
    // In a 330 by 120 group with a centred pivot, r starts at (-165, -60); a corner at (-160, 55)
    // gives x = -160 + 165 = 5 and y = -60 + 120 - 55 = 5.
    return {p.x - r.x, r.y + r.h - p.y};
}

// Makes panels and children that all start at the centre of their parent. The children lie on top
// of each other until a group runs, so the offsets checked after frame() are the group's work.
struct LayoutTest : test::UIFixture {
    GameObject* panel(Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* o = GameObject::Create("Panel", root());
        o->transform().place({0.5f, 0.5f}, {0, 0}, size, pivot);
        return o;
    }
    std::vector<GameObject*> kids(GameObject* parent, int n, Vec2 size = {10, 10}) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) {
            GameObject* c = GameObject::Create("c" + std::to_string(i), parent);
            c->transform().place({0.5f, 0.5f}, {0, 0}, size);
            out.push_back(c);
        }
        return out;
    }
};

// One grid setup with the cell expected for each of five children in creation order. Cells are
// counted from the top-left of the block whatever the start corner is, so the same formula turns
// them into offsets in all cases.
struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    Vec2 rectSize;
    Vec2 cells[5];  // (column, row) of each child
    Vec2 origin;    // top-left of cell (0,0)
};

using C = GridLayoutGroup::Corner;
using K = GridLayoutGroup::Constraint;
using A = GridLayoutGroup::Axis;
// A rect of 330 by 120 holds three columns and two rows exactly: 5 + 3 * 100 + 2 * 10 + 5 across
// and 5 + 2 * 50 + 10 + 5 down. That leaves alignment nothing to move. The flexible case has 335,
// still well short of the 440 a fourth column would need.
const GridCase kGridCases[] = {
    {"UpperLeft", K::FixedColumnCount, 3, C::UpperLeft, A::Horizontal, TextAnchor::UpperLeft, {330, 120},
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {5, 5}},
    {"UpperRight", K::FixedColumnCount, 3, C::UpperRight, A::Horizontal, TextAnchor::UpperLeft, {330, 120},
     {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}, {5, 5}},
    {"LowerLeft", K::FixedColumnCount, 3, C::LowerLeft, A::Horizontal, TextAnchor::UpperLeft, {330, 120},
     {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}}, {5, 5}},
    {"LowerRight", K::FixedColumnCount, 3, C::LowerRight, A::Horizontal, TextAnchor::UpperLeft, {330, 120},
     {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}}, {5, 5}},
    {"ColumnsFirst", K::FixedColumnCount, 3, C::UpperLeft, A::Vertical, TextAnchor::UpperLeft, {330, 120},
     {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}, {5, 5}},
    {"TwoRows", K::FixedRowCount, 2, C::UpperLeft, A::Horizontal, TextAnchor::UpperLeft, {330, 120},
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {5, 5}},
    {"FlexibleFitsThree", K::Flexible, 0, C::UpperLeft, A::Horizontal, TextAnchor::UpperLeft, {335, 120},
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {5, 5}},
    // 70 x 80 of spare room, split evenly around the block of cells.
    {"Centered", K::FixedColumnCount, 3, C::UpperLeft, A::Horizontal, TextAnchor::MiddleCenter, {400, 200},
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {40, 45}},
};

class GridLayoutCases : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutCases, PlacesCellsFromTheStartCorner) {
    const GridCase& tc = GetParam();
    GameObject* g = panel(tc.rectSize);
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->setConstraint(tc.constraint);
    // The flexible case has a count of 0, and the setter is left out for it.
    if (tc.count) grid->setConstraintCount(tc.count);
    grid->setCellSize({100, 50});
    grid->setSpacing({10, 10});
    grid->setPadding({5, 5, 5, 5});
    grid->setStartCorner(tc.corner);
    grid->setStartAxis(tc.axis);
    grid->setChildAlignment(tc.alignment);
    auto children = kids(g, 5);
    frame();
    for (int i = 0; i < 5; ++i) {
        // The step is cell plus spacing: 100 + 10 across and 50 + 10 down. Cell (1, 1) with origin
        // (5, 5) is expected at (115, 65).
        Vec2 want = tc.origin + Vec2{110 * tc.cells[i].x, 60 * tc.cells[i].y};
        Vec2 got = topLeftIn(g, children[i]);
        EXPECT_NEAR(got.x, want.x, 0.01f) << "child " << i;
        EXPECT_NEAR(got.y, want.y, 0.01f) << "child " << i;
        EXPECT_EQ(children[i]->transform().size(), Vec2(100, 50));
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, GridLayoutCases, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, GridSkipsInactiveAndIgnoredChildrenAndStopsWhenDisabled) {
    GameObject* g = panel({330, 120});
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(3);
    grid->setCellSize({100, 50});
    grid->setSpacing({10, 10});
    auto c = kids(g, 4);
    c[0]->SetActive(false);
    c[1]->AddComponent<LayoutElement>()->setIgnoreLayout(true);
    c[1]->transform().setAnchoredPosition({7, 7});
    frame();
    // Neither the inactive child nor the ignored one uses up a cell, so the third child gets the
    // first cell and the fourth the next one, at 100 + 10.
    EXPECT_EQ(topLeftIn(g, c[2]), Vec2(0, 0));
    EXPECT_EQ(topLeftIn(g, c[3]), Vec2(110, 0));
    EXPECT_EQ(c[1]->transform().anchoredPosition(), Vec2(7, 7));

    // Disabled, it leaves the children where they were even when the settings change.
    grid->setEnabled(false);
    // Were the grid still at work, the reactivated child would take the first cell and the wider
    // spacing would put the other two at 150 and 300.
    grid->setSpacing({50, 50});
    c[0]->SetActive(true);
    frame();
    EXPECT_EQ(topLeftIn(g, c[2]), Vec2(0, 0));
    EXPECT_EQ(topLeftIn(g, c[3]), Vec2(110, 0));
}

TEST_F(LayoutTest, GridFittingItsRowsGrowsDownFromItsTop) {
    // The pivot sits on the top edge, so a change of height leaves position().y alone and the
    // panel grows downwards.
    GameObject* g = panel({330, 10}, {0.5f, 1});
    const float top = g->transform().position().y;
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(3);
    grid->setCellSize({100, 50});
    grid->setSpacing({10, 10});
    grid->setPadding({5, 5, 5, 5});
    grid->setFit(FitMode::Unconstrained, FitMode::PreferredSize);
    auto c = kids(g, 7);
    frame();
    EXPECT_FLOAT_EQ(g->transform().size().y, 5 + 3 * 50 + 2 * 10 + 5);
    EXPECT_FLOAT_EQ(g->transform().position().y, top);
    // Seven children in three columns make three rows, and the last child opens the third: 5 + 2 *
    // (50 + 10) = 125.
    EXPECT_EQ(topLeftIn(g, c[6]), Vec2(5, 125));
}

TEST_F(LayoutTest, ColumnPlacesChildrenByAlignmentWithoutResizingThem) {
    GameObject* g = panel({300, 400});
    auto* v = g->AddComponent<VerticalLayoutGroup>();
    v->setSpacing(10);
    v->setPadding({5, 5, 5, 5});
    v->setChildAlignment(TextAnchor::UpperCenter);
    auto c = kids(g, 3);
    c[0]->transform().setSizeDelta({100, 40});
    c[1]->SetActive(false);
    c[2]->transform().setSizeDelta({200, 60});
    frame();
    // Centred in the 290 left inside the padding: 5 + (290 - 100) / 2 = 100, and 5 + (290 - 200) /
    // 2 = 50 for the wider child. The inactive child adds neither height nor spacing, so the next
    // one starts at 5 + 40 + 10 = 55.
    EXPECT_EQ(topLeftIn(g, c[0]), Vec2(100, 5));
    EXPECT_EQ(topLeftIn(g, c[2]), Vec2(50, 55));
    EXPECT_EQ(c[2]->transform().size(), Vec2(200, 60));
    // Axis 1 is the vertical one.
    EXPECT_FLOAT_EQ(v->preferredSize(1), 5 + 40 + 10 + 60 + 5);

    v->setChildAlignment(TextAnchor::LowerRight);
    frame();
    // Stacked up from the bottom right: 400 - 5 - 60 = 335 for the last child, then 335 - 10 - 40
    // = 285 for the first. Across, 300 - 5 less each child's own width gives 95 and 195.
    EXPECT_EQ(topLeftIn(g, c[2]), Vec2(95, 335));
    EXPECT_EQ(topLeftIn(g, c[0]), Vec2(195, 285));
}

TEST_F(LayoutTest, RowSharesSpareWidthAmongControlledChildren) {
    GameObject* g = panel({330, 100});
    auto* h = g->AddComponent<HorizontalLayoutGroup>();
    h->setSpacing(10);
    h->setPadding({5, 5, 5, 5});
    h->setChildControlSize(true, true);
    h->setChildForceExpand(true, false);
    auto c = kids(g, 3);
    // The preferred widths add up to 200; spacing of 20 and padding of 10 bring the row to 230.
    const float preferred[] = {50, 100, 50};
    for (int i = 0; i < 3; ++i) {
        auto* e = c[i]->AddComponent<LayoutElement>();
        e->preferredWidth = preferred[i];
        e->preferredHeight = 30;
    }
    frame();
    // 330 - 230 preferred = 100 spare, a third each.
    const float extra = 100.f / 3;
    EXPECT_NEAR(c[0]->transform().size().x, 50 + extra, 1e-3);
    EXPECT_NEAR(c[1]->transform().size().x, 100 + extra, 1e-3);
    EXPECT_NEAR(topLeftIn(g, c[1]).x, 5 + 50 + extra + 10, 1e-3);
    // Worked back from the right edge, so it also shows that the row fills the panel: 330 - 5 -
    // 83.33 = 241.67, the same as 5 + 83.33 + 10 + 133.33 + 10 from the left.
    EXPECT_NEAR(topLeftIn(g, c[2]).x, 330 - 5 - 50 - extra, 1e-3);
    // Height is controlled but not expanded: the preferred 30, at the top.
    EXPECT_FLOAT_EQ(c[0]->transform().size().y, 30);
    EXPECT_FLOAT_EQ(topLeftIn(g, c[0]).y, 5);
}

TEST_F(LayoutTest, NestedRowsLayOutInsideTheWidthTheirColumnGivesThemInOneFrame) {
    GameObject* list = panel({500, 10}, {0.5f, 1});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->setSpacing(10);
    // Only the width is controlled, so the rows keep their height of 80 and the list adds those up
    // to fit itself.
    v->setChildControlSize(true, false);
    v->setChildForceExpand(true, false);
    v->setFit(FitMode::Unconstrained, FitMode::PreferredSize);
    std::vector<GameObject*> cells;
    for (int r = 0; r < 4; ++r) {
        GameObject* row = GameObject::Create("row", list);
        // Rows start 50 wide. A row that shared out its width before the column had stretched it
        // to 500 would give cells of 25 instead of 250, so the single frame below also tests the
        // order, parents before children for widths.
        row->transform().place({0.5f, 0.5f}, {0, 0}, {50, 80});
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->setChildControlSize(true, true);
        h->setChildForceExpand(true, true);
        for (auto* c : kids(row, 2)) cells.push_back(c);
    }
    frame();
    EXPECT_FLOAT_EQ(list->transform().size().y, 4 * 80 + 3 * 10);
    for (auto* c : cells) EXPECT_EQ(c->transform().size(), Vec2(250, 80));
    // The second cell of the fourth row: half of 500 across, and three rows of 80 + 10 down.
    EXPECT_EQ(topLeftIn(list, cells[7]), Vec2(250, 270));
}

}  // namespace
