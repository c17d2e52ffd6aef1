#pragma once
// FindTheNew: a few pictures to memorise, then a larger grid that holds them among new ones; the
// player taps the new ones. The first old picture tapped ends the level, and so does the last new
// one found. The score is the share of new pictures found.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "games/memory/FindTheNew/FN_Board.h"
#include "games/memory/FindTheNew/FN_CellResizer.h"
#include "games/common/GameController.h"
#include "games/common/LevelTable.h"

namespace engine {
class AudioClip;
class GameObject;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis::games {

class FN_Card;

using FN_Layer = XX_Layer;
using FN_Action = XX_Action;
using FN_LevelStatus = XX_LevelStatus;

enum class FN_InGameStatus : int { ShowTime = 0, Playing = 1, Starting = 2, TutorialOpened = 3 };

struct FN_Level : XX_Level {
    int cardAmount_ = 0;  // pictures in the play grid
    int shownCards_ = 0;  // pictures of the memorise phase, part of the play grid
    int showTime_ = 0;    // seconds of the memorise phase
    int cols_ = 0;        // columns of the play grid

    // Columns of a grid of `count` pictures; a count without a layout gets one row.
    static int GetColumnAmount(int count);
    // A row of "FN_Levels" (code, cardAmount, shownCards, showTime). Rejects counts the grid
    // layout does not know, a memorise set empty or larger than the grid, and a negative time.
    static FN_Level ParseLevel(LevelRowReader& row);
};

// The end clip's board scale by card count (narrow -> wide); zero for a count without a layout.
AspectPair FN_EndScale(int cards);

class FN_GameManager : public GameControllerOf<FN_GameManager, FN_Level> {
public:
    static constexpr float kMemoriseDelay = 0.5f;
    // Board units: the resizer's sizes are in these, and the spacing between cards.
    static constexpr float kCardSpacing = 5;
    // The box in board units that the board's largest content (grid, instruction and memorise
    // display) fits in; the board is scaled to fill the screen's board area with it.
    static constexpr float kBoardWidth = 460, kBoardHeight = 660;
    // The content reaches higher above the grid's centre than below it: the board sits this far
    // below the area's middle.
    static constexpr float kBoardShift = -50;
    static constexpr float kInstructionHeight = 44;
    static constexpr float kDisplaySize = 80;
    // The end clip raises the shrunk board to this anchored height.
    static constexpr float kEndPanelY = 111;

    FN_GameManager();

    std::shared_ptr<engine::AudioClip> correctClip_, failClip_;
    engine::Ref<engine::GameObject> cardPrefab_;
    engine::Ref<engine::GameObject> cardContainer_;  // carries the grid layout
    std::vector<std::shared_ptr<engine::Sprite>> cardSprites_;
    std::vector<engine::Ref<FN_Card>> cardsInGame_;  // the play grid, in grid order
    engine::Ref<engine::Label> instructionsText;
    engine::Ref<engine::GameObject> BlueFade_;
    // The board in board units ("CanvasGamePanel"): the instruction, the memorise display and
    // the panel of the grid.
    engine::Ref<engine::GameObject> boardRoot_;

    // A tap on the play grid's card at that position.
    void PressCard(int cardIndex);
    void PopulateShowPanel();
    void PopulatePanel();
    // The overlay's GoToGame: the play grid replaces the memorised pictures.
    void ChangeToGame();
    void ResetAnimationPanelTopPadding();
    void SetWinAnimationPanelScaleCurve();

    FN_InGameStatus phase() const { return static_cast<FN_InGameStatus>(inGameStatus_); }

    // The level being played, as the board model holds it.
    const FN_Board& board() const { return board_; }
    bool canPressCard() const { return board_.accepting(); }
    int solvedCards() const { return board_.solvedCards(); }
    int cardsToSolve() const { return board_.cardsToSolve(); }

protected:
    std::shared_ptr<XX_Level> ParseLevel(LevelRowReader& row) override;
    void OnLevelsLoaded() override;
    void BuildBoard() override;
    void BeginOwnOpening() override;
    void OnGameFrame() override;
    // The share of new pictures found; 0 for a level without new pictures.
    int ComputeScore() override;
    // Only once the play grid is up: the overlay's change would otherwise overwrite the pause.
    bool TutorialAllowedInPhase(int phase) const override;

private:
    engine::Routine StartingCR();
    engine::Routine Countdown(float seconds);
    // Cell size, columns, panel and instruction positions for a grid of `count` pictures.
    void LayOutGrid(int count);
    // Scales the board to the screen's board area.
    void FitBoard();
    void SetPhase(FN_InGameStatus phase) { inGameStatus_ = static_cast<int>(phase); }
    FN_Card* MakeCard(const std::string& name, const std::shared_ptr<engine::Sprite>& picture, int index, bool isShown);
    void ClearBoard();
    std::shared_ptr<engine::Sprite> Picture(int index) const;
    // The card panel the board clips move.
    const engine::GameObject* CardPanel() const;

    FN_Board board_;
    // Set while the overlay started by this board may still swap in its play grid.
    bool awaitingPlayGrid_ = false;
};

}  // namespace mentis::games
