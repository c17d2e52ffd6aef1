#pragma once
// PairsOfCards: a grid of face-down cards holding pairs of pictures. All cards show for a few
// seconds, turn face down, and the player turns two at a time to find the pairs. A level is
// several boards in a row; the score weighs the wrong turns and the time against the level's
// targets.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "games/memory/PairsOfCards/PC_CellResizer.h"
#include "games/common/GameController.h"
#include "games/memory/PairsOfCards/PC_Board.h"
#include "games/memory/PairsOfCards/PC_Level.h"
#include "games/memory/PairsOfCards/PC_Rules.h"

namespace engine {
class AudioClip;
class GameObject;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis {
class Ctrl_FinRonda;
}

namespace mentis::games {

class PC_Card;

// Sizes of the current level's board. The layout tables are in board units; `unit` is the
// canvas pixels per board unit on this screen.
struct PC_BoardLayout {
    float aspectFactor = 0;
    PC_CellSize cell;
    PC_BoardCurves curves;
    float unit = 1;
};

class PC_GameManager : public GameControllerOf<PC_GameManager, PC_Level> {
public:
    // Seconds before the memorise phase (the next board follows after kNextBoardDelay).
    static constexpr float kShowDelay = 0.5f;

    PC_GameManager();

    // --- scene values ---
    std::shared_ptr<engine::AudioClip> cardSwipeClip_;
    float cardSwipeClipVolume_ = 0.2f;
    std::shared_ptr<engine::AudioClip> pairCorrectClip_;
    float timeToReverseCards_ = 0.5f;
    engine::Ref<engine::GameObject> cardPrefab_;
    // The panel that holds the grid ("CanvasGamePanel" of the Game screen); its bottom edge sits
    // on the banner.
    engine::Ref<engine::GameObject> cardContainerPanel;
    // The panel the end animation shrinks ("CanvasGamePanel/Panel") and its grid ("Panel/Content").
    engine::Ref<engine::GameObject> boardPanel_;
    engine::Ref<engine::GameObject> cardContainer_;
    // The Game screen's header; the board keeps below it.
    engine::Ref<engine::GameObject> header_;
    engine::Ref<engine::Label> timeText_;
    // The header button that would leave the guided test's level; hidden while it runs (with the
    // end screen's Levels button).
    engine::Ref<engine::GameObject> selectorButton_;
    engine::Ref<Ctrl_FinRonda> ctrl_finRonda;
    int _customExperienceNumRondas = 2;

    // --- working state ---
    std::vector<std::vector<std::shared_ptr<engine::Sprite>>> familySprites_;
    std::vector<engine::Ref<PC_Card>> cardsInGame_;
    int elapsedTime_ = 0;
    // Boards per level (the guided test plays fewer).
    int numRondas = 4;

    // --- operations ---
    void FillSpriteLists();
    void PopulatePanel();
    void ClearCardsPanel();
    void UpdateGamePanelSize();
    void PrintElapsedTime();
    void ResetAnimationPanelTopPadding();
    void SetWinAnimationPanelScaleCurve();

    // A card's tap, forwarded by the card: what the board makes of it is shown and heard.
    void PressCard(const PC_Card& card);
    // The turn sound of the cards.
    void PlayCardSwipe();

    // The level being played, as the board model holds it.
    const PC_Board& board() const { return board_; }
    bool canPressCard() const { return board_.accepting(); }
    // Cards turned in the turn under way: 0 or 1 between taps.
    int turnedCards() const { return board_.firstTurned() >= 0 ? 1 : 0; }
    int errors() const { return board_.errors(); }
    int rondaAct() const { return board_.board(); }
    const PC_BoardLayout& boardLayout() const { return layout_; }
    // The board is complete and the next one (or the end screen) follows: the play clock stands.
    bool betweenBoards() const { return betweenBoards_; }

protected:
    std::shared_ptr<XX_Level> ParseLevel(LevelRowReader& row) override;
    void OnLevelsLoaded() override { FillSpriteLists(); }
    void InitGame() override;
    void BuildBoard() override;
    void BeginOwnOpening() override;
    int ComputeScore() override;
    void OnGameFrame() override;
    void OnGuidedTestSetup() override;

private:
    // Step routines.
    engine::Routine ShowAllCards();
    engine::Routine HideAllCards();
    engine::Routine ReverseTwocards(int first, int second);
    // The next board of the level, after the pause between boards.
    void SiguienteRonda();

    void ComputeBoardLayout();
    // The cards the board has resolved show it.
    void ShowResolvedCards();
    // The last pair of a board is found: the next board follows, or the level ends.
    void CompleteBoard();

    PC_Board board_;
    PC_BoardLayout layout_;
    bool betweenBoards_ = false;
};

}  // namespace mentis::games
