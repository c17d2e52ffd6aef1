#pragma once
// PairsOfCards' pure rules: the deal of a board, the level score and the values of the board
// clips.
#include <vector>

#include "engine/core/Random.h"

namespace mentis::games {

// One place of the grid: its pair number and the picture family drawn for that pair (used when
// the level's family is Random).
struct PC_DealtCard {
    int pair = 0;
    int family = 0;
    bool operator==(const PC_DealtCard&) const = default;
};

// Places 2k and 2k + 1 hold pair k with one family drawn for both from the eight picture
// families; then the places are shuffled (entry i swapped with one drawn from i to the end). An
// odd count leaves its last card out: every card must have its twin.
std::vector<PC_DealtCard> PC_DealCards(int cardAmount, engine::Random& random = engine::Random::Global());

// Single precision: E = errors / (cards x 0.25), e = min(E, 1) x 0.7; T = (time - minTime) /
// (minTime x 0.5), t = min(T, 1) x 0.3 (both 0 below 0); score = (1 - (e + t) / boards) x 100,
// truncated, clamped to 0..100. errors and time are totals over every board of the level, cards
// the count of one board. A target time or board count below 1 is taken as 1.
int PC_FinalScore(int errors, float storedTime, int cardAmount, int minTime, int numRondas);

// The board clips: the grid spacing (x, y) and the panel offset at the start pose, and the scale
// the end animation shrinks the board to. Aspect interpolations without truncation.
struct PC_BoardCurves {
    float spacingX = 0;
    float spacingY = 0;
    float offset = 0;
    float endScale = 0;
};
PC_BoardCurves PC_BoardCurveValues(int cards, float aspectFactor);

}  // namespace mentis::games
