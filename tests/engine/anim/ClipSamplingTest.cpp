// Curves, clip tracks bound to objects, run-time curve replacement and bad bindings.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "tests/engine/anim/AnimTestUtil.h"

using namespace engine;
using engine::test::AnimFixture;

namespace {

// Checks how curves give values and how clips carry them to objects. The curve tests call Evaluate
// directly, with no engine. The fixture below builds Root, Panel and Title as a chain; play() puts
// an Animation on Root, and the tracks find their objects by path from there. As with other clips
// here, the first tick samples time 0, so the second is the first to advance.
struct CurveCase {
    const char* what;
    Curve curve;
    float time;
    float expected;
};

TEST(Curve, EvaluatesEachInterpolationBetweenAndOutsideKeys) {
    // The first key leaves with slope 2 and the second arrives flat. At 0.5 the slope adds 0.125 *
    // 2 = 0.25 and the end value adds 0.5, giving 0.75.
    Curve hermite({Key{0, 0, Interp::Hermite, 0, 2}, Key{1, 1, Interp::Hermite, 0, 0}});
    // The left key's interpolation governs a segment: 0 to 1 is held at 0, and 1 to 2 runs from 10
    // to 20.
    Curve mixed({Key{0, 0, Interp::Constant}, Key{1, 10, Interp::Linear}, Key{2, 20, Interp::Linear}});
    // Smooth follows 3t² - 2t³, so a quarter gives 0.1875 - 0.03125 = 0.15625. Times outside the
    // keys return the nearest end value and do not extrapolate.
    const CurveCase cases[] = {
        {"constant before its only key", Curve::Constant(3), -1, 3},
        {"constant after its only key", Curve::Constant(3), 5, 3},
        {"linear midway", Curve::Linear(1, 10, 3, 30), 2, 20},
        {"linear quarter", Curve::Linear(0, 0, 4, 8), 1, 2},
        {"linear before start holds first", Curve::Linear(1, 10, 3, 30), 0, 10},
        {"linear after end holds last", Curve::Linear(1, 10, 3, 30), 9, 30},
        {"smooth is eased at a quarter", Curve::Smooth(0, 0, 1, 1), 0.25f, 0.15625f},
        {"smooth midway is half", Curve::Smooth(0, 0, 1, 1), 0.5f, 0.5f},
        {"hermite follows its start tangent", hermite, 0.5f, 0.75f},
        {"held segment keeps the left key", mixed, 0.99f, 0},
        {"held segment ends on the next key", mixed, 1, 10},
        {"linear segment after a held one", mixed, 1.5f, 15},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

struct ClipSamplingTest : AnimFixture {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* title = GameObject::Create("Title", panel);

    // Each call adds another Animation to Root, so a test should call it once. The clip starts
    // playing on the next tick, with no call to Play.
    Animation* play(std::shared_ptr<AnimationClip> clip) {
        auto* a = root->AddComponent<Animation>();
        a->setClip(std::move(clip));
        return a;
    }
};

TEST_F(ClipSamplingTest, TracksDriveTheirPropertiesOnPathsBelowTheAnimatedObject) {
    play(ClipBuilder("Show", 1)
             .scale("Panel", {{0, {0, 0}}, {0.5f, {1.2f, 1.2f}}, {1, {1, 1}}})
             .localPosition("", {{0, {0, 0, 0}}, {1, {100, -50, 4}}})
             .rotationZ("Panel/Title", {{0, 0}, {1, 90}})
             .sizeDelta("Panel", {{0, {10, 20}}, {1, {30, 40}}})
             .active("Panel/Title", {{0, false}, {0.5f, true}})
             .build());
    tick(0.25f);  // the first frame samples the start
    // The scale track holds two values per key, so z stays at the object's own 1.
    EXPECT_EQ(panel->transform().localScale(), Vec3(0, 0, 1));
    EXPECT_FALSE(title->activeSelf());
    tick(0.25f);
    // At 0.25 s the scale is halfway to its 0.5 s key: 1.2 / 2 = 0.6. The tracks with keys at 0
    // and 1 are a quarter along, for example width 10 + 0.25 * 20 = 15.
    EXPECT_NEAR(panel->transform().localScale().x, 0.6f, 1e-5f);
    EXPECT_EQ(root->transform().localPosition(), Vec3(25, -12.5f, 1));
    EXPECT_FLOAT_EQ(title->transform().localRotationZ(), 22.5f);
    EXPECT_EQ(panel->transform().sizeDelta(), Vec2(15, 25));
    // An active track is held, not blended: at 0.25 the value of the key at 0 still applies.
    EXPECT_FALSE(title->activeSelf());
    tick(0.25f);
    EXPECT_NEAR(panel->transform().localScale().y, 1.2f, 1e-5f);
    EXPECT_TRUE(title->activeSelf());  // constant key switches exactly at its time
    tick(0.5f);
    EXPECT_EQ(panel->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(root->transform().localPosition(), Vec3(100, -50, 4));
}

TEST_F(ClipSamplingTest, CurvesReplacedWhilePlayingTakeEffectOnTheNextFrame) {
    auto clip = ClipBuilder("Bar", 1).keys("Panel", Property::LocalPositionX, {{0, 0}, {1, 100}}).build();
    auto* anim = play(clip);
    tick(0.25f, 2);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 25);

    // Edits the clip object the player already holds. There is no new setClip or Play, so the
    // player has to notice the change by itself.
    clip->setCurve("Panel", Property::LocalPositionX, Curve::Constant(7));
    tick(0.25f);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 7);

    clip->setCurve("Panel", Property::LocalPositionX, Curve::Linear(0, -10, 1, 10));
    clip->setCurve("Panel", Property::LocalPositionY, Curve::Constant(3));  // a new track
    tick(0.25f);
    // The clip time ran on through both replacements to 0.75, so the new line gives -10 + 0.75 *
    // 20 = 5. A restart would give -10.
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 5);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 3);
    // Setting a curve for a path and property that already has a track replaces it. Three calls
    // therefore leave two tracks, X and Y.
    EXPECT_EQ(clip->tracks().size(), 2u);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(ClipSamplingTest, MissingObjectOrComponentWarnsOnceAndTheRestPlays) {
    // Two different failures: a path with no object, and an object that lacks the needed
    // component. The good track comes last, so neither may stop the binding early.
    auto* anim = play(ClipBuilder("Fade", 1)
                          .keys("Panel/Gone", Property::LocalPositionX, {{0, 0}, {1, 9}})
                          .alpha("Panel", {{0, 0}, {1, 1}})  // Panel has no Graphic
                          .keys("Panel", Property::LocalPositionY, {{0, 0}, {1, 100}})
                          .build());
    tick(0.25f, 3);
    // Three frames reach 0.5 s, so the valid track gives 50.
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 50);
    EXPECT_EQ(warningsMentioning("'Panel/Gone'"), 1);
    EXPECT_EQ(warningsMentioning("no Graphic"), 1);
    anim->Play("Fade");  // binding again does not repeat the warnings
    tick(0.25f, 2);
    EXPECT_EQ(warningsMentioning("'Panel/Gone'"), 1);
    EXPECT_EQ(warningsMentioning("no Graphic"), 1);
}

TEST(AnimationClip, EventsOutsideTheClipMoveToItsEndsAndKeepTimeOrder) {
    AnimationClip clip("C", 1);
    // Added out of order, with two outside the 1 s clip: 2 is moved to 1 and -1 to 0. b and c
    // share 0.5 and keep the order in which they were added.
    clip.addEvent(2, "late");
    clip.addEvent(0.5f, "b");
    clip.addEvent(0.5f, "c");
    clip.addEvent(-1, "early");
    std::vector<std::pair<float, std::string>> got;
    for (auto& e : clip.events()) got.emplace_back(e.time, e.function);
    EXPECT_EQ(got, (std::vector<std::pair<float, std::string>>{{0, "early"}, {0.5f, "b"}, {0.5f, "c"}, {1, "late"}}));
}

}  // namespace
