// Shapes: degenerate ones refused with a clear error, concave outlines split, points tested.
#include "engine/core/Log.h"
#include "engine/physics2d/ShapeGeometry2D.h"
#include "tests/engine/physics2d/PhysicsTestSupport.h"

namespace physics_test {
namespace {

struct RefusedCase {
    const char* name;
    std::function<Collider2D*(GameObject*)> make;
    // A fragment the error text has to contain, not the whole message.
    const char* says;
};

// PhysicsTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RefusedShapeTest : public PhysicsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedShapeTest, IsLeftOutOfTheWorldWithAnErrorNamingTheObject) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local errors vector and copies each message, because the
    // string_view need not outlive the call.
    auto previous = Log::setSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    auto* o = Body("Shape", {0, 0});
    Collider2D* c = GetParam().make(o);
    Steps(1);
    // The old sink goes back before the checks, so that the early return of a failed ASSERT cannot
    // leave the log writing into a dead vector.
    Log::setSink(previous);
    EXPECT_FALSE(c->inWorld());
    EXPECT_NE(c->shapeError().find(GetParam().says), std::string::npos) << c->shapeError();
    // Adding the component, giving it its shape and stepping the world must together report the
    // problem once, not once per attempt.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Shape'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
}

// The helpers return the base type so that their results fit RefusedCase::make whichever collider
// they build.
Collider2D* edge(GameObject* o, std::vector<Vec2> pts) {
    auto* e = o->AddComponent<EdgeCollider2D>();
    e->setPoints(std::move(pts));
    return e;
}
Collider2D* polygon(GameObject* o, std::vector<Vec2> pts) {
    auto* p = o->AddComponent<PolygonCollider2D>();
    p->setPoints(std::move(pts));
    return p;
}

// Segments and points are counted from zero in the messages. In the four-point line, segment 1
// joins the two copies of (1, 0); in the repeated-point polygon, (1, 0) sits at indices 1 and 3.
// The crossed polygon has its sides (0, 0)-(1, 1) and (1, 0)-(0, 1) meeting at (0.5, 0.5).
INSTANTIATE_TEST_SUITE_P(
    Degenerate, RefusedShapeTest,
    ::testing::Values(
        RefusedCase{"ZeroLengthEdge", [](GameObject* o) { return edge(o, {{1, 1}, {1, 1}}); }, "zero length"},
        RefusedCase{"ZeroLengthSegmentInALine",
                    [](GameObject* o) { return edge(o, {{0, 0}, {1, 0}, {1, 0}, {2, 1}}); }, "segment 1"},
        RefusedCase{"EdgeOfOnePoint", [](GameObject* o) { return edge(o, {{0, 0}}); }, "at least 2 points"},
        RefusedCase{"PolygonWithARepeatedPoint",
                    [](GameObject* o) { return polygon(o, {{0, 0}, {1, 0}, {1, 1}, {1, 0}, {0, 1}}); },
                    "points 1 and 3 repeat"},
        RefusedCase{"PolygonOfTwoPoints", [](GameObject* o) { return polygon(o, {{0, 0}, {1, 0}}); },
                    "at least 3 points"},
        RefusedCase{"PolygonOnALine", [](GameObject* o) { return polygon(o, {{0, 0}, {1, 0}, {2, 0}}); },
                    "no area"},
        RefusedCase{"CrossedPolygon",
                    [](GameObject* o) { return polygon(o, {{0, 0}, {1, 1}, {1, 0}, {0, 1}}); }, "cross"},
        RefusedCase{"FlatBox",
                    [](GameObject* o) {
                        auto* b = o->AddComponent<BoxCollider2D>();
                        // A height of zero leaves two of the four sides without length, although
                        // the width is valid.
                        b->setSize({2, 0});
                        return b;
                    },
                    "no length"},
        RefusedCase{"PointCircle",
                    [](GameObject* o) {
                        auto* c = o->AddComponent<CircleCollider2D>();
                        c->setRadius(0);
                        return c;
                    },
                    "too small"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AConcaveOutlineCollidesAsItsOwnShape) {
    auto* o = GameObject::Create("Ell");
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->setPoints({{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}});
    Steps(1);
    // The overlap checks mean nothing for a refused shape, so the test ends here and prints the
    // reason.
    ASSERT_TRUE(poly->inWorld()) << poly->shapeError();
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.25f}));
    EXPECT_TRUE(poly->OverlapPoint({0.25f, 1.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));  // the notch a convex hull would fill
    // The outline is split into several pieces, but the query has to answer per collider, so the
    // shared corner of the two arms yields one hit.
    auto hits = Physics2D::OverlapPointAll({0.25f, 0.25f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], poly);
}

TEST_F(PhysicsTest, AShapeFollowsItsObjectsScale) {
    auto* o = GameObject::Create("Grown");
    o->transform().setLocalScale({3, 3, 1});
    auto* box = o->AddComponent<BoxCollider2D>();
    Steps(1);
    // The same point is inside at scale 3 and outside at scale 1, so the box's unscaled half-width
    // must lie between about 0.47 and 1.4.
    EXPECT_TRUE(box->OverlapPoint({1.4f, 0}));
    o->transform().setLocalScale({1, 1, 1});
    // A step runs between the change of scale and the query, so that the world can take up the new
    // size.
    Steps(1);
    EXPECT_FALSE(box->OverlapPoint({1.4f, 0}));
}

TEST(ShapeGeometry, SplitsOutlinesIntoConvexPiecesThatCoverTheirArea) {
    struct Case {
        std::vector<Vec2> points;
        size_t pieces;  // 0: any number above one
    };
    std::vector<Vec2> circle;
    // The last corner is at 39 × 0.157 = 6.123 rad, just short of a full turn (6.283), so the
    // first point is not repeated.
    for (int i = 0; i < 40; ++i) circle.push_back({std::cos(i * 0.157f), std::sin(i * 0.157f)});
    std::vector<Case> cases = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},         // a square stays one piece
        {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1},         // clockwise is turned round
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 1},  // a point on a straight side is harmless
        {{{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}, 0},
        {circle, 0},  // more corners than one piece may hold
    };
    for (auto& c : cases) {
        std::vector<std::vector<Vec2>> pieces;
        std::string error;
        // The 8 is the most corners a piece may have, which the loop below checks; the 40-corner
        // circle has to be cut for that reason alone, although it is convex.
        ASSERT_TRUE(shape2d::SplitOutline(c.points, 1e-3f, 8, pieces, error)) << error;
        if (c.pieces) EXPECT_EQ(pieces.size(), c.pieces);
        else EXPECT_GT(pieces.size(), 1u);
        float area = 0;
        for (auto& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(shape2d::IsConvex(p));
            // The signed sum also checks orientation: a clockwise piece would count as negative, a
            // gap would lower the total and an overlap would raise it.
            area += shape2d::SignedArea2(p);
        }
        // The input may run clockwise and have a negative area, while the pieces come out
        // counter-clockwise, so only the input needs fabs.
        EXPECT_NEAR(area, std::fabs(shape2d::SignedArea2(c.points)), 1e-3f);
    }
}

}  // namespace
}  // namespace physics_test
