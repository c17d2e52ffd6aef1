// The level button: face, score text, bar colour and position, code colour; the lock rule.
#include <gtest/gtest.h>

#include "games/common/LevelButton.h"

namespace mentis::games {
namespace {

constexpr LevelStatus U = LevelStatus::Unlocked;
constexpr LevelStatus L = LevelStatus::Locked;

TEST(LevelButton, BarColourThresholds) {
    const LevelButtonColours c;
    struct Case {
        int score;
        engine::Color colour;
    };
    // Scores sit on both sides of each edge, 32 and 33, 65 and 66. The table starts at 1 because a
    // score of 0 shows no bar, as the next test checks.
    for (const Case& k : {Case{1, c.minColor_}, Case{32, c.minColor_}, Case{33, c.mediumColor_},
                          Case{65, c.mediumColor_}, Case{66, c.maxColor_}, Case{100, c.maxColor_}})
        EXPECT_EQ(ScoreBarColor(k.score, c), k.colour) << k.score;
    EXPECT_EQ(c.minColor_, engine::Color(0.84f, 0.2352f, 0.168f, 1));
    EXPECT_EQ(c.darkerNumber_, engine::Color(1, 1, 1, 0.698f));
}

TEST(LevelButton, LookByStatusAndScore) {
    const LevelButtonColours c;

    const LevelButtonLook fresh = ComputeLevelButtonLook(U, 0, 200);
    EXPECT_EQ(fresh.face, LevelButtonFace::Unlocked);
    EXPECT_FALSE(fresh.showScore);
    EXPECT_EQ(fresh.scoreText, "");
    // Without a score the code stands alone, larger and shifted to -8.5; with one it shrinks to 30
    // and moves to 0, as the scored case shows.
    EXPECT_EQ(fresh.codeFontSize, 33);
    EXPECT_EQ(fresh.codeY, -8.5f);
    EXPECT_EQ(fresh.codeColor, engine::Color::white());

    const LevelButtonLook scored = ComputeLevelButtonLook(U, 85, 200);
    EXPECT_EQ(scored.face, LevelButtonFace::Unlocked);
    EXPECT_TRUE(scored.showScore);
    EXPECT_EQ(scored.scoreText, "85/100");
    EXPECT_EQ(scored.codeFontSize, 30);
    EXPECT_EQ(scored.codeY, 0.0f);
    // The third argument scaled by the score: 200 * 85 / 100 = 170. The full score below reaches
    // the whole 180.
    EXPECT_EQ(scored.barX, 170.0f);
    EXPECT_EQ(scored.barColor, c.maxColor_);

    const LevelButtonLook full = ComputeLevelButtonLook(U, 100, 180);
    // Only the face tells a full score apart: 85 keeps the Unlocked face, 100 changes it to
    // Completed.
    EXPECT_EQ(full.face, LevelButtonFace::Completed);
    EXPECT_EQ(full.scoreText, "100/100");
    EXPECT_EQ(full.barX, 180.0f);

    // A locked level shows no score even if its record holds one.
    for (int score : {0, 50}) {
        const LevelButtonLook locked = ComputeLevelButtonLook(L, score, 200);
        EXPECT_EQ(locked.face, LevelButtonFace::Locked);
        EXPECT_FALSE(locked.showScore);
        EXPECT_EQ(locked.codeFontSize, 33);
        // The code is drawn in a see-through white, alpha 0.698, where an unlocked level has plain
        // white.
        EXPECT_EQ(locked.codeColor, c.darkerNumber_);
    }
}

TEST(LevelButton, LockRuleByCategory) {
    // In these categories the stored status does not matter: a level marked Locked opens even
    // without the unlock-all setting.
    for (GameCategory open : {GameCategory::Memory, GameCategory::Visuospatial, GameCategory::Coordination}) {
        EXPECT_EQ(LevelLockOf(open), LevelLock::Open);
        EXPECT_TRUE(CanOpenLevel(LevelLockOf(open), L, false));
    }
    // Here the status decides: a Locked level stays shut unless the last argument is true, and an
    // Unlocked one needs no such help.
    for (GameCategory locking : {GameCategory::Reasoning, GameCategory::Attention}) {
        const LevelLock lock = LevelLockOf(locking);
        EXPECT_EQ(lock, LevelLock::Unlocked);
        EXPECT_FALSE(CanOpenLevel(lock, L, false));
        EXPECT_TRUE(CanOpenLevel(lock, L, true));  // unlockAllLevels
        EXPECT_TRUE(CanOpenLevel(lock, U, false));
    }
}

}  // namespace
}  // namespace mentis::games
