/*
 * Keeps the progress of the guided first-launch test as a state name in the preference store and
 * answers from it whether the test runs. No copy is held in memory, so each question reads the
 * store again and scenes share progress through it alone. Advancing reads the stored state, steps
 * it by one and saves it.
 */
#include "core/guided/CustomExperienceStatic.h"

#include <array>
#include <string>

#include "engine/platform/Prefs.h"

namespace mentis::CustomExperience {

namespace {

// Indexed by the enum's number, so the order must match the enum: Game2 = 2 reads the third entry.
// These strings are also the stored values; after renaming one, an older save would read as
// Welcome.
constexpr std::array<std::string_view, 7> kNames = {
    "Welcome", "Game1", "Game2", "Game3", "WellDone", "Customizing", "Finished",
};

}  // namespace

std::string_view StateName(CustomExperienceState state) {
    const auto i = static_cast<std::size_t>(state);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<CustomExperienceState> StateFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<CustomExperienceState>(i);
    return std::nullopt;
}

CustomExperienceState NextState(CustomExperienceState state) {
    if (state == CustomExperienceState::Finished) return state;
    return static_cast<CustomExperienceState>(static_cast<int>(state) + 1);
}

CustomExperienceState CustomExperienceStatic::GetCurrentExperienceState() {
    const std::string name = engine::Prefs::Global().GetString(PP_CUSTOM_EXPERIENCE_CURRENT_STATE, "Welcome");
    return StateFromName(name).value_or(CustomExperienceState::Welcome);
}

bool CustomExperienceStatic::HasStoredState() {
    return engine::Prefs::Global().HasKey(PP_CUSTOM_EXPERIENCE_CURRENT_STATE);
}

void CustomExperienceStatic::SaveCurrentState(CustomExperienceState currentState) {
    engine::Prefs& prefs = engine::Prefs::Global();
    prefs.SetString(PP_CUSTOM_EXPERIENCE_CURRENT_STATE, std::string(StateName(currentState)));
    prefs.Save();
}

bool CustomExperienceStatic::IsWaitingForNotice() {
    return GetCurrentExperienceState() != CustomExperienceState::Finished &&
           engine::Prefs::Global().GetInt(PP_GDPR, 0) == 0;
}

bool CustomExperienceStatic::IsOnCustomExperienceMode() {
    // The key check is needed because a missing key also reads as Welcome, which would otherwise
    // count as a running test.
    return HasStoredState() && GetCurrentExperienceState() != CustomExperienceState::Finished &&
           !IsWaitingForNotice();
}

void CustomExperienceStatic::AdvanceToNextState() {
    if (IsWaitingForNotice()) return;
    const CustomExperienceState current = GetCurrentExperienceState();
    if (current == CustomExperienceState::Finished) return;
    SaveCurrentState(NextState(current));
}

}  // namespace mentis::CustomExperience
