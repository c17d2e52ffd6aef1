/*
 * Runs a level from its stored row to its score. BuildBoard lays out the memorise set, and
 * BeginOwnOpening starts the routines that wait out a delay and the memorise time. Countdown then
 * switches on the overlay, whose GoToGame event leads to ChangeToGame and the play grid. Cards
 * send their taps to PressCard, where board_ decides what they mean and whether the level is over.
 * The waits can outlast the board they began on, so the later steps test activeLayer() and
 * awaitingPlayGrid_ before they change anything.
 */
#include "games/memory/FindTheNew/FN_GameManager.h"

#include <algorithm>
#include <numeric>

#include "core/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Label.h"
#include "games/common/ClipCurves.h"
#include "games/common/GameHelpers.h"
#include "games/common/TemplateScene.h"
#include "games/memory/FindTheNew/FN_Card.h"
#include "games/memory/FindTheNew/FindTheNewGame.h"

namespace mentis::games {
using engine::GameObject;
namespace Log = engine::Log;

namespace {

bool LayoutKnows(int count) { return FN_CellResizer::Layout(count).has_value(); }

}  // namespace

// --- level record ---

int FN_Level::GetColumnAmount(int count) {
    // The column count also fixes the rows: 18 cards in 3 columns make 6. An unlisted count
    // becomes a single row.
    switch (count) {
        case 2: return 2;
        case 3: return 3;
        case 4: return 2;
        case 6: return 2;
        case 8: return 2;
        case 12: return 3;
        case 16: return 4;
        case 18: return 3;
        case 20: return 4;
        case 24: return 4;
        default: return count;
    }
}

FN_Level FN_Level::ParseLevel(LevelRowReader& row) {
    FN_Level level;
    level.code_ = row.code();
    level.cardAmount_ = row.Int(1);
    level.shownCards_ = row.Int(2);
    level.showTime_ = row.Int(3);
    // The checks below only make sense for numbers that were read. The shown count is tested
    // against the layouts as well, because the memorise set is laid out as a grid of its own.
    if (!row.ok()) return level;
    // A count without a layout would lay the grid out with zero-sized cells.
    if (!LayoutKnows(level.cardAmount_)) row.Fail(1, "card count the grid layout does not know");
    else if (!LayoutKnows(level.shownCards_)) row.Fail(2, "shown count the grid layout does not know");
    else if (level.shownCards_ > level.cardAmount_) row.Fail(2, "more pictures shown than the grid holds");
    else if (level.showTime_ < 0) row.Fail(3, "showTime below 0");
    level.cols_ = GetColumnAmount(level.cardAmount_);
    return level;
}

// The scale the card panel shrinks to in the win clip. An unlisted count gives 0, which would
// shrink the panel to nothing; ParseLevel fails a row with such a count.
AspectPair FN_EndScale(int cards) {
    switch (cards) {
        case 2:
        case 3:
        case 4: return {1.0f, 0.8f};
        case 6: return {0.7f, 0.7f};
        case 8: return {0.6f, 0.7f};
        case 12: return {0.8f, 0.7f};
        case 16: return {0.9f, 0.7f};
        case 18: return {0.6f, 0.6f};
        case 20: return {0.8f, 0.6f};
        case 24: return {0.7f, 0.6f};
        default: return {0, 0};
    }
}

// --- controller ---

FN_GameManager::FN_GameManager() {
    identity_ = kFindTheNewGame.entry;
    options_ = kFindTheNewGame.options();
}

std::shared_ptr<XX_Level> FN_GameManager::ParseLevel(LevelRowReader& row) {
    return std::make_shared<FN_Level>(FN_Level::ParseLevel(row));
}

void FN_GameManager::OnLevelsLoaded() {
    // Emptied first, so that loading again does not add the same pictures twice.
    cardSprites_.clear();
    for (const std::string& path : engine::Resources::ListAll("FN_Cards", {".png"}))
        if (std::shared_ptr<engine::Sprite> sprite = engine::LoadSprite(path)) cardSprites_.push_back(std::move(sprite));
    const int pictures = static_cast<int>(cardSprites_.size());
    for (const auto& entry : levels()) {
        // The cast holds because ParseLevel above makes each record an FN_Level.
        const auto* l = static_cast<const FN_Level*>(entry.get());
        // This only reports the shortage; DealMemorise does the capping. With 20 pictures, a level
        // of 24 cards is dealt 20.
        if (l->cardAmount_ > pictures)
            Log::error("FindTheNew: level " + l->code_ + " needs " + std::to_string(l->cardAmount_) +
                       " pictures and FN_Cards holds " + std::to_string(pictures) + "; its grid will be smaller");
    }
}


void FN_GameManager::BuildBoard() {
    SetActive(HomeButton, true);
    SetActive(levelName, true);
    // Writes this level's panel height into the reset clip before the clip is played, so that it
    // does not play with the height of the level before.
    ResetAnimationPanelTopPadding();
    if (engine::Animation* anim = boardAnimation_.get()) anim->Play("FN_WinAnimationReset");
    SetActive(showTime_, false);
    // A restart may come while the overlay of the board before still runs.
    SetActive(BlueFade_, false);
    // With this cleared, a GoToGame event left over from the board before is dropped by
    // ChangeToGame.
    awaitingPlayGrid_ = false;
    SetPhase(FN_InGameStatus::Starting);
    if (engine::Label* text = instructionsText.get()) text->setText(GetText("TC_memorize"));
    PopulateShowPanel();
    SetWinAnimationPanelScaleCurve();
}

void FN_GameManager::BeginOwnOpening() {
    isGameRunning = true;
    StartRoutine(StartingCR());
}

engine::Routine FN_GameManager::StartingCR() {
    co_await engine::wait(kMemoriseDelay);
    // The player may have left the Game screen during the delay; the countdown then does not
    // start.
    if (activeLayer() != FN_Layer::Game) co_return;
    const FN_Level* l = level();
    // Without a level the memorise time is 0 seconds.
    StartRoutine(Countdown(l ? static_cast<float>(l->showTime_) : 0.f));
}

engine::Routine FN_GameManager::Countdown(float seconds) {
    // Shows the memorise display, counting down from now.
    BeginShowTime(static_cast<int>(FN_InGameStatus::ShowTime), seconds);
    co_await engine::wait(seconds);
    PlayTick();
    if (activeLayer() != FN_Layer::Game) co_return;
    SetActive(showTime_, false);
    // The phase is Playing from here, although the memorised cards stay on the board until
    // ChangeToGame runs. A tap on one of them that gets through is still Ignored, because board_
    // accepts nothing before DealPlayGrid.
    SetPhase(FN_InGameStatus::Playing);
    // Set before the overlay is switched on or ChangeToGame is called, since ChangeToGame does
    // nothing without it.
    awaitingPlayGrid_ = true;
    if (GameObject* fade = BlueFade_.get()) {
        fade->SetActive(true);
    } else {
        ChangeToGame();
    }
}

void FN_GameManager::OnGameFrame() {
    // Keeps the memorise display hidden through the delay before the countdown.
    if (phase() == FN_InGameStatus::Starting) SetActive(showTime_, false);
}

bool FN_GameManager::TutorialAllowedInPhase(int phase) const {
    // The phase alone does not tell enough: it turns to Playing before the play grid is dealt.
    // accepting() is true only from DealPlayGrid until the tap that ends the level.
    return board_.accepting() && GameController::TutorialAllowedInPhase(phase);
}

void FN_GameManager::ChangeToGame() {
    // Only the overlay this board started: a stale event (a board left or restarted while it
    // ran) must not swap a grid in.
    if (!awaitingPlayGrid_ || activeLayer() != FN_Layer::Game) return;
    // Cleared at once, so that a second GoToGame for the same board cannot deal another grid over
    // the one in play.
    awaitingPlayGrid_ = false;
    if (engine::Label* text = instructionsText.get()) text->setText(GetText("FN_tapnew"));
    StartPlaying();
    PopulatePanel();
}

// --- boards ---

void FN_GameManager::ClearBoard() {
    // The cards of the board before go with it: a tap index must never reach one of them.
    cardsInGame_.clear();
    if (GameObject* container = cardContainer_.get()) container->DestroyChildren();
}

void FN_GameManager::PopulateShowPanel() {
    ClearBoard();
    const FN_Level* l = level();
    board_.DealMemorise(static_cast<int>(cardSprites_.size()), l ? l->cardAmount_ : 0, l ? l->shownCards_ : 0,
                        engine::Random::Global());
    // Read back from the board and not from the level, because DealMemorise may have capped it.
    const int shown = board_.shownCards();
    LayOutGrid(shown);
    // These cards are not added to cardsInGame_, which holds the play grid's cards only.
    for (int i = 0; i < shown; ++i) MakeCard("ShownCard_" + std::to_string(i), Picture(board_.memorisePicture(i)), i, true);
}

std::shared_ptr<engine::Sprite> FN_GameManager::Picture(int index) const {
    return index >= 0 && index < static_cast<int>(cardSprites_.size()) ? cardSprites_[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

void FN_GameManager::PopulatePanel() {
    ClearBoard();
    board_.DealPlayGrid(engine::Random::Global());
    const int amount = board_.cardAmount();
    // ParseLevel has no picture count to compare with, so a grid cut short shows up only when
    // loading ends and here.
    if (const FN_Level* l = level(); l && amount < l->cardAmount_)
        Log::error("FindTheNew: level " + l->code_ + " is played with " + std::to_string(amount) +
                   " pictures, all FN_Cards holds");
    LayOutGrid(amount);
    for (int i = 0; i < amount; ++i)
        if (FN_Card* card = MakeCard("Card_" + std::to_string(i), Picture(board_.picture(i)), i, board_.isShown(i)))
            cardsInGame_.emplace_back(card);
}

FN_Card* FN_GameManager::MakeCard(const std::string& name, const std::shared_ptr<engine::Sprite>& picture, int index,
                                  bool isShown) {
    GameObject* prefab = cardPrefab_.get();
    GameObject* container = cardContainer_.get();
    // Without a prefab or a container no card is made; callers have to accept null. The same goes
    // for a prefab that carries no FN_Card.
    if (!prefab || !container) return nullptr;
    GameObject* card = GameObject::Instantiate(*prefab, container, name);
    card->SetActive(true);
    auto* script = card->GetComponent<FN_Card>();
    if (script) script->Initialize(this, index, picture, isShown);
    return script;
}

void FN_GameManager::LayOutGrid(int count) {
    const FN_CellSize size = FN_CellResizer::ComputeCellSize(count, MainCameraAspectFactor());
    // An empty grid would give 0 columns, and the row count below divides by this.
    const int cols = std::max(1, FN_Level::GetColumnAmount(count));
    GameObject* container = cardContainer_.get();
    if (!container) return;
    if (auto* grid = container->GetComponent<engine::GridLayoutGroup>()) {
        grid->setCellSize({static_cast<float>(size.cell), static_cast<float>(size.cell)});
        grid->setSpacing({kCardSpacing, kCardSpacing});
        grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->setConstraintCount(cols);
    }
    // The container's parent is moved, not the container; it is the same panel the end clips scale
    // and move.
    if (GameObject* panel = container->parent()) panel->transform().setAnchoredPosition({0, static_cast<float>(size.panelY)});

    // The instruction stands on the grid's top edge at the least, so a tall grid never runs into it.
    const int rows = count > 0 ? (count + cols - 1) / cols : 0;
    // Half the grid's height. For 8 cards in 2 columns, rows is (8 + 2 - 1) / 2 = 4, so this is
    // four cells and three gaps, halved. The division rounds up, so a last row that is not full
    // still counts.
    const float halfGrid = (rows * size.cell + std::max(0, rows - 1) * kCardSpacing) / 2;
    const float textY = std::max(static_cast<float>(size.textY), size.panelY + halfGrid + kCardSpacing);
    if (engine::Label* text = instructionsText.get()) {
        auto& t = text->transform();
        t.setAnchoredPosition({t.anchoredPosition().x, textY});
    }
    // The display is placed above the instruction only while it hangs directly on boardRoot_;
    // under another parent it keeps its position. Half its own size is added so that its lower
    // edge, not its middle, clears the text.
    if (GameObject* display = showTime_.get(); display && display->parent() == boardRoot_.get()) {
        auto& t = display->transform();
        t.setAnchoredPosition({t.anchoredPosition().x, textY + kInstructionHeight + kCardSpacing + kDisplaySize / 2});
    }
    FitBoard();
}

void FN_GameManager::FitBoard() {
    GameObject* root = boardRoot_.get();
    GameObject* area = root ? root->parent() : nullptr;
    if (!area) return;
    const engine::Vec2 size = area->transform().size();
    // The smaller ratio wins, so the board fits both ways: an area 2 times as wide and 1.5 times
    // as high as the board gives 1.5.
    const float k = std::min(size.x / kBoardWidth, size.y / kBoardHeight);
    if (!(k > 0)) return;  // not laid out yet
    root->transform().setLocalScale({k, k, 1});
    // The shift grows with the scale and so stays the same share of the board.
    root->transform().setAnchoredPosition({0, kBoardShift * k});
}

// --- play ---

void FN_GameManager::PressCard(int cardIndex) {
    // The board judges the tap before anything is shown, and an Ignored tap leaves without a sound
    // or a colour.
    const FN_TapOutcome outcome = board_.Tap(cardIndex);
    if (outcome == FN_TapOutcome::Ignored) return;
    // The list is shorter than the grid when cards could not be made, so the index is tested here
    // as well.
    if (cardIndex < static_cast<int>(cardsInGame_.size()))
        if (FN_Card* card = cardsInGame_[static_cast<std::size_t>(cardIndex)].get()) card->SetStatus(board_.status(cardIndex));
    PlayClip(outcome == FN_TapOutcome::Old ? failClip_ : correctClip_);
    // Reached once per dealt grid: the tap that ends the board also closes it, and later taps
    // return above as Ignored.
    if (board_.ended()) FinishLevel();
}

int FN_GameManager::ComputeScore() { return board_.Score(); }

// --- board clips ---

const GameObject* FN_GameManager::CardPanel() const {
    const GameObject* container = cardContainer_.get();
    return container ? container->parent() : nullptr;
}

void FN_GameManager::ResetAnimationPanelTopPadding() {
    engine::Animation* anim = boardAnimation_.get();
    engine::AnimationClip* clip = anim ? anim->GetClip("FN_WinAnimationReset") : nullptr;
    const FN_Level* l = level();
    // Both curve methods leave the clip as it was when it or the level is missing.
    if (!clip || !l) return;
    const std::optional<FN_CellLayout> layout = FN_CellResizer::Layout(l->cardAmount_);
    const float panelY = layout ? layout->panelY.at(MainCameraAspectFactor()) : 0.f;
    const GameObject* panel = CardPanel();
    // Constant curves at scale 1 undo the shrinking that the win clip may have left on the panel.
    SetConstantCurve(*clip, Game.get(), panel, engine::Property::LocalScaleX, 1);
    SetConstantCurve(*clip, Game.get(), panel, engine::Property::LocalScaleY, 1);
    SetConstantCurve(*clip, Game.get(), panel, engine::Property::AnchoredPositionY, panelY);
}

void FN_GameManager::SetWinAnimationPanelScaleCurve() {
    engine::Animation* anim = boardAnimation_.get();
    engine::AnimationClip* clip = anim ? anim->GetClip("FN_WinAnimation") : nullptr;
    const FN_Level* l = level();
    if (!clip || !l) return;
    const float f = MainCameraAspectFactor();
    // Read with at(), since truncatedAt would cut a scale such as 0.7 down to 0.
    const float s = FN_EndScale(l->cardAmount_).at(f);
    const std::optional<FN_CellLayout> layout = FN_CellResizer::Layout(l->cardAmount_);
    const float panelY = layout ? layout->panelY.at(f) : 0.f;
    const GameObject* panel = CardPanel();
    // The curves start from the pose the reset clip sets, scale 1 at panelY, so the panel does not
    // jump when the win clip begins. They depend on the level and the screen shape, which is why
    // BuildBoard writes them anew for each board.
    SetLinearCurve(*clip, Game.get(), panel, engine::Property::LocalScaleX, 1, s);
    SetLinearCurve(*clip, Game.get(), panel, engine::Property::LocalScaleY, 1, s);
    SetLinearCurve(*clip, Game.get(), panel, engine::Property::AnchoredPositionY, panelY, kEndPanelY);
}

}  // namespace mentis::games
