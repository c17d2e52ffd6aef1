/*
 * Holds the game's calculations apart from the scene: dealing pairs, scoring a level and giving
 * the board clips their values. The functions keep no state of their own.
 */
#include "games/memory/PairsOfCards/PC_Rules.h"

#include <algorithm>
#include <cmath>

#include "games/memory/PairsOfCards/PC_CellResizer.h"
#include "games/memory/PairsOfCards/PC_Level.h"

namespace mentis::games {

std::vector<PC_DealtCard> PC_DealCards(int cardAmount, engine::Random& random) {
    // An odd count loses its last card: 7 gives 3 pairs, so 6 cards. A negative count gives none.
    const int pairs = std::max(0, cardAmount) / 2;
    std::vector<PC_DealtCard> cards;
    cards.reserve(static_cast<std::size_t>(pairs) * 2);
    for (int k = 0; k < pairs; ++k) {
        const int family = random.Range(0, kPC_PictureFamilies);
        cards.push_back({k, family});
        cards.push_back({k, family});
    }
    random.Shuffle(cards);
    return cards;
}

int PC_FinalScore(int errors, float storedTime, int cardAmount, int minTime, int numRondas) {
    const float boards = static_cast<float>(std::max(1, numRondas));
    const float target = static_cast<float>(std::max(1, minTime));
    // With 12 cards, 3 errors reach the full ratio: 3 / (12 * 0.25) = 1, a penalty of 0.7. For a
    // target of 60, a time of 90 gives 30 / 30 = 1, a penalty of 0.3. Over 4 boards the score is
    // (1 - 0.25) * 100 = 75.
    const float errorRatio = static_cast<float>(errors) / (static_cast<float>(cardAmount) * 0.25f);
    // Zero cards with zero errors divide to NaN, which counts as no penalty.
    const float e = errorRatio < 0 || std::isnan(errorRatio) ? 0.f : std::min(errorRatio, 1.f) * 0.7f;
    const float timeRatio = (storedTime - target) / (target * 0.5f);
    const float t = timeRatio < 0 || std::isnan(timeRatio) ? 0.f : std::min(timeRatio, 1.f) * 0.3f;
    const int score = static_cast<int>((1.f - (e / boards + t / boards)) * 100.f);
    return std::clamp(score, 0, 100);
}

PC_BoardCurves PC_BoardCurveValues(int cards, float f) {
    const std::optional<PC_CellLayout> layout = PC_CellResizer::Layout(cards);
    if (!layout) return {};
    AspectPair spacingY = layout->spacingY;
    // The board clips space the rows of these two grids apart from the resizer.
    if (cards == 8) spacingY = {2, 4};
    if (cards == 18) spacingY = {2, 2};
    AspectPair endScale;
    switch (cards) {
        case 6: endScale = {0.75f, 0.5f}; break;
        case 8: endScale = {0.228f, 0.228f}; break;
        case 12: endScale = {0.8f, 0.57f}; break;
        case 16: endScale = {1.0f, 0.65f}; break;
        case 18: endScale = {0.228f, 0.228f}; break;
        case 20: endScale = {0.8f, 0.57f}; break;
        case 24: endScale = {0.7f, 0.57f}; break;
        default: break;
    }
    // These values are not cut to whole numbers as the resizer's are.
    return {layout->spacingX.at(f), spacingY.at(f), layout->offset.at(f), endScale.at(f)};
}

}  // namespace mentis::games
