/*
 * Binds one selector button to its level. Initialize stores the level and controller, subscribes
 * the click once and calls SetButton, which passes the level's current status and score to
 * ComputeLevelButtonLook and copies the result to the widgets that are present. A click runs
 * PressLevelButton, which checks the active layer and the lock rule before it hands the level to
 * the controller.
 */
#include "games/common/LevelButtonScript.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "games/common/GameController.h"
#include "games/common/LevelButton.h"
#include "games/common/LevelLoader.h"

namespace mentis::games {

GameController* XX_LevelButtonScript::controller() const {
    GameController* c = controller_.get();
    return c ? c : GameController::Instance;
}

void XX_LevelButtonScript::Initialize(std::shared_ptr<XX_Level> levelInfo, GameController* controller) {
    levelInfo_ = std::move(levelInfo);
    controller_ = controller;
    if (engine::Label* code = levelCode_.get()) code->setText(levelInfo_ ? levelInfo_->code_ : std::string());
    // Initialize can run again on the same button; a second subscription would make one click call
    // PressLevelButton twice.
    if (!clickBound_) {
        if (auto* button = gameObject()->GetComponent<engine::Button>()) {
            // The handler holds a Ref rather than a raw pointer, so a click that finds the script
            // gone does nothing.
            engine::Ref<XX_LevelButtonScript> self(this);
            button->onClick.Subscribe(
                [self] {
                    if (XX_LevelButtonScript* s = self.get()) s->PressLevelButton();
                },
                this);
            clickBound_ = true;
        }
    }
    SetButton();
}

void XX_LevelButtonScript::SetButton() {
    if (!levelInfo_) return;
    engine::GameObject* bar = bar_.get();
    // Without a bar the width is 0, which affects only barX, and the block that uses barX is then
    // skipped.
    const float barWidth = bar ? bar->transform().sizeDelta().x : 0;
    const LevelButtonLook look = ComputeLevelButtonLook(levelInfo_->status_, levelInfo_->score_, barWidth,
                                                        {minColor_, mediumColor_, maxColor_, darkerNumber_});
    if (engine::Image* face = buttonImage_.get())
        face->setSprite(look.face == LevelButtonFace::Locked      ? lockedSprite_
                        : look.face == LevelButtonFace::Completed ? completedSprite_
                                                                  : unlockedSprite_);
    if (engine::Label* text = levelScore_.get()) text->setText(look.scoreText);
    if (engine::GameObject* group = scoreBar_.get()) group->SetActive(look.showScore);
    if (look.showScore && bar) {
        if (auto* image = bar->GetComponent<engine::Image>()) image->setColor(look.barColor);
        auto& t = bar->transform();
        t.setAnchoredPosition({look.barX, t.anchoredPosition().y});
    }
    if (engine::Label* code = levelCode_.get()) {
        code->setFontSize(look.codeFontSize);
        code->transform().setAnchoredPosition({code->transform().anchoredPosition().x, look.codeY});
        code->setColor(look.codeColor);
    }
}

void XX_LevelButtonScript::PressLevelButton() {
    GameController* c = controller();
    // A press counts only while the selector is the active layer.
    if (!c || !levelInfo_ || c->activeLayer() != XX_Layer::LevelSelector) return;
    const GameManager* gm = GameManager::Instance;
    if (!CanOpenLevel(c->options().lock, levelInfo_->status_, gm && gm->unlockAllLevels)) return;
    c->OpenLevel(levelInfo_);
}

}  // namespace mentis::games
