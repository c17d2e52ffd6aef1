#pragma once
// The four-step progress of a category card from the score sum of its games. Computed in single
// precision: the step edges (a third and two thirds of the total) are not whole numbers in float,
// and the card must show the step the stored scores really reach.
#include <string>
#include <string_view>

namespace mentis::menu {

struct CardProgress {
    std::string_view stepCode;  // "nivel_1" to "nivel_4"
    float fill = 0;             // 0 to 1
    float target = 0;           // the sum that ends this step
    bool hideBar = false;       // nothing scored yet
    std::string scoreText;      // "sum/target", target rounded half to even
};

// total = games x levels x 100. The last step starts one point short of the total.
CardProgress ComputeCardProgress(int sum, int total);

// Nearest integer, halves to the even neighbour.
long long RoundHalfToEven(float value);

}  // namespace mentis::menu
