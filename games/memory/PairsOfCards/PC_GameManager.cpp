/*
 * Runs a level from its layout to its score. InitGame sizes the board, BuildBoard deals it, and
 * two routines show the cards for a while, hide them and open play. Each tap then goes to board_,
 * which holds the rules, and its outcome is copied onto the cards in cardsInGame_; the two are
 * matched by index, so they must be rebuilt together. A finished board leads through CompleteBoard
 * to SiguienteRonda or to the end of the level. Sizes in layout_ must be computed before a board
 * is populated or its clips are written.
 */
#include "games/memory/PairsOfCards/PC_GameManager.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/ui/Ctrl_FinRonda.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Label.h"
#include "games/common/EndOfLevel.h"
#include "games/common/ClipCurves.h"
#include "games/common/GameHelpers.h"
#include "games/common/TemplateScene.h"
#include "games/memory/PairsOfCards/PC_Card.h"
#include "games/memory/PairsOfCards/PairsOfCardsGame.h"
#include "services/ads/AdsManager.h"

namespace mentis::games {
using engine::GameObject;
namespace Log = engine::Log;

namespace {

// The grid spacing the end animation closes the board to, in board units.
constexpr float kEndSpacing = 5;

}  // namespace

PC_GameManager::PC_GameManager() {
    identity_ = kPairsOfCardsGame.entry;
    options_ = kPairsOfCardsGame.options();
}

std::shared_ptr<XX_Level> PC_GameManager::ParseLevel(LevelRowReader& row) {
    return std::make_shared<PC_Level>(PC_Level::Parse(row));
}

// --- pictures ---

void PC_GameManager::FillSpriteLists() {
    // The outer index is the value of PC_Families. Assigning empty lists first keeps a second load
    // from adding the same pictures again.
    familySprites_.assign(kPC_PictureFamilies, {});
    for (int family = 0; family < kPC_PictureFamilies; ++family) {
        const std::string folder = "PC_Cards/" + std::string(kPC_FamilyNames[family]);
        for (const std::string& path : engine::Resources::ListAll(folder, {".png"}))
            if (auto sprite = engine::LoadSprite(path)) familySprites_[family].push_back(std::move(sprite));
        // An empty family is only logged; PopulatePanel gives its cards a null face sprite and the
        // level stays playable by pair number.
        if (familySprites_[family].empty()) Log::error("PairsOfCards: no pictures in " + folder);
    }
}

// --- board ---

void PC_GameManager::ComputeBoardLayout() {
    const PC_Level* lvl = level();
    const int cards = lvl ? lvl->cardAmount_ : 0;
    layout_.aspectFactor = MainCameraAspectFactor();
    layout_.cell = PC_CellResizer::ComputeCellSize(cards, layout_.aspectFactor);
    layout_.curves = PC_BoardCurveValues(cards, layout_.aspectFactor);

    // The tables size the board for a screen kScreenUnitsTall units tall, the grid centred
    // on the board panel and shifted down by the offset, clear of the header. A board that would
    // not fit between the header and the banner, or across the screen, is scaled down to fit.
    const engine::Vec2 screen = GameCanvasSize();
    float unit = ScreenUnit();
    const int cols = lvl ? std::max(1, lvl->cols_) : 1;
    // Rounds up so that a partly filled last row counts: 18 cards in 5 columns give (18 + 4) / 5 =
    // 4 rows.
    const int rows = (cards + cols - 1) / cols;
    const PC_CellSize& c = layout_.cell;
    const float halfWidth = static_cast<float>(cols * c.cell + (cols - 1) * c.spacingX) / 2;
    const float halfHeight = static_cast<float>(rows * c.cell + (rows - 1) * c.spacingY) / 2;
    const float offset = static_cast<float>(c.offset);
    // Heights are measured upward from the bottom of the screen. Without a panel the board may use
    // the full height, and without a header the panel's top is the limit.
    float bottom = 0, top = screen.y, ceiling = screen.y;
    if (const GameObject* panel = cardContainerPanel.get()) {
        bottom = screen.y * panel->transform().anchorMin().y;
        top = screen.y * panel->transform().anchorMax().y;
    }
    if (const GameObject* header = header_.get()) ceiling = std::min(top, screen.y * header->transform().anchorMin().y);
    const float centre = (bottom + top) / 2;
    constexpr float kMargin = 0.97f;
    // Each limit can only lower the unit. A board 500 units wide on a screen 400 wide gets at most
    // 0.97 * 400 / 500 = 0.776, which leaves a small margin at the sides.
    if (halfWidth > 0) unit = std::min(unit, kMargin * screen.x / (2 * halfWidth));
    // The grid's centre lies offset units below the panel's centre, so the two halves need
    // different room. With a half height of 200 and an offset of 40, 240 units must fit below the
    // centre and 160 above it. The tests for a positive extent also keep the divisions away from
    // zero.
    if (halfHeight + offset > 0) unit = std::min(unit, kMargin * (centre - bottom) / (halfHeight + offset));
    if (halfHeight - offset > 0) unit = std::min(unit, kMargin * (ceiling - centre) / (halfHeight - offset));
    // The floor keeps the unit positive even when the anchors leave no room and a limit comes out
    // zero or negative.
    layout_.unit = std::max(unit, 0.01f);
}

// Raises the panel's bottom edge to the banner height, taken as a fraction of the screen.
// ComputeBoardLayout reads this anchor, so it has to run afterwards.
void PC_GameManager::UpdateGamePanelSize() {
    GameObject* panel = cardContainerPanel.get();
    if (!panel) return;
    float banner = 0;
    if (const Corvane::AdsManager* ads = Corvane::AdsManager::Instance()) banner = ads->GetBannerHeight();
    // A height outside the screen would turn the panel inside out.
    banner = std::clamp(banner, 0.f, 0.5f);
    engine::Transform& t = panel->transform();
    t.setAnchorMin({t.anchorMin().x, banner});
    // With a zero offset the edge sits exactly on its anchor.
    t.setOffsetMin({0, 0});
}

void PC_GameManager::ClearCardsPanel() {
    // The list goes with the cards: a new board must never see the cards of the one before.
    cardsInGame_.clear();
    if (GameObject* container = cardContainer_.get()) container->DestroyChildren();
}

void PC_GameManager::PopulatePanel() {
    // Clearing comes before the null checks, so a board that cannot be built leaves an empty panel
    // and not the previous cards.
    ClearCardsPanel();
    const PC_Level* lvl = level();
    GameObject* container = cardContainer_.get();
    GameObject* prefab = cardPrefab_.get();
    if (!lvl || !container || !prefab) return;

    engine::Random& random = engine::Random::Global();
    const bool randomFamily = lvl->family_ == PC_Families::Random;
    const int levelFamily = static_cast<int>(lvl->family_);
    if (familySprites_.size() < static_cast<std::size_t>(kPC_PictureFamilies)) FillSpriteLists();
    // Pair k takes picture k of its family's list, so shuffling the list is what varies the
    // pictures from board to board. A level with a fixed family shuffles just that one.
    for (int family = 0; family < kPC_PictureFamilies; ++family)
        if (randomFamily || family == levelFamily) random.Shuffle(familySprites_[family]);

    const float u = layout_.unit;
    const PC_CellSize& c = layout_.cell;
    if (auto* grid = container->GetComponent<engine::GridLayoutGroup>()) {
        // Table sizes are board units; multiplying by the unit turns them into canvas pixels.
        grid->setCellSize({c.cell * u, c.cell * u});
        grid->setSpacing({c.spacingX * u, c.spacingY * u});
        grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->setConstraintCount(lvl->cols_);
    }
    if (GameObject* parent = container->parent()) {
        // The negative y moves the grid down by the offset that ComputeBoardLayout allowed for
        // when it fitted the board.
        parent->transform().setAnchoredPosition({0, -c.offset * u});
        parent->transform().setSizeDelta({0, -c.offset * u});
    }

    board_.Deal(lvl->cardAmount_, random);
    bool reportedShort = false;
    for (int i = 0; i < board_.CardCount(); ++i) {
        const PC_DealtCard& dealt = board_.card(i);
        const int family = randomFamily ? dealt.family : levelFamily;
        const auto& pictures = familySprites_[family];
        // The flag limits the report to one for each board, however many cards lack a picture of
        // their own.
        if (static_cast<int>(pictures.size()) <= dealt.pair && !reportedShort) {
            reportedShort = true;
            Log::error("PairsOfCards: level " + lvl->code_ + " needs " + std::to_string(board_.CardCount() / 2) +
                       " pictures of " + std::string(kPC_FamilyNames[family]) + ", the folder holds " +
                       std::to_string(pictures.size()) + "; pictures repeat");
        }
        GameObject* o = GameObject::Instantiate(*prefab, container, "Card_" + std::to_string(i));
        o->SetActive(true);
        auto* card = o->GetComponent<PC_Card>();
        if (!card) continue;
        // Pairs match by number, never by picture.
        card->cardSprite_ = pictures.empty() ? nullptr : pictures[dealt.pair % pictures.size()];
        // With 5 pictures, pair 7 shows picture 7 % 5 = 2, the same one as pair 2, yet the numbers
        // 7 and 2 still do not match.
        card->imageIndex_ = dealt.pair;
        // PressCard uses this number to find the card both in cardsInGame_ and in board_.
        card->index_ = i;
        card->controller_ = this;
        card->status_ = PC_CardStatus::Hidden;
        card->isAnimating_ = false;
        card->isGreyscale_ = lvl->BW_;
        // Called directly, so a new card lies face down at once without playing a turn.
        card->SetReverse();
        cardsInGame_.emplace_back(card);
    }
}

// Rewrites the reset clip for the current layout, holding each property at one value. It must run
// before the clip is played, since the sizes depend on the level and the screen.
void PC_GameManager::ResetAnimationPanelTopPadding() {
    engine::Animation* anim = boardAnimation_.get();
    engine::AnimationClip* clip = anim ? anim->GetClip(std::string(identity_.prefix) + "_WinAnimationReset") : nullptr;
    if (!clip) return;
    const float u = layout_.unit;
    const PC_BoardCurves& v = layout_.curves;
    const GameObject* panel = boardPanel_.get();
    const GameObject* content = cardContainer_.get();
    // The start pose, scale included: a board shrunk by the last end animation grows back.
    SetConstantCurve(*clip, Game.get(), panel, engine::Property::LocalScaleX, 1);
    SetConstantCurve(*clip, Game.get(), panel, engine::Property::LocalScaleY, 1);
    SetConstantCurve(*clip, Game.get(), content, engine::Property::SpacingX, v.spacingX * u);
    SetConstantCurve(*clip, Game.get(), content, engine::Property::SpacingY, v.spacingY * u);
    SetConstantCurve(*clip, Game.get(), panel, engine::Property::AnchoredPositionY, -v.offset * u);
    SetConstantCurve(*clip, Game.get(), panel, engine::Property::SizeDeltaY, -v.offset * u);
}

// Rewrites the end clip to run from the board's normal pose to its shrunk one. Its start values
// are those the reset clip holds, so the board does not jump when the end animation begins.
void PC_GameManager::SetWinAnimationPanelScaleCurve() {
    engine::Animation* anim = boardAnimation_.get();
    engine::AnimationClip* clip = anim ? anim->GetClip(std::string(identity_.prefix) + "_WinAnimation") : nullptr;
    if (!clip) {
        Log::warning("PairsOfCards: the Game screen has no clip PC_WinAnimation; the board will not shrink");
        return;
    }
    const float u = layout_.unit;
    const PC_BoardCurves& v = layout_.curves;
    const GameObject* panel = boardPanel_.get();
    const GameObject* content = cardContainer_.get();
    SetLinearCurve(*clip, Game.get(), panel, engine::Property::LocalScaleX, 1, v.endScale);
    SetLinearCurve(*clip, Game.get(), panel, engine::Property::LocalScaleY, 1, v.endScale);
    // Both spacings close to the same gap: at a unit of 2 they end at 5 * 2 = 10 pixels.
    SetLinearCurve(*clip, Game.get(), content, engine::Property::SpacingX, v.spacingX * u, kEndSpacing * u);
    SetLinearCurve(*clip, Game.get(), content, engine::Property::SpacingY, v.spacingY * u, kEndSpacing * u);
    SetLinearCurve(*clip, Game.get(), panel, engine::Property::AnchoredPositionY, -v.offset * u, 0);
    SetLinearCurve(*clip, Game.get(), panel, engine::Property::SizeDeltaY, -v.offset * u, 0);
    // A clip shorter than one second is set to one second; a longer one keeps its length.
    clip->setLength(std::max(clip->length(), 1.f));
}

// --- level ---

void PC_GameManager::InitGame() {
    // The order matters: the layout reads the panel's bottom anchor, and the reset clip is written
    // from the layout before the template plays it.
    UpdateGamePanelSize();
    ComputeBoardLayout();
    const bool guided = _isOnCustomExperienceMode;
    SetActive(HomeButton, !guided);
    SetActive(levelName, !guided);
    ResetAnimationPanelTopPadding();
    // The template plays the reset clip, sets the label, builds the board and opens it, then
    // swaps the end buttons of the daily run and asks for the banner.
    GameController::InitGame();
}

// Prepares the first board of a level. StartLevel comes before PopulatePanel, which deals into the
// same board model; later boards go through SiguienteRonda, which does not start the level again.
void PC_GameManager::BuildBoard() {
    if (engine::Label* t = timeText_.get()) t->setText("00:00");
    SetActive(timeText_, false);
    SetActive(showTime_, false);
    board_.StartLevel(numRondas);
    inGameStatus_ = Starting;
    elapsedTime_ = 0;
    betweenBoards_ = false;
    PopulatePanel();
    SetWinAnimationPanelScaleCurve();
    SetActive(inGameTutotialButton, false);
    isGameRunning = true;
}

void PC_GameManager::BeginOwnOpening() { StartRoutine(ShowAllCards()); }

// Opens the memorise phase of each board. The layer is checked after the wait because the player
// may have left the game screen meanwhile, and the routine then ends without touching the cards.
engine::Routine PC_GameManager::ShowAllCards() {
    co_await engine::wait(kShowDelay);
    if (activeLayer_ != XX_Layer::Game) co_return;
    SetActive(timeText_, false);
    board_.ShowAll();
    for (auto& ref : cardsInGame_)
        if (PC_Card* card = ref.get()) card->ShowCard();
    PlayCardSwipe();
    // Shows the memorise display, counting the show time down from now (its first digit ticks).
    const PC_Level* lvl = level();
    // The countdown and HideAllCards take the same show time and start together, so the display
    // runs out as the cards turn down.
    BeginShowTime(ShowTime, lvl ? static_cast<float>(lvl->showTime_) : 0.f);
    StartRoutine(HideAllCards());
}

// Ends the memorise phase and starts play. The clock resumes only here, so the time spent
// memorising is not counted as play.
engine::Routine PC_GameManager::HideAllCards() {
    const PC_Level* lvl = level();
    co_await engine::wait(lvl ? static_cast<float>(lvl->showTime_) : 0.f);
    if (activeLayer_ != XX_Layer::Game) co_return;
    SetActive(showTime_, false);
    SetActive(timeText_, true);
    board_.HideAll();
    for (auto& ref : cardsInGame_)
        if (PC_Card* card = ref.get()) card->HideCard();
    PlayCardSwipe();
    // Taps are opened after both the model and the cards have been turned down.
    board_.OpenForPlay();
    ResumePlayClock();
    inGameStatus_ = Playing;
    betweenBoards_ = false;
    SetActive(inGameTutotialButton, true);
}

void PC_GameManager::OnGameFrame() {
    if (inGameStatus_ == Playing) {
        // CompleteBoard leaves the status at Playing, so this flag is what stops the time text
        // from being rewritten between boards.
        if (!betweenBoards_) PrintElapsedTime();
    } else if (inGameStatus_ == Starting) {
        SetActive(timeText_, false);
        SetActive(showTime_, false);
    }
}

void PC_GameManager::PrintElapsedTime() {
    // The cast drops the fraction: 12.9 seconds are shown as 12.
    elapsedTime_ = static_cast<int>(PlayTime());
    if (engine::Label* t = timeText_.get()) t->setText(RunningTimeText(elapsedTime_));
}

void PC_GameManager::PressCard(const PC_Card& card) {
    const int index = card.index_;
    // The index alone is not enough, since an old card numbered 3 would otherwise turn the new
    // board's card 3; the list entry must be this very card.
    if (activeLayer_ != XX_Layer::Game || index < 0 || index >= static_cast<int>(cardsInGame_.size()) ||
        cardsInGame_[static_cast<std::size_t>(index)].get() != &card)
        return;  // a card of a board gone by
    // The model judges the tap before anything is shown. An ignored tap makes no sound and leaves
    // the card as it is.
    const PC_TapOutcome outcome = board_.Tap(index);
    if (outcome == PC_TapOutcome::Ignored) return;
    PlayCardSwipe();
    if (PC_Card* turned = cardsInGame_[static_cast<std::size_t>(index)].get()) turned->ShowCard();
    switch (outcome) {
        // The indices are passed by value, so the routine still has this pair after its waits.
        case PC_TapOutcome::Mismatched: StartRoutine(ReverseTwocards(board_.mismatchA(), board_.mismatchB())); break;
        case PC_TapOutcome::Matched:
        case PC_TapOutcome::BoardDone:
            PlayClip(pairCorrectClip_, 1);
            // This has to follow ShowCard, which sets the tapped card to Shown and would overwrite
            // Resolved.
            ShowResolvedCards();
            if (outcome == PC_TapOutcome::BoardDone) CompleteBoard();
            break;
        default: break;
    }
}

void PC_GameManager::ShowResolvedCards() {
    for (int i = 0; i < static_cast<int>(cardsInGame_.size()); ++i)
        if (PC_Card* card = cardsInGame_[static_cast<std::size_t>(i)].get())
            if (board_.status(i) == PC_CardStatus::Resolved) card->status_ = PC_CardStatus::Resolved;
}

void PC_GameManager::CompleteBoard() {
    // The board's time is banked once; the clock stands until the next board plays.
    inGameStatus_ = Playing;
    SetActive(timeText_, false);
    PausePlayClock();
    betweenBoards_ = true;
    // A false result means no board is left, and the level ends without the pause between boards.
    if (!board_.AdvanceBoard()) {
        FinishLevel();
        return;
    }
    NextBoardAfterPause(ctrl_finRonda.get(), true, [this] { SiguienteRonda(); });
}

engine::Routine PC_GameManager::ReverseTwocards(int first, int second) {
    co_await engine::wait(timeToReverseCards_);
    // The tutorial may have been opened over the wrong pair: the turn settles once it is closed,
    // or the board would be left with two cards up and no card to press.
    co_await engine::until([this] { return activeLayer_ != XX_Layer::Tutorial; });
    // If the player has left the game, the pair stays as it is and no sound is played.
    if (activeLayer_ != XX_Layer::Game) co_return;
    board_.TurnBack();
    for (int index : {first, second})
        if (index >= 0 && index < static_cast<int>(cardsInGame_.size()))
            if (PC_Card* card = cardsInGame_[index].get()) card->HideCard();
    PlayCardSwipe();
}

// Sets up the next board of the same level. The layout is reused because the level has not
// changed, and the reset clip brings back the size and spacing that the end animation took away.
void PC_GameManager::SiguienteRonda() {
    SetActive(inGameTutotialButton, false);
    ResetAnimationPanelTopPadding();
    if (engine::Animation* anim = boardAnimation_.get()) anim->Play(std::string(identity_.prefix) + "_WinAnimationReset");
    if (engine::Label* t = timeText_.get()) t->setText("00:00");
    SetActive(timeText_, false);
    SetActive(showTime_, false);
    PopulatePanel();
    inGameStatus_ = Starting;
    isGameRunning = true;
    // BuildBoard leaves the opening to the template; here the routine is started directly.
    StartRoutine(ShowAllCards());
}

// --- end of the level ---

int PC_GameManager::ComputeScore() {
    const PC_Level* lvl = level();
    if (!lvl) return 0;
    // The stored time is set against the target for the whole level, not for one board.
    return board_.Score(storedTime(), lvl->cardAmount_, lvl->minTime_);
}

// --- guided test ---

void PC_GameManager::OnGuidedTestSetup() {
    // A board count below one would end the level before its first board.
    numRondas = std::max(1, _customExperienceNumRondas);
    // The test leaves its level only through Next.
    SetActive(selectorButton_, false);
    SetActive(endLevelsButton_, false);
}

// --- sounds ---

void PC_GameManager::PlayCardSwipe() { PlayClip(cardSwipeClip_, cardSwipeClipVolume_); }

}  // namespace mentis::games
