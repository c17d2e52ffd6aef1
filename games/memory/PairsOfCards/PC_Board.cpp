/*
 * Holds the state of a level and settles one tap at a time. Each board runs through Deal, the
 * optional memorise calls, OpenForPlay and then Tap; a mismatch closes the board until TurnBack.
 * AdvanceBoard only moves the counter, so a Deal must follow it. The entries of cards_ and status_
 * match index for index.
 */
#include "games/memory/PairsOfCards/PC_Board.h"

#include <algorithm>

namespace mentis::games {

void PC_Board::StartLevel(int boards) {
    boards_ = std::max(1, boards);
    board_ = 1;
    errors_ = 0;
    cards_.clear();
    status_.clear();
    accepting_ = false;
    first_ = -1;
    mismatch_[0] = mismatch_[1] = -1;
}

// The wrong turns and the board number are kept, because the score covers the whole level.
void PC_Board::Deal(int cardAmount, engine::Random& random) {
    cards_ = PC_DealCards(cardAmount, random);
    status_.assign(cards_.size(), PC_CardStatus::Hidden);
    accepting_ = false;
    first_ = -1;
    mismatch_[0] = mismatch_[1] = -1;
}

void PC_Board::ShowAll() {
    accepting_ = false;
    std::fill(status_.begin(), status_.end(), PC_CardStatus::Shown);
}

void PC_Board::HideAll() {
    std::fill(status_.begin(), status_.end(), PC_CardStatus::Hidden);
    first_ = -1;
}

PC_TapOutcome PC_Board::Tap(int index) {
    // A face-up card is refused, so a second tap on the first card cannot pair it with itself.
    if (!accepting_ || index < 0 || index >= CardCount() || status(index) != PC_CardStatus::Hidden)
        return PC_TapOutcome::Ignored;
    status_[static_cast<std::size_t>(index)] = PC_CardStatus::Shown;
    if (first_ < 0) {
        first_ = index;
        return PC_TapOutcome::Turned;
    }
    const int a = first_;
    first_ = -1;
    if (card(a).pair != card(index).pair) {
        // Both stay up, and nothing turns, until they are turned back.
        ++errors_;
        accepting_ = false;
        mismatch_[0] = a;
        mismatch_[1] = index;
        return PC_TapOutcome::Mismatched;
    }
    status_[static_cast<std::size_t>(a)] = PC_CardStatus::Resolved;
    status_[static_cast<std::size_t>(index)] = PC_CardStatus::Resolved;
    if (!complete()) return PC_TapOutcome::Matched;
    accepting_ = false;
    return PC_TapOutcome::BoardDone;
}

void PC_Board::TurnBack() {
    // Without a wrong pair this must not reopen a board that is closed for another reason, such as
    // a finished one.
    if (mismatch_[0] < 0) return;
    for (int i : mismatch_) status_[static_cast<std::size_t>(i)] = PC_CardStatus::Hidden;
    mismatch_[0] = mismatch_[1] = -1;
    accepting_ = true;
}

bool PC_Board::AdvanceBoard() {
    if (lastBoard()) return false;
    ++board_;
    return true;
}

bool PC_Board::complete() const {
    // all_of is true for an empty range, so an undealt board would otherwise count as complete.
    return !status_.empty() &&
           std::all_of(status_.begin(), status_.end(), [](PC_CardStatus s) { return s == PC_CardStatus::Resolved; });
}

int PC_Board::Score(float playSeconds, int cardAmount, int minTime) const {
    return PC_FinalScore(errors_, playSeconds, cardAmount, minTime, boards_);
}

}  // namespace mentis::games
