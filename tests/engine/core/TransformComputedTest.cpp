// Sizes and matrices are kept between changes: after any change above or at an object, what it
// reports must equal what a fresh copy of the tree (nothing kept yet) computes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Chain {
    // The first three form one line of descent, top to mid to leaf, while other is a separate root
    // that can adopt the leaf.
    GameObject *top, *mid, *leaf, *other;
};

struct TransformCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing and reach the
    // objects through the Chain argument.
    void (*change)(Chain&);
};

class TransformComputed : public ::testing::TestWithParam<TransformCase> {};

// Floats are compared exactly on purpose: both sides should run the same arithmetic on the same
// inputs, and a tolerance could hide a slightly stale value.
void expectSame(const Transform& kept, const Transform& fresh) {
    const Affine2 a = kept.localToWorld(), b = fresh.localToWorld();
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.tx, b.tx);
    EXPECT_EQ(a.ty, b.ty);
    EXPECT_EQ(kept.size().x, fresh.size().x);
    EXPECT_EQ(kept.size().y, fresh.size().y);
    EXPECT_EQ(kept.position().x, fresh.position().x);
    EXPECT_EQ(kept.position().y, fresh.position().y);
}

TEST_P(TransformComputed, AChangeReachesEverythingBelowIt) {
    Engine engine;
    Chain c{};
    c.top = GameObject::Create("top");
    c.top->transform().place({0.5f, 0.5f}, {0, 0}, {1000, 800});
    c.top->transform().setLocalPosition({300, 400, 0});
    c.mid = GameObject::Create("mid", c.top);
    c.mid->transform().stretch({10, 20}, {-30, -40});
    c.mid->transform().place({0.5f, 0.5f}, {15, -25}, {500, 300});
    c.leaf = GameObject::Create("leaf", c.mid);
    c.leaf->transform().stretch({5, 5}, {-5, -5});
    c.other = GameObject::Create("other");
    c.other->transform().place({0.5f, 0.5f}, {0, 0}, {200, 200});
    c.other->transform().setLocalPosition({-50, 70, 0});
    // Read everything once so it is kept, then change.
    expectSame(c.leaf->transform(), c.leaf->transform());
    (void)c.mid->transform().size();
    // The change has to come after the reads above; with nothing kept beforehand, a missed
    // invalidation could not show.
    GetParam().change(c);
    // The copy becomes a root of its own, and its path lookup below starts under that root, hence
    // "mid/leaf" without the top's name.
    GameObject* copy = GameObject::Instantiate(*c.top, nullptr, "copy");
    // After a reparenting the leaf no longer hangs under mid, and the null sends the test to the
    // copy of the other root.
    GameObject* freshLeaf = c.leaf->parent() == c.mid ? copy->Find("mid/leaf") : nullptr;
    if (!freshLeaf) {
        // The leaf moved under another root: compare with a copy of that root.
        GameObject* otherCopy = GameObject::Instantiate(*c.other, nullptr, "otherCopy");
        freshLeaf = otherCopy->Find("leaf");
    }
    // A failed lookup must end the test here, since the next line dereferences the pointer.
    ASSERT_NE(freshLeaf, nullptr);
    expectSame(c.leaf->transform(), freshLeaf->transform());
}

// Each row alters one thing at or above the leaf. For top_moved, top goes from (300, 400) to
// (-120, 33), so the leaf's world position has to shift by (-420, -367) although nothing on the
// leaf itself was touched. Only the last row takes the leaf out of top's tree.
const TransformCase kTransformCases[] = {
    {"top_moved", [](Chain& c) { c.top->transform().setLocalPosition({-120, 33, 0}); }},
    {"top_rotated", [](Chain& c) { c.top->transform().setLocalRotationZ(17); }},
    {"top_scaled", [](Chain& c) { c.top->transform().setLocalScale({1.3f, 0.7f, 1}); }},
    {"mid_resized", [](Chain& c) { c.mid->transform().setSizeDelta({640, 210}); }},
    {"mid_anchors", [](Chain& c) { c.mid->transform().setAnchors({0.1f, 0.2f}, {0.9f, 0.6f}); }},
    {"mid_pivot", [](Chain& c) { c.mid->transform().setPivot({0, 1}); }},
    {"mid_offsets", [](Chain& c) { c.mid->transform().setOffsetMin({-80, 12}); }},
    {"leaf_rotated_by_angles", [](Chain& c) { c.leaf->transform().setLocalEulerAngles({0, 0, -40}); }},
    {"leaf_reparented", [](Chain& c) { c.leaf->SetParent(c.other); }},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, TransformComputed, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
