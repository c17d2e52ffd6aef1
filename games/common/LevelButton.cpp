/*
 * Works out what a level's button shows from its status and score, and whether a press may open
 * the level. ComputeLevelButtonLook keeps the struct's default font size, code position and hidden
 * bar unless the level is unlocked with a score above 0. LevelLockOf picks a category's rule,
 * which CanOpenLevel then applies.
 */
#include "games/common/LevelButton.h"

#include "games/common/EndOfLevel.h"

namespace mentis::games {

engine::Color ScoreBarColor(int score, const LevelButtonColours& colours) {
    if (score <= 32) return colours.minColor_;
    if (score < 66) return colours.mediumColor_;
    return colours.maxColor_;
}

LevelButtonLook ComputeLevelButtonLook(LevelStatus status, int score, float barWidth,
                                       const LevelButtonColours& colours) {
    LevelButtonLook look;
    const bool unlocked = status == LevelStatus::Unlocked;
    // Status is tested before score, so a locked level shows the locked face even with 100.
    look.face = !unlocked ? LevelButtonFace::Locked : (score >= 100 ? LevelButtonFace::Completed : LevelButtonFace::Unlocked);
    if (unlocked && score > 0) {
        look.showScore = true;
        look.scoreText = ScoreText(score);
        look.codeFontSize = 30;
        look.codeY = 0;
        look.barColor = ScoreBarColor(score, colours);
        // A bar 200 wide with a score of 85 gets x 170.
        look.barX = barWidth * static_cast<float>(score) / 100.0f;
    }
    look.codeColor = unlocked ? engine::Color::white() : colours.darkerNumber_;
    return look;
}

LevelLock LevelLockOf(GameCategory category) {
    switch (category) {
        case GameCategory::Reasoning:
        case GameCategory::Attention: return LevelLock::Unlocked;
        case GameCategory::Memory:
        case GameCategory::Visuospatial:
        case GameCategory::Coordination: break;
    }
    return LevelLock::Open;
}

bool CanOpenLevel(LevelLock lock, LevelStatus status, bool unlockAllLevels) {
    return lock == LevelLock::Open || status == LevelStatus::Unlocked || unlockAllLevels;
}

}  // namespace mentis::games
