#pragma once
// One FindTheNew level as plain state: which pictures are memorised, where each picture lies on
// the play grid, what the player has tapped and how the level ended. Pictures are indices into
// the game's picture list; the controller shows them.
#include <vector>

#include "engine/core/Random.h"

namespace mentis::games {

enum class FN_CardStatus : int { Normal = 0, Solved = 1, Failed = 2 };

// What a tap on the play grid came to.
enum class FN_TapOutcome {
    Ignored,    // the grid takes no tap now, or the card was tapped before
    Found,      // a new picture, and more are left
    FoundLast,  // the last new picture: the level ends
    Old,        // a picture of the memorise set: the level ends
};

class FN_Board {
public:
    // Shuffles the `pictureCount` pictures; the memorise set is the first `shownCards` of them and
    // the play grid holds the first `cardAmount` (both capped by the pictures there are). Taps
    // are closed until the play grid is dealt.
    void DealMemorise(int pictureCount, int cardAmount, int shownCards, engine::Random& random);
    // Lays the grid's pictures out in a new random order and opens it for taps.
    void DealPlayGrid(engine::Random& random);

    FN_TapOutcome Tap(int index);

    int cardAmount() const { return amount_; }
    int shownCards() const { return shown_; }
    // The picture of memorise place i, and of play grid place i.
    int memorisePicture(int i) const { return pictures_[static_cast<std::size_t>(i)]; }
    int picture(int i) const { return pictures_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])]; }
    // Whether play grid place i holds a memorised (old) picture.
    bool isShown(int i) const { return order_[static_cast<std::size_t>(i)] < shown_; }
    FN_CardStatus status(int i) const { return status_[static_cast<std::size_t>(i)]; }
    int GridSize() const { return static_cast<int>(order_.size()); }

    bool accepting() const { return accepting_; }
    bool ended() const { return ended_; }
    int solvedCards() const { return solved_; }
    int cardsToSolve() const { return amount_ - shown_; }
    // The share of new pictures found, in whole percent; 0 for a grid without new pictures.
    int Score() const;

private:
    std::vector<int> pictures_;
    std::vector<int> order_;
    std::vector<FN_CardStatus> status_;
    int amount_ = 0;
    int shown_ = 0;
    int solved_ = 0;
    bool accepting_ = false;
    bool ended_ = false;
};

}  // namespace mentis::games
