#pragma once
// PairsOfCards' level record and enumerations, and the reading of one row of "PC_Levels".
#include <array>
#include <string_view>

#include "games/common/LevelLoader.h"
#include "games/common/TemplateTypes.h"

namespace mentis::games {

enum class PC_Families : int {
    Animales = 0,
    Comida = 1,
    Flores = 2,
    Hogar = 3,
    Profesiones = 4,
    Transportes = 5,
    Regalos = 6,
    Mariposas = 7,
    Random = 8,
};
// Value names in value order; they are also the picture folders under "PC_Cards/" (but Random).
inline constexpr std::array<std::string_view, 9> kPC_FamilyNames = {
    "Animales", "Comida", "Flores", "Hogar", "Profesiones", "Transportes", "Regalos", "Mariposas", "Random",
};
// The families that have pictures of their own.
inline constexpr int kPC_PictureFamilies = 8;

enum class PC_CardStatus : int { Hidden = 0, Shown = 1, Resolved = 2 };

enum PC_InGameStatus : int { ShowTime = 0, Playing = 1, Starting = 2, TutorialOpened = 3 };

using PC_Layer = XX_Layer;
using PC_Action = XX_Action;
using PC_LevelStatus = XX_LevelStatus;

struct PC_Level : XX_Level {
    int cardAmount_ = 0;
    int minTime_ = 0;   // seconds for the whole level, every board together
    int showTime_ = 0;  // seconds all cards stay face up before each board
    int rows_ = 0;      // kept from the table; the grid is laid out by columns
    int cols_ = 0;
    PC_Families family_ = PC_Families::Animales;
    bool BW_ = false;

    // Fields 1..7 of a row: cardAmount, minTime, showTime, rows, cols, family, BW (1 greyscale,
    // any other value colour). Rows the board could not be built from are rejected through the
    // reader: a card count the grid layout does not know (it is also what keeps the count even),
    // a target time that is not above zero (the score divides by it), a negative show time, and a
    // column count outside 1..cardAmount.
    static PC_Level Parse(LevelRowReader& row);
};

}  // namespace mentis::games
