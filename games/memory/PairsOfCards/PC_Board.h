#pragma once
// One PairsOfCards level as plain state: the boards in a row, the cards of the board being
// played (their pair numbers and faces), the turn under way and the wrong turns counted over the
// level. It takes one tap at a time and says what came of it; the controller shows that.
#include <vector>

#include "engine/core/Random.h"
#include "games/memory/PairsOfCards/PC_Level.h"
#include "games/memory/PairsOfCards/PC_Rules.h"

namespace mentis::games {

// What a tap on a card came to.
enum class PC_TapOutcome {
    Ignored,     // not a face-down card, or the board takes no card now
    Turned,      // the first card of a turn is face up
    Matched,     // the second card matched the first: both are resolved
    Mismatched,  // the second card did not match: both stay up until TurnBack
    BoardDone,   // the last pair was found
};

class PC_Board {
public:
    // A level of `boards` boards (at least one); the first is not dealt yet.
    void StartLevel(int boards);
    // Deals the next board of `cardAmount` cards, all face down, taking no card yet.
    void Deal(int cardAmount, engine::Random& random);
    // Memorise phase: every card face up, then face down again, and then the board takes cards.
    void ShowAll();
    void HideAll();
    void OpenForPlay() { accepting_ = true; }

    PC_TapOutcome Tap(int index);
    // The wrong pair turns face down and the board takes cards again. Nothing without one.
    void TurnBack();

    // The board after the one just completed: false when it was the level's last.
    bool AdvanceBoard();

    int CardCount() const { return static_cast<int>(cards_.size()); }
    const PC_DealtCard& card(int index) const { return cards_[static_cast<std::size_t>(index)]; }
    PC_CardStatus status(int index) const { return status_[static_cast<std::size_t>(index)]; }
    bool accepting() const { return accepting_; }
    // The face-up card of a turn under way (-1 between turns), and the wrong pair waiting to turn
    // back (-1 when there is none).
    int firstTurned() const { return first_; }
    int mismatchA() const { return mismatch_[0]; }
    int mismatchB() const { return mismatch_[1]; }
    int errors() const { return errors_; }
    int board() const { return board_; }    // 1-based
    int boards() const { return boards_; }
    bool lastBoard() const { return board_ >= boards_; }
    bool complete() const;

    // The level's score from its wrong turns and its play time over every board.
    int Score(float playSeconds, int cardAmount, int minTime) const;

private:
    std::vector<PC_DealtCard> cards_;
    std::vector<PC_CardStatus> status_;
    bool accepting_ = false;
    int first_ = -1;
    int mismatch_[2] = {-1, -1};
    int errors_ = 0;
    int board_ = 0;
    int boards_ = 1;
};

}  // namespace mentis::games
