#pragma once
// Board sizes that follow the screen's shape: the aspect factor f runs from 0 on a tall phone
// (aspect 0.46 or narrower) to 1 on a tablet (0.75 or wider); each size is a pair narrow -> wide
// used as narrow + f * (wide - narrow), in single precision. The card-grid resizers truncate the
// result toward zero; the board curves use it untruncated.
#include <array>
#include <optional>

namespace mentis::games {

// f = 0 below aspect 0.46, else (min(aspect, 0.75) - 0.46) / 0.29.
float AspectFactor(float aspect);
// The factor of the main camera's aspect (a portrait 1080 x 1920 when there is no camera).
float MainCameraAspectFactor();

struct AspectPair {
    float narrow = 0;
    float wide = 0;
    float at(float f) const { return narrow + f * (wide - narrow); }
    int truncatedAt(float f) const { return static_cast<int>(at(f)); }
};

// PairsOfCards' grid: square cell, spacing (x, y) and the panel shift (0, -offset).
struct PC_CellLayout {
    AspectPair cell, spacingX, spacingY, offset;
};
struct PC_CellSize {
    int cell = 0;
    int spacingX = 0;
    int spacingY = 0;
    int offset = 0;
    bool operator==(const PC_CellSize&) const = default;
};

class PC_CellResizer {
public:
    static constexpr std::array<int, 7> kCardCounts = {6, 8, 12, 16, 18, 20, 24};
    // The table row of a card count; null for a count the table does not know.
    static std::optional<PC_CellLayout> Layout(int cards);
    // Zero sizes for a count the table does not know.
    static PC_CellSize ComputeCellSize(int cards, float aspectFactor);
};

// FindTheNew's grid: square cell, the instruction text's y and the card panel's anchored y.
struct FN_CellLayout {
    AspectPair cell, textY, panelY;
};
struct FN_CellSize {
    int cell = 0;
    int textY = 0;
    int panelY = 0;
    bool operator==(const FN_CellSize&) const = default;
};

class FN_CellResizer {
public:
    static constexpr std::array<int, 10> kCardCounts = {2, 3, 4, 6, 8, 12, 16, 18, 20, 24};
    static std::optional<FN_CellLayout> Layout(int cards);
    static FN_CellSize ComputeCellSize(int cards, float aspectFactor);
};

}  // namespace mentis::games
