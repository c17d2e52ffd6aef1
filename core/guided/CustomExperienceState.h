#pragma once
// The stored state of the guided first-launch test. Stored by name, so the numbers only fix the
// order in which the test moves on.
#include <optional>
#include <string_view>

namespace mentis::CustomExperience {

enum class CustomExperienceState {
    Welcome = 0,
    Game1 = 1,
    Game2 = 2,
    Game3 = 3,
    WellDone = 4,
    Customizing = 5,
    Finished = 6,
};

std::string_view StateName(CustomExperienceState state);
// The state for a stored name; empty for a name no state has.
std::optional<CustomExperienceState> StateFromName(std::string_view name);
// The state after `state`; Finished stays Finished.
CustomExperienceState NextState(CustomExperienceState state);

}  // namespace mentis::CustomExperience
