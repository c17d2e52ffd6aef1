// PairsOfCards played headless with scripted taps: the phases of a board, the boards of a
// level with the banner between them, the end screen, restart, next, the last level and the
// way back to the selector with the scores on the level buttons.
#include <map>
#include <set>

#include "core/ui/Ctrl_FinRonda.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "games/common/EndOfLevel.h"
#include "games/common/LevelButtonScript.h"
#include "games/memory/PairsOfCards/PC_TutorialScript.h"
#include "tests/games/memory/PairsOfCards/PairsTestSupport.h"

namespace mentis::test {
namespace {

using games::PC_CardStatus;
using games::XX_Layer;

// Which side of a card is up is read from the sprite its image draws, so the tests check the
// picture on screen as well as the model's status.
engine::Image* Face(games::PC_Card* card) { return card->gameObject()->GetComponent<engine::Image>(); }

TEST_F(PairsTest, ABoardGoesFromFaceDownToMemoriseToPlayAndTapsCountOnlyInPlay) {
    games::PC_GameManager* g = Open();
    OpenLevel("1");
    ASSERT_EQ(CardCount(), 6);
    EXPECT_EQ(g->inGameStatus(), games::Starting);
    EXPECT_EQ(g->numRondas, 4);
    EXPECT_EQ(g->rondaAct(), 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Face(Card(i))->sprite(), Card(i)->reverseSprite_) << "card " << i;
        EXPECT_EQ(harness->Find(kContent + "Card_" + std::to_string(i)), Card(i)->gameObject());
    }
    // `TapCard` returning true only means that the tap reached a card. Whether the card turned is
    // read from its status.
    ASSERT_TRUE(TapCard(0));
    EXPECT_EQ(Card(0)->status_, PC_CardStatus::Hidden) << "no card turns before play";

    // Half a second after opening, the board is in its memorise phase, and the label starts at
    // this level's 5 seconds.
    Settle(0.5f);
    ASSERT_EQ(g->inGameStatus(), games::ShowTime);
    EXPECT_TRUE(Active(g->showTime_->path()));
    EXPECT_EQ(Label(g->showTime_->path() + "/Text"), "5");
    // The turning animation needs a moment: the status changes first and the picture follows, so
    // the sprites are compared only once no card is still moving.
    Settle(0.3f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Card(i)->status_, PC_CardStatus::Shown);
        EXPECT_EQ(Face(Card(i))->sprite(), Card(i)->cardSprite_) << "card " << i;
        EXPECT_FALSE(Card(i)->isAnimating_);
    }
    ASSERT_TRUE(TapCard(0));
    EXPECT_EQ(g->turnedCards(), 0) << "no turn during the memorise phase";

    ASSERT_TRUE(WaitForPlay());
    EXPECT_FALSE(Active(g->showTime_->path()));
    EXPECT_TRUE(Active(g->timeText_->gameObject()->path()));
    EXPECT_TRUE(Active(g->inGameTutotialButton->path()));
    // Play is already open, but the cards still need this time to finish turning face down.
    Settle(0.3f);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Face(Card(i))->sprite(), Card(i)->reverseSprite_);

    // A wrong pair stays up for half a second, and nothing else turns meanwhile.
    const auto [a, b] = WrongPair();
    // The two cards come from different pairs, so the second tap is bound to be an error. The
    // repeated tap on the first one in between must count neither as a second card nor as a miss.
    ASSERT_TRUE(TapCard(a));
    EXPECT_EQ(g->turnedCards(), 1);
    ASSERT_TRUE(TapCard(a));
    EXPECT_EQ(g->turnedCards(), 1) << "a card up is not turned again";
    ASSERT_TRUE(TapCard(b));
    EXPECT_EQ(g->errors(), 1);
    EXPECT_FALSE(g->canPressCard());
    // Finds the lowest card that is not in the wrong pair, for example 2 when the pair is 0 and 1.
    // With six cards it stops at 2 at the latest.
    int third = 0;
    while (third == a || third == b) ++third;
    ASSERT_TRUE(TapCard(third));
    EXPECT_EQ(Card(third)->status_, PC_CardStatus::Hidden);
    // Slightly longer than the half second the wrong pair stays up, after which both cards are
    // hidden and taps count again.
    Settle(0.6f);
    EXPECT_EQ(Card(a)->status_, PC_CardStatus::Hidden);
    EXPECT_EQ(Card(b)->status_, PC_CardStatus::Hidden);
    EXPECT_TRUE(g->canPressCard());

    // The running time: minutes and seconds of play.
    Settle(2);
    // The label shows whole seconds, so play time is cut down rather than rounded: 2.9 seconds
    // reads as 2.
    EXPECT_EQ(Label(g->timeText_->gameObject()->path()), games::RunningTimeText(static_cast<int>(g->PlayTime())));
    EXPECT_EQ(g->elapsedTime_, static_cast<int>(g->PlayTime()));
}

TEST_F(PairsTest, BoardsFollowWithTheBannerAndTheLastOneEndsTheLevel) {
    games::PC_GameManager* g = Open();
    OpenLevel("1");
    auto* banner = g->ctrl_finRonda->gameObject()->GetComponent<engine::Animator>();
    for (int board = 1; board <= 4; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        ASSERT_TRUE(WaitForPlay());
        ASSERT_EQ(g->rondaAct(), board);
        std::vector<const engine::Sprite*> faces;
        for (int i = 0; i < CardCount(); ++i) faces.push_back(Card(i)->cardSprite_.get());
        WrongTurn();
        SolveBoard();
        if (board < 4) {
            EXPECT_FALSE(g->levelEnded());
            // The board number moves on as soon as the last pair is found, while the finished
            // cards stay on screen until the banner is over. The number and the visible cards
            // therefore disagree for a while.
            EXPECT_EQ(g->rondaAct(), board + 1);
            // The animator needs one frame to enter the state that was just requested.
            harness->Frame();
            EXPECT_TRUE(banner->IsInState("Show")) << "the board-result banner";
            EXPECT_EQ(g->ctrl_finRonda->imgFondo->sprite(), g->ctrl_finRonda->spriteAcierto);
            EXPECT_TRUE(g->betweenBoards());
            // The next board 1.5 s later, newly dealt.
            Settle(1.4f);
            // The checks at 1.4 and 1.6 seconds bracket the 1.5 second pause: the old board must
            // still lie there at the first and the new one must be dealt at the second.
            EXPECT_EQ(Card(0)->status_, PC_CardStatus::Resolved) << "still the finished board";
            Settle(0.2f);
            EXPECT_EQ(g->inGameStatus(), games::Starting);
            ASSERT_EQ(CardCount(), 6);
            for (int i = 0; i < 6; ++i) EXPECT_EQ(Card(i)->status_, PC_CardStatus::Hidden);
            // One wrong turn was made on each board so far, so the total equals the number of
            // boards finished.
            EXPECT_EQ(g->errors(), board) << "errors carry over";
        }
    }
    // Four wrong turns over the level, quick play: E = 4 / 1.5 -> e = 0.7 over four boards.
    Settle(1.1f);
    EXPECT_TRUE(g->levelEnded());
    // The expected score is computed from the level's four errors, six cards and four boards with
    // the time the game stored. The fixed 82 below guards against the formula and the game
    // changing together.
    EXPECT_EQ(g->score(), games::PC_FinalScore(4, g->storedTime(), 6, 32, 4));
    EXPECT_EQ(g->score(), 82);
    EXPECT_TRUE(Active("Canvas/Game/EndPanel"));
    EXPECT_EQ(Label("Canvas/Game/EndPanel/Panel/Score"), "82/100");
    const std::string endText = Label("Canvas/Game/EndPanel/Panel/Text");
    bool bandC = false;
    // The end text is one of three variants for this score band, so a match with any of them
    // passes.
    for (const char* key : {"PC_levelcompleted_c1", "PC_levelcompleted_c2", "PC_levelcompleted_c3"})
        bandC = bandC || endText == games::GameController::GetText(key);
    EXPECT_TRUE(bandC) << endText;
    EXPECT_EQ(Stored("PC_level_1"), "1#82");
    // Finishing level 1 opens level 2, which gets the open flag but no score yet.
    EXPECT_EQ(Stored("PC_level_2"), "1#0");
    EXPECT_EQ(services.count("hideBanner"), 1);
    // The board shrinks to its end scale.
    const float endScale = g->boardLayout().curves.endScale;
    // The tolerance allows for the scale being reached through an animation curve rather than set
    // exactly.
    EXPECT_NEAR(harness->Find("Canvas/Game/Board/CanvasGamePanel/Panel")->transform().localScale().x, endScale, 1e-3f);
    // Nothing on the finished board turns.
    ASSERT_TRUE(TapCard(0));
    EXPECT_EQ(g->turnedCards(), 0);
}

// Walks through the ways out of the end screen in one session, since each step depends on the
// scores and open levels stored by the steps before it.
TEST_F(PairsTest, SelectorLevelRestartNextLastLevelAndBackShowTheScores) {
    games::PC_GameManager* g = Open();
    EXPECT_EQ(g->LevelCount(), 36);
    EXPECT_EQ(Stored("PC_level_1"), "1#0");
    // Only the first level starts open; the leading 0 marks the last one as locked.
    EXPECT_EQ(Stored("PC_level_36"), "0#0");

    OpenLevel("1");
    PlayLevelThrough(1);
    const int first = g->score();
    EXPECT_EQ(first, 82);

    // Restart: the same level from its first board, counters back to zero, board full size.
    ASSERT_TRUE(Tap(kEnd + "RestartButton"));
    Settle();
    EXPECT_EQ(g->currentLevel_->code_, "1");
    EXPECT_EQ(g->rondaAct(), 1);
    EXPECT_EQ(g->errors(), 0);
    EXPECT_EQ(g->storedTime(), 0);
    EXPECT_FALSE(g->levelEnded());
    EXPECT_FALSE(Active("Canvas/Game/EndPanel"));
    // The full size is applied on the next frame, so the scale is read only after it.
    harness->Frame();
    EXPECT_EQ(harness->Find("Canvas/Game/Board/CanvasGamePanel/Panel")->transform().localScale().x, 1);
    PlayLevelThrough(0);
    EXPECT_EQ(g->score(), 100);
    // The better result replaces the 82 stored by the first play.
    EXPECT_EQ(Stored("PC_level_1"), "1#100");

    // Next: level 2, with its own table values.
    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    Settle();
    EXPECT_EQ(g->currentLevel_->code_, "2");
    EXPECT_EQ(CardCount(), 6);
    PlayLevelThrough(2);
    // Kept in a variable because the same score must turn up twice: in the stored text and on the
    // level's button in the selector.
    const int second = g->score();
    EXPECT_EQ(Stored("PC_level_2"), "1#" + std::to_string(second));
    EXPECT_EQ(Stored("PC_level_3"), "1#0");

    // Back to the selector, then the last level of the list.
    ASSERT_TRUE(Tap(kEnd + "LevelsButton"));
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_FALSE(g->gameRunning());
    EXPECT_EQ(Label("Canvas/LevelSelector/Scroll/Content/Level_1_Button/Score"), "100/100");
    EXPECT_EQ(Label("Canvas/LevelSelector/Scroll/Content/Level_2_Button/Score"), std::to_string(second) + "/100");
    // Level 3 is open but unplayed, so its button shows no score at all instead of 0/100.
    EXPECT_EQ(Label("Canvas/LevelSelector/Scroll/Content/Level_3_Button/Score"), "");

    OpenLevel("36");  // open lock rule: a locked level opens
    EXPECT_EQ(CardCount(), 24);
    PlayLevelThrough(0);
    EXPECT_EQ(Stored("PC_level_36"), "1#100");
    // There is no level after 36, so Next falls back to the selector and stops the game.
    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_FALSE(Active("Canvas/Game"));
    EXPECT_FALSE(g->gameRunning());
    auto* last = harness->Find("Canvas/LevelSelector/Scroll/Content/Level_36_Button")
                     ->GetComponent<games::XX_LevelButtonScript>();
    EXPECT_EQ(last->buttonImage_->sprite(), last->completedSprite_);
    EXPECT_EQ(Label("Canvas/LevelSelector/Scroll/Content/Level_36_Button/Score"), "100/100");
    // The end screen was left four times: by Restart, Next, Levels and Next again.
    EXPECT_EQ(services.count("showInterstitial"), 4);
}

// Covers a fixed family in colour, the random choice and a fixed family in grey. The random case
// cannot name a family in advance, so it skips the membership check but still has to pair its
// pictures correctly.
TEST_F(PairsTest, PicturesComeFromTheLevelsFamilyInColourOrGreyAndPairsMatchByNumber) {
    struct Case {
        const char* code;
        int family;  // -1: Random
        bool grey;
    };
    for (const Case& c : {Case{"1", 0, false}, Case{"4", -1, false}, Case{"9", 0, true}}) {
        SCOPED_TRACE(std::string("level ") + c.code);
        games::PC_GameManager* g = Open();
        OpenLevel(c.code);
        // Past the half second before the memorise phase and the time the cards take to turn, so
        // the faces are fully shown.
        Settle(0.9f);
        ASSERT_EQ(g->inGameStatus(), games::ShowTime);
        std::map<int, const engine::Sprite*> faceOfPair;
        std::set<const engine::Sprite*> faces;
        for (int i = 0; i < CardCount(); ++i) {
            games::PC_Card* card = Card(i);
            ASSERT_TRUE(card->cardSprite_);
            EXPECT_EQ(Face(card)->sprite(), card->cardSprite_);
            EXPECT_EQ(Face(card)->greyscale(), c.grey);
            // `emplace` inserts only for the first card of a pair and otherwise returns the
            // existing entry, so the second card is compared with the picture its twin recorded.
            auto [it, fresh] = faceOfPair.emplace(card->imageIndex_, card->cardSprite_.get());
            if (fresh) faces.insert(card->cardSprite_.get());
            else EXPECT_EQ(it->second, card->cardSprite_.get()) << "both cards of a pair show one picture";
            if (c.family >= 0) {
                bool inFamily = false;
                for (const auto& picture : g->familySprites_[c.family])
                    inFamily = inFamily || picture.get() == card->cardSprite_.get();
                EXPECT_TRUE(inFamily) << "card " << i;
            }
        }
        // The set drops repeated pictures while the map keeps one entry per pair. Three pairs with
        // only two pictures between them would give 2 against 3.
        EXPECT_EQ(faces.size(), faceOfPair.size()) << "no two pairs share a picture";
        ASSERT_TRUE(WaitForPlay());
        Settle(0.3f);
        // Grey belongs to the picture side only, so it has to be switched off when a card turns
        // back, even on a grey level.
        EXPECT_FALSE(Face(Card(0))->greyscale()) << "the back is drawn in colour";
    }
}

// Leaving the game must also end the timed steps of the board. Otherwise they would go on behind
// the selector and open a board that nobody is playing.
TEST_F(PairsTest, LeavingDuringTheMemorisePhaseStopsItsRoutines) {
    games::PC_GameManager* g = Open();
    OpenLevel("5");
    Settle(1);
    ASSERT_EQ(g->inGameStatus(), games::ShowTime);
    ASSERT_TRUE(Tap("Canvas/Game/Header/SelectorButton"));
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    // Eight more seconds give a routine that was still running the chance to hide the cards and
    // open play. The unchanged phase and the shown cards prove that none was.
    Settle(8);
    EXPECT_EQ(g->inGameStatus(), games::ShowTime);
    for (int i = 0; i < CardCount(); ++i) EXPECT_EQ(Card(i)->status_, PC_CardStatus::Shown) << "never turned back";
    EXPECT_FALSE(g->canPressCard());
}

// The demo is checked at points along its timeline: card 1 is up by 1.1 s, card 2 by 2.1 s, the
// wrong pair is down at 3.1 s, both pairs are up at 7.0 s and all four are hidden again at 9.2 s.
// The waits add up, so changing one moves every later check.
TEST_F(PairsTest, FirstRunShowsTheTutorialWhoseDemoTurnsAWrongPairThenBothPairs) {
    games::PC_GameManager* g = Open(/*firstRun=*/true);
    ASSERT_EQ(g->activeLayer(), XX_Layer::Tutorial);
    const std::string demo = "Canvas/Tutorial/Demo/";
    EXPECT_FALSE(Label("Canvas/Tutorial/Demo/Text").empty());
    // Looks the image up on each call, so the result is the picture at that moment.
    auto sprite = [&](int n) {
        return harness->Find(demo + "Cards/Card" + std::to_string(n))->GetComponent<engine::Image>()->sprite();
    };
    auto* script = harness->Find("Canvas/Tutorial/Demo")->GetComponent<games::PC_TutorialScript>();
    // Without this check, missing pictures would let the comparisons below pass as null against
    // null.
    ASSERT_TRUE(script->Figure1Sprite && script->Figure2Sprite);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(sprite(n), script->ReverseSprite);
    Settle(1.1f);
    EXPECT_EQ(sprite(1), script->Figure1Sprite);
    EXPECT_TRUE(Active(demo + "Tap"));
    Settle(1.0f);
    EXPECT_EQ(sprite(2), script->Figure2Sprite);
    Settle(1.0f);  // 3.1 s: the wrong pair is face down again
    EXPECT_EQ(sprite(1), script->ReverseSprite);
    EXPECT_EQ(sprite(2), script->ReverseSprite);
    Settle(3.9f);  // 7.0 s: both pairs found
    // Cards 1 and 4 form one pair and cards 2 and 3 the other, which is why turning 1 and 2
    // together was the wrong pair earlier on.
    EXPECT_EQ(sprite(1), script->Figure1Sprite);
    EXPECT_EQ(sprite(4), script->Figure1Sprite);
    EXPECT_EQ(sprite(2), script->Figure2Sprite);
    EXPECT_EQ(sprite(3), script->Figure2Sprite);
    Settle(2.2f);  // looped: all face down
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(sprite(n), script->ReverseSprite);

    ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton"));
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
}

}  // namespace
}  // namespace mentis::test
