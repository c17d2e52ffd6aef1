// Polylines: mesh geometry at ends, joins and loops, and drawing through the camera.
#include "WorldTestUtil.h"
#include "engine/world/WorldLine.h"

using namespace engine;
using engine::test::kBlackPx;
using engine::test::kGreenPx;

TEST(WorldLineMesh, OffsetsAtEndsJoinsAndLoops) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    auto expectAt = [&](int i, Vec2 p) {
        ASSERT_LT(i, int(v.size()));
        EXPECT_NEAR(v[i].pos.x, p.x, 1e-4f) << i;
        EXPECT_NEAR(v[i].pos.y, p.y, 1e-4f) << i;
    };

    WorldLine::BuildMesh({{0, 0}, {2, 0}, {2, 0}}, 0.2f, false, Color::white(), v, idx);  // duplicate dropped
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(idx.size(), 6u);
    expectAt(0, {0, 0.1f});
    expectAt(1, {0, -0.1f});
    expectAt(2, {2, 0.1f});
    expectAt(3, {2, -0.1f});

    // Right-angle turn: the join vertex sits on the mitre, half the width from both edges.
    WorldLine::BuildMesh({{0, 0}, {2, 0}, {2, 2}}, 0.2f, false, Color::white(), v, idx);
    expectAt(2, {1.9f, 0.1f});
    expectAt(3, {2.1f, -0.1f});
    EXPECT_EQ(idx.size(), 12u);

    // A hairpin caps the mitre at twice the width.
    WorldLine::BuildMesh({{0, 0}, {2, 0}, {0, 0.01f}}, 0.2f, false, Color::white(), v, idx);
    EXPECT_LE(Vec2::distance(v[2].pos, {2, 0}), 0.4f + 1e-4f);

    // A closed triangle has three segments, all indices in range.
    WorldLine::BuildMesh({{0, 0}, {1, 0}, {0, 1}, {0, 0}}, 0.1f, true, Color::white(), v, idx);
    EXPECT_EQ(v.size(), 6u);
    EXPECT_EQ(idx.size(), 18u);
    for (int i : idx) EXPECT_LT(i, 6);

    for (const std::vector<Vec2>& degenerate : {std::vector<Vec2>{}, {{1, 1}}, {{1, 1}, {1, 1}}}) {
        WorldLine::BuildMesh(degenerate, 0.2f, false, Color::white(), v, idx);
        EXPECT_TRUE(idx.empty());
    }
}

using WorldLineDraw = engine::test::WorldFixture;

TEST_F(WorldLineDraw, LocalPointsFollowTheTransformAndSortWithSprites) {
    GameObject* o = GameObject::Create("Path");
    o->transform().setLocalPosition({0, 1, 0});
    auto* line = o->AddComponent<WorldLine>();
    line->useWorldSpace = false;
    line->points = {{-2, 0}, {2, 0}};
    line->width = 0.2f;
    line->color = Color(0, 1, 0);
    line->sortingOrder = 1;
    square("Under", Color(1, 0, 0), {0, 1}, {1, 1});
    frame();
    EXPECT_EQ(at({-1.5f, 1}), kGreenPx);
    EXPECT_EQ(at({0, 1}), kGreenPx);  // above the sprite by order
    EXPECT_EQ(at({-1.5f, 1.2f}), kBlackPx);
    EXPECT_EQ(at({-1.5f, 0}), kBlackPx);
}
