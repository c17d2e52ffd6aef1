/*
 * Reads one table row into a level record by field position, then checks the values the board and
 * score depend on. A bad value is reported to the reader and the record is still returned, so the
 * caller must ask the reader whether the row is good.
 */
#include "games/memory/PairsOfCards/PC_Level.h"

#include <algorithm>

#include "games/memory/PairsOfCards/PC_CellResizer.h"

namespace mentis::games {

PC_Level PC_Level::Parse(LevelRowReader& row) {
    PC_Level level;
    level.code_ = row.code();
    level.cardAmount_ = row.Int(1);
    level.minTime_ = row.Int(2);
    level.showTime_ = row.Int(3);
    level.rows_ = row.Int(4);
    level.cols_ = row.Int(5);
    level.family_ = row.Enum<PC_Families>(6, kPC_FamilyNames);
    level.BW_ = row.Int(7) == 1;
    // Range checks are skipped for a row that could not be read, whose values mean nothing.
    if (!row.ok()) return level;

    const auto& counts = PC_CellResizer::kCardCounts;
    if (std::find(counts.begin(), counts.end(), level.cardAmount_) == counts.end())
        row.Fail(1, "a card count the grid layout does not know (6, 8, 12, 16, 18, 20 or 24)");
    else if (level.minTime_ <= 0)
        row.Fail(2, "the target time must be above 0 seconds");
    else if (level.showTime_ < 0)
        row.Fail(3, "the show time cannot be negative");
    else if (level.cols_ < 1 || level.cols_ > level.cardAmount_)
        row.Fail(5, "the column count must be 1 to cardAmount");
    return level;
}

}  // namespace mentis::games
