// The end of a level as the controller runs it: texts, stored result, next level, banner, end
// sound and end clip.
#include <set>

#include "core/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/games/template/TemplateTestGame.h"

namespace mentis::test {
namespace {

// Resolves the codes through the game's own text lookup, so the tests compare what the player
// reads. The result is a set because the end panel may show any one of several texts for the same
// score.
std::set<std::string> Texts(std::initializer_list<const char*> codes) {
    std::set<std::string> out;
    for (const char* c : codes) out.insert(games::GameController::GetText(c));
    return out;
}

TEST_F(TemplateGameTest, EndShowsTheResultStoresItAndUnlocksTheNextLevelWhateverTheScore) {
    // Options have to be set before Open: the TG_GameManager constructor copies them while the
    // scene loads, and later changes reach only the next load.
    TestGameConfig::Next().options.endTexts = games::EndTextFamily::L;
    TestGameConfig::Next().options.showsFinalTime = true;
    TestGameConfig::Next().options.start = games::StartOfPlay::AtOnce;
    TG_GameManager* g = Open();
    PlayLevel("2");
    // Play starts at once here, so these 65 seconds all count as play time and must read 01:05 on
    // the end panel.
    Settle(65);
    // Forgets the calls made while the level opened, so the exact list compared below holds only
    // what the end of the level causes.
    KeepOnlyNewCalls();
    Finish(0);
    EXPECT_EQ(Label("Canvas/Game/EndPanel/Panel/Score"), "0/100");
    EXPECT_EQ(Label("Canvas/Game/EndPanel/Panel/Time"), "01:05");
    EXPECT_TRUE(Texts({"levelcompleted_a1", "levelcompleted_a2", "levelcompleted_a3"})
                    .contains(Label("Canvas/Game/EndPanel/Panel/Text")));
    // A stored level reads as unlocked flag, then best score: 1#0 is open with nothing scored, 0#0
    // is locked.
    EXPECT_EQ(Stored("TG_level_2"), "1#0");
    EXPECT_EQ(Stored("TG_level_3"), "1#0") << "a lost level unlocks the next one too";
    EXPECT_EQ(services.calls, (std::vector<std::string>{"hideBanner"}));
    // The stored result does not wait for the selector: a fresh read sees it.
    EXPECT_EQ(engine::Prefs(harness->dataDir() / "prefs.json").GetString("TG_level_3", "absent"), "1#0");

    // The last level unlocks nothing and leaves the others alone.
    g->PressNextLevelButton();
    Settle();
    ASSERT_EQ(g->currentLevel_->code_, "3");
    // A score of 91 draws its text from another group than the 0 above.
    Finish(91);
    EXPECT_EQ(Stored("TG_level_3"), "1#91");
    // The table has three levels, so ending the third must not create a record for a fourth.
    EXPECT_EQ(Stored("TG_level_4"), "absent");
    EXPECT_TRUE(Texts({"levelcompleted_d1", "levelcompleted_d2"}).contains(Label("Canvas/Game/EndPanel/Panel/Text")));
}

// Sound and clip have separate bounds. The win sound starts at 51, while the lose clip lasts up to
// the configured 60, so a score from 51 to 60 plays the win sound over the lose clip.
TEST_F(TemplateGameTest, EndSoundAndClipFollowTheGamesThresholds) {
    TestGameConfig::Next().options.hasLoseAnimation = true;
    TestGameConfig::Next().options.loseAnimationAtOrBelow = 60;
    TestGameConfig::Next().options.start = games::StartOfPlay::AtOnce;  // no ticks of a memorise phase
    TG_GameManager* g = Open();
    g->winClip_ = engine::AudioClip::Load("Audio/ok");
    g->loseClip_ = engine::AudioClip::Load("Audio/fail");
    struct Case {
        int score;
        bool winSound;
        const char* clip;
    };
    // The scores sit on both sides of each bound: 50 and 51 for the sound, 60 and 61 for the clip.
    for (const Case& c : {Case{50, false, "TG_LoseAnimation"}, Case{51, true, "TG_LoseAnimation"},
                          Case{60, true, "TG_LoseAnimation"}, Case{61, true, "TG_WinAnimation"}}) {
        SCOPED_TRACE(c.score);
        PlayLevel("1");
        // Finish is not used here because it settles first; the newest sound source is read
        // directly after the level ends.
        g->scoreToGive = c.score;
        g->FinishLevel();
        auto& sources = AudioManager::Instance->fxSources_;
        ASSERT_FALSE(sources.empty());
        EXPECT_EQ(sources.back()->clip(), c.winSound ? g->winClip_ : g->loseClip_);
        Settle();
        EXPECT_EQ(g->boardAnimation_->currentClipName(), c.clip);
        EXPECT_TRUE(Active("Canvas/Game/EndPanel"));
        g->PressLevelSelectorButton();
        Settle();
        EXPECT_FALSE(Active("Canvas/Game/EndPanel"));
    }
}

TEST_F(TemplateGameTest, FamilyTShowsItsPassTextsOnlyFromItsBar) {
    TestGameConfig::Next().options.endTexts = games::EndTextFamily::T;
    TG_GameManager* g = Open();
    PlayLevel("1");
    // One point below the bar still gives the fail text; only the 100 further down passes.
    Finish(99);
    EXPECT_EQ(Label("Canvas/Game/EndPanel/Panel/Text"), games::GameController::GetText("TC_fail"));
    // A level ends only once, so it has to be restarted before a second score can count.
    g->PressRestartButton();
    Settle();
    Finish(100);
    EXPECT_TRUE(Texts({"TC_levelcompleted_1", "TC_levelcompleted_2", "TC_levelcompleted_3", "TC_levelcompleted_4"})
                    .contains(Label("Canvas/Game/EndPanel/Panel/Text")));
}

}  // namespace
}  // namespace mentis::test
