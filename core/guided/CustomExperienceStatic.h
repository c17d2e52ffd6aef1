#pragma once
// The guided test's stored state and the calls through which the taking-part games ask whether the
// test runs and move it on. No instance; callable from any scene.
#include "core/guided/CustomExperienceState.h"

namespace mentis::CustomExperience {

class CustomExperienceStatic {
public:
    static constexpr const char* PP_CUSTOM_EXPERIENCE_CURRENT_STATE = "CustomExperience_CurrentState";
    // Written by the data-protection notice; the test waits until it reads 1.
    static constexpr const char* PP_GDPR = "GDPR_SHOWN";

    // The stored state; Welcome when none (or an unknown name) is stored.
    static CustomExperienceState GetCurrentExperienceState();
    static bool HasStoredState();
    // Stores the state and saves the store at once, so a crash or a kill right after a guided
    // game cannot replay it or lose the step.
    static void SaveCurrentState(CustomExperienceState currentState);

    // True while the test is waiting for the data-protection notice to be accepted: its screens are
    // not up yet and the menu below them can be used.
    static bool IsWaitingForNotice();

    // True while a guided game should open its guided level: the notice has been accepted, the test
    // has begun (a state is stored) and has not finished. A game opened from the menu while the test
    // still waits for the notice therefore plays normally.
    static bool IsOnCustomExperienceMode();

    // Stores the state after the stored one; nothing when it is Finished or while the test waits
    // for the notice.
    static void AdvanceToNextState();
};

}  // namespace mentis::CustomExperience
