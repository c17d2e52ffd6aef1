// The guided test's stored state: names, moves, the notice gate and saving on every write.
#include <gtest/gtest.h>

#include <optional>

#include "core/guided/CustomExperienceStatic.h"
#include "core/guided/GuidedNotAvailable.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/Harness.h"

namespace mentis::CustomExperience {
namespace {

using State = CustomExperienceState;
// Checks the guided test's saved progress, which rests on two preferences: the name of the current
// state under this key, and the flag that the notice was accepted. The cases write these two
// values directly, call the static functions, then compare the shared preferences and in places
// the file behind them. Because the shared preferences outlive a single table row, the loops clear
// them first and then put back the notice flag and the state.
constexpr const char* kKey = CustomExperienceStatic::PP_CUSTOM_EXPERIENCE_CURRENT_STATE;

class CustomExperienceStaticTest : public ::testing::Test {
protected:
    engine::testing::Harness harness{engine::testing::HarnessOptions::Logic()};
    engine::Prefs& prefs() { return engine::Prefs::Global(); }
    // Builds a new object from the file, so it shows what was really written and not what the
    // shared preferences hold in memory.
    engine::Prefs onDisk() { return engine::Prefs(harness.dataDir() / "prefs.json"); }
    void acceptNotice() { prefs().SetInt(CustomExperienceStatic::PP_GDPR, 1); }
};

TEST_F(CustomExperienceStaticTest, EachStateAdvancesToTheNextAndFinishedStays) {
    struct Case {
        std::optional<const char*> stored;  // nothing stored when empty
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "Game1"},  {"Welcome", "Game1"},   {"Game1", "Game2"},       {"Game2", "Game3"},
        {"Game3", "WellDone"},    {"WellDone", "Customizing"}, {"Customizing", "Finished"}, {"Finished", "Finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<nothing>"));
        // This also removes the notice flag, so accepting the notice has to come after it; in the
        // other order no row would advance.
        prefs().DeleteAll();
        acceptNotice();
        if (c.stored) prefs().SetString(kKey, *c.stored);
        CustomExperienceStatic::AdvanceToNextState();
        EXPECT_EQ(prefs().GetString(kKey), c.expected);
        // Every write reaches the file at once.
        EXPECT_EQ(onDisk().GetString(kKey), c.expected);
    }
}

TEST_F(CustomExperienceStaticTest, StoredNamesReadBackAsTheirStates) {
    // With nothing stored the current state still reads as Welcome, so this call is the way to
    // tell a fresh install from a stored Welcome. The notice is not accepted in this test: saving
    // and reading do not depend on it, while advancing does.
    EXPECT_FALSE(CustomExperienceStatic::HasStoredState());
    EXPECT_EQ(CustomExperienceStatic::GetCurrentExperienceState(), State::Welcome);
    // Walks the enum by value, which needs the states to run without gaps from 0 and Finished to
    // stay last; a state placed after it would not be reached.
    for (int i = 0; i <= static_cast<int>(State::Finished); ++i) {
        const auto state = static_cast<State>(i);
        CustomExperienceStatic::SaveCurrentState(state);
        EXPECT_EQ(CustomExperienceStatic::GetCurrentExperienceState(), state) << StateName(state);
        EXPECT_EQ(onDisk().GetString(kKey), StateName(state));
    }
    prefs().SetString(kKey, "welcome");  // names are exact
    EXPECT_EQ(CustomExperienceStatic::GetCurrentExperienceState(), State::Welcome);
}

TEST_F(CustomExperienceStaticTest, GuidedModeOnlyOnceTheTestHasBegunAfterTheNotice) {
    struct Case {
        const char* what;
        bool noticeAccepted;
        std::optional<const char*> stored;
        bool guided;
        bool waiting;
    };
    // Guided needs an accepted notice, a stored state and that state not being Finished. Waiting
    // needs an open notice and a state other than Finished, so no row has both true.
    const Case cases[] = {
        // A game opened from the menu while the test waits for the notice plays normally.
        {"new install, notice open", false, std::nullopt, false, true},
        {"state stored, notice open", false, "Game1", false, true},
        // Accepted but the test has not shown its first screen yet.
        {"accepted, nothing stored", true, std::nullopt, false, false},
        {"on the first game screen", true, "Game1", true, false},
        {"on the third game screen", true, "Game3", true, false},
        {"finished", true, "Finished", false, false},
        {"finished, notice never accepted", false, "Finished", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().DeleteAll();
        if (c.noticeAccepted) acceptNotice();
        if (c.stored) prefs().SetString(kKey, *c.stored);
        EXPECT_EQ(CustomExperienceStatic::IsOnCustomExperienceMode(), c.guided);
        EXPECT_EQ(CustomExperienceStatic::IsWaitingForNotice(), c.waiting);
    }
}

TEST_F(CustomExperienceStaticTest, NoAdvanceWhileTheNoticeIsOpen) {
    CustomExperienceStatic::AdvanceToNextState();
    EXPECT_FALSE(prefs().HasKey(kKey));
    // With a state present the open notice still blocks the move: Game1 must not become Game2.
    prefs().SetString(kKey, "Game1");
    CustomExperienceStatic::AdvanceToNextState();
    EXPECT_EQ(prefs().GetString(kKey), "Game1");
}

// The stand-in of a game not built yet moves the test on only for the game it is waiting for.
TEST_F(CustomExperienceStaticTest, ReportZeroOnAStandInEndsOnlyTheAwaitedGamesTurn) {
    struct Case {
        bool noticeAccepted;
        std::optional<const char*> stored;
        const char* scene;
        const char* after;  // "" when nothing may change
    };
    // A row moves on only where state and scene belong together: Game1 with PairsOfCards, Game2
    // with RushHour, Game3 with CortaFruta.
    const Case cases[] = {
        {true, "Game1", "PairsOfCards", "Game2"}, {true, "Game2", "RushHour", "Game3"},
        {true, "Game3", "CortaFruta", "WellDone"}, {true, "Game1", "RushHour", ""},
        {true, "Game3", "PairsOfCards", ""},      {true, "Welcome", "PairsOfCards", ""},
        {true, "WellDone", "CortaFruta", ""},     {true, "Finished", "PairsOfCards", ""},
        {true, std::nullopt, "PairsOfCards", ""}, {false, "Game1", "PairsOfCards", ""},
        {true, "Game2", "TapColors", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored.value_or("<nothing>")) + " / " + c.scene);
        prefs().DeleteAll();
        if (c.noticeAccepted) acceptNotice();
        if (c.stored) prefs().SetString(kKey, *c.stored);
        // The fallback text makes an absent key comparable too, so a state written where there was
        // none counts as a change.
        const std::string before = prefs().GetString(kKey, "<none>");
        // The return value must agree with the move: true when the row names a following state,
        // false when it is empty.
        EXPECT_EQ(ReportZeroForGuidedGame(c.scene), *c.after != '\0');
        EXPECT_EQ(prefs().GetString(kKey, "<none>"), *c.after ? std::string(c.after) : before);
    }
}

}  // namespace
}  // namespace mentis::CustomExperience
