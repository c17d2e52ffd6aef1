/*
 * Counts the closed panels of a level and adds up their scores, the same count both ending the
 * level and dividing the sum.
 */
#include "games/common/PanelSequence.h"

#include <algorithm>

#include "games/common/EndOfLevel.h"

namespace mentis::games {

void PanelSequence::Begin(int length) {
    if (!newLevel_) return;
    newLevel_ = false;
    length_ = std::max(length, 1);
    index_ = 0;
    accum_ = 0;
}

bool PanelSequence::Close(double score) {
    if (complete()) return false;
    ++index_;
    accum_ += score;
    if (!complete()) return false;
    newLevel_ = true;
    return true;
}

// Scores 80 and 85 sum to 165; over 2 panels that is 82.5, which rounds to 82.
int PanelSequence::MeanScore() const { return index_ > 0 ? RoundHalfToEven(accum_ / index_) : 0; }

}  // namespace mentis::games
