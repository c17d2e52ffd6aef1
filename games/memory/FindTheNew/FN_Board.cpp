/*
 * Deals and scores a level on index lists alone. pictures_ is shuffled once per level and its
 * first shown_ entries are the memorise set; order_ is a permutation of the first amount_
 * positions, so a grid place is old exactly when its entry is below shown_. DealMemorise must come
 * before DealPlayGrid, which reuses its counts.
 */
#include "games/memory/FindTheNew/FN_Board.h"

#include <algorithm>
#include <numeric>

namespace mentis::games {

void FN_Board::DealMemorise(int pictureCount, int cardAmount, int shownCards, engine::Random& random) {
    pictures_.assign(static_cast<std::size_t>(std::max(0, pictureCount)), 0);
    std::iota(pictures_.begin(), pictures_.end(), 0);
    random.Shuffle(pictures_);
    amount_ = std::clamp(cardAmount, 0, static_cast<int>(pictures_.size()));
    shown_ = std::clamp(shownCards, 0, amount_);
    order_.clear();
    status_.clear();
    solved_ = 0;
    accepting_ = false;
    ended_ = false;
}

void FN_Board::DealPlayGrid(engine::Random& random) {
    order_.assign(static_cast<std::size_t>(amount_), 0);
    std::iota(order_.begin(), order_.end(), 0);
    random.Shuffle(order_);
    status_.assign(order_.size(), FN_CardStatus::Normal);
    solved_ = 0;
    ended_ = false;
    accepting_ = true;
}

FN_TapOutcome FN_Board::Tap(int index) {
    // The range test has to stand before status(index), which indexes the vector unchecked.
    if (!accepting_ || index < 0 || index >= GridSize() || status(index) != FN_CardStatus::Normal)
        return FN_TapOutcome::Ignored;
    FN_TapOutcome outcome = FN_TapOutcome::Old;
    if (isShown(index)) {
        status_[static_cast<std::size_t>(index)] = FN_CardStatus::Failed;
    } else {
        status_[static_cast<std::size_t>(index)] = FN_CardStatus::Solved;
        ++solved_;
        outcome = solved_ >= cardsToSolve() ? FN_TapOutcome::FoundLast : FN_TapOutcome::Found;
    }
    if (outcome != FN_TapOutcome::Found) {
        // Closed at once: no later tap changes the board or the score.
        accepting_ = false;
        ended_ = true;
    }
    return outcome;
}

// Multiplied before dividing, as whole numbers: 2 of 3 found gives 200 / 3 = 66, while 2 / 3 first
// would give 0.
int FN_Board::Score() const { return cardsToSolve() > 0 ? solved_ * 100 / cardsToSolve() : 0; }

}  // namespace mentis::games
