#pragma once
// PairsOfCards played headless on the shared game fixture: helpers that tap the board's cards by
// path, finding pairs through the controller's cards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "games/common/LevelButtonScript.h"
#include "games/common/TemplateScene.h"
#include "games/memory/PairsOfCards/PC_Card.h"
#include "games/memory/PairsOfCards/PC_GameManager.h"
#include "games/memory/PairsOfCards/PairsOfCardsGame.h"
#include "games/memory/PairsOfCards/PairsOfCardsScene.h"
#include "tests/games/common/GameSceneFixture.h"

namespace mentis::test {

class PairsTest : public GameSceneFixture<> {
protected:
    static constexpr const char* kScene = games::kPairsOfCardsGame.entry.scene.data();
    static inline const std::string kContent = "Canvas/Game/Board/CanvasGamePanel/Panel/Content/";
    static inline const std::string kEnd = "Canvas/Game/EndPanel/Panel/Buttons/";

    PairsTest() : GameSceneFixture(kScene, [] { games::BuildPairsOfCardsScene(); }) {}

    // The app has run before and its rate window has been answered; this game's first-run
    // tutorial has been seen unless asked.
    static void Launched(bool gameFirstRun = false) { PastFirstRuns("PC_launched", gameFirstRun); }

    // Loads the game and runs its first frame.
    games::PC_GameManager* Open(bool firstRun = false) {
        Launched(firstRun);
        LoadGameScene();
        return game();
    }
    games::PC_GameManager* game() { return games::PC_GameManager::Get(); }

    // Opens a level from the selector and waits out the fade. A button scrolled out of the view
    // is pressed as the player would after scrolling to it.
    void OpenLevel(const std::string& code) {
        const std::string button = "Canvas/LevelSelector/Scroll/Content/Level_" + code + "_Button";
        engine::GameObject* o = harness->Find(button);
        ASSERT_TRUE(o) << button;
        if (!TapLevel(code) || !game()->fadeRunning()) o->GetComponent<games::XX_LevelButtonScript>()->PressLevelButton();
        Settle();
        ASSERT_EQ(game()->activeLayer(), games::XX_Layer::Game);
    }

    games::PC_Card* Card(int i) {
        auto& cards = game()->cardsInGame_;
        return i >= 0 && i < static_cast<int>(cards.size()) ? cards[i].get() : nullptr;
    }
    int CardCount() { return static_cast<int>(game()->cardsInGame_.size()); }
    bool TapCard(int i) { return Tap(kContent + "Card_" + std::to_string(i)); }

    // Runs frames until the board takes cards (the memorise phase and any pause between boards
    // over); false when that does not happen within the time given.
    bool WaitForPlay(float maxSeconds = 30) {
        for (float t = 0; t < maxSeconds; t += 1.f / 60) {
            const games::PC_GameManager* g = game();
            if (g->inGameStatus() == games::Playing && g->canPressCard() && !g->betweenBoards() &&
                g->activeLayer() == games::XX_Layer::Game)
                return true;
            harness->Frame();
        }
        return false;
    }

    // The places of each pair on the board being played.
    std::map<int, std::vector<int>> Pairs() {
        std::map<int, std::vector<int>> pairs;
        for (int i = 0; i < CardCount(); ++i) {
            if (games::PC_Card* card = Card(i)) pairs[card->imageIndex_].push_back(i);
            else ADD_FAILURE() << "card " << i << " of the board is gone";
        }
        return pairs;
    }

    // Two face-down cards of different pairs.
    std::pair<int, int> WrongPair() {
        auto hidden = [&](int i) { return Card(i) && Card(i)->status_ == games::PC_CardStatus::Hidden; };
        for (int i = 0; i < CardCount(); ++i)
            for (int j = i + 1; j < CardCount(); ++j)
                if (hidden(i) && hidden(j) && Card(i)->imageIndex_ != Card(j)->imageIndex_) return {i, j};
        return {-1, -1};
    }

    // Turns a wrong pair and waits until it has turned back.
    void WrongTurn() {
        const auto [a, b] = WrongPair();
        ASSERT_GE(a, 0);
        ASSERT_TRUE(TapCard(a));
        ASSERT_TRUE(TapCard(b));
        Settle(game()->timeToReverseCards_ + 0.1f);
        ASSERT_TRUE(game()->canPressCard());
    }

    // Finds every pair still open; stops before the last one when asked.
    void SolveBoard(bool leaveLastPair = false) {
        auto pairs = Pairs();
        int left = static_cast<int>(pairs.size());
        for (const auto& [number, places] : pairs) {
            ASSERT_EQ(places.size(), 2u) << "pair " << number;
            ASSERT_TRUE(Card(places[0]) && Card(places[1]));
            if (Card(places[0])->status_ == games::PC_CardStatus::Resolved) {
                --left;
                continue;
            }
            if (leaveLastPair && left == 1) return;
            ASSERT_TRUE(TapCard(places[0]));
            ASSERT_TRUE(TapCard(places[1]));
            ASSERT_EQ(Card(places[0])->status_, games::PC_CardStatus::Resolved) << "pair " << number;
            --left;
        }
    }

    // Plays every board of the level from its memorise phase: `wrongTurns` wrong pairs on each
    // board, then all pairs found. Waits out the end animation.
    void PlayLevelThrough(int wrongTurns = 0) {
        const int boards = game()->numRondas;
        for (int board = 1; board <= boards; ++board) {
            ASSERT_TRUE(WaitForPlay()) << "board " << board;
            ASSERT_EQ(game()->rondaAct(), board);
            for (int w = 0; w < wrongTurns; ++w) WrongTurn();
            SolveBoard();
        }
        Settle(1.1f);
        ASSERT_TRUE(game()->levelEnded());
    }
};

}  // namespace mentis::test
