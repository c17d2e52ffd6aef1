#pragma once
// How a level button of the selector looks for a level's status and score, and whether a press
// opens the level (the lock rule of the game's category).
#include <string>

#include "core/catalog/GameEntry.h"
#include "engine/core/Math.h"
#include "games/common/ProgressRecord.h"

namespace mentis::games {

struct LevelButtonColours {
    engine::Color minColor_{0.84f, 0.2352f, 0.168f, 1.0f};
    engine::Color mediumColor_{1.0f, 0.9283f, 0.14f, 1.0f};
    engine::Color maxColor_{0.3559f, 1.0f, 0.31f, 1.0f};
    engine::Color darkerNumber_{1.0f, 1.0f, 1.0f, 0.698f};  // the code of a locked level
};

enum class LevelButtonFace { Locked, Unlocked, Completed };

struct LevelButtonLook {
    LevelButtonFace face = LevelButtonFace::Locked;
    bool showScore = false;  // score text and bar (an unlocked level with a score above 0)
    std::string scoreText;   // "85/100", or empty
    int codeFontSize = 33;
    float codeY = -8.5f;     // the code's vertical anchored position; its x stays
    engine::Color barColor;  // meaningful when showScore
    float barX = 0;          // the bar's anchored x: its width * score / 100
    engine::Color codeColor;
};

// Bar colour: min up to 32, medium 33..65, max from 66.
engine::Color ScoreBarColor(int score, const LevelButtonColours& colours = {});
// barWidth is the bar's own width (its size delta in x).
LevelButtonLook ComputeLevelButtonLook(LevelStatus status, int score, float barWidth,
                                       const LevelButtonColours& colours = {});

// Lock rule: Open opens any level; Unlocked opens a level once it is unlocked, or any level when
// the hub's unlockAllLevels is on.
enum class LevelLock { Open, Unlocked };
using mentis::GameCategory;
// Memory, visuospatial and coordination games are open; reasoning and attention games unlock.
LevelLock LevelLockOf(GameCategory category);
bool CanOpenLevel(LevelLock lock, LevelStatus status, bool unlockAllLevels);

}  // namespace mentis::games
