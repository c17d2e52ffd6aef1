/*
 * Checks that the curve helpers address a target by its path below the object that plays the clip,
 * and that a target outside that object is reported and gets no curve. Both cases share one small
 * tree, with Board and Panel below Game and Elsewhere apart from it.
 */
#include "games/common/ClipCurves.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "tests/games/common/GamesTestSupport.h"

namespace mentis::games {
namespace {

TEST(ClipCurves, CurvesAddressTheirObjectBelowTheClipsPlayer) {
    engine::testing::Harness harness(engine::testing::HarnessOptions::Logic());
    engine::GameObject* game = engine::GameObject::Create("Game");
    engine::GameObject* board = engine::GameObject::Create("Board", game);
    engine::GameObject* panel = engine::GameObject::Create("Panel", board);
    engine::GameObject* elsewhere = engine::GameObject::Create("Elsewhere");
    engine::AnimationClip clip("End", 1);

    SetLinearCurve(clip, game, panel, engine::Property::LocalScaleX, 1, 0.5f);
    SetConstantCurve(clip, game, board, engine::Property::AnchoredPositionY, -21);
    // The path starts below Game, so the player's own name is left out.
    const engine::Curve* scale = clip.curve("Board/Panel", engine::Property::LocalScaleX);
    ASSERT_TRUE(scale);
    EXPECT_FLOAT_EQ(scale->Evaluate(0), 1);
    EXPECT_FLOAT_EQ(scale->Evaluate(1), 0.5f);
    const engine::Curve* y = clip.curve("Board", engine::Property::AnchoredPositionY);
    ASSERT_TRUE(y);
    EXPECT_FLOAT_EQ(y->Evaluate(0.7f), -21);

    // Has to exist before the two calls, since it collects lines only while alive. One target lies
    // outside Game and the other is null; each gives one line.
    testing::LogCapture log;
    SetConstantCurve(clip, game, elsewhere, engine::Property::LocalScaleY, 2);
    SetConstantCurve(clip, game, nullptr, engine::Property::LocalScaleY, 2);
    EXPECT_FALSE(clip.curve("Elsewhere", engine::Property::LocalScaleY));
    EXPECT_EQ(log.lines.size(), 2u) << "each left-alone curve is reported";
}

}  // namespace
}  // namespace mentis::games
