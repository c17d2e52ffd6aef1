/*
 * Builds the object tree of the scene and hands the controller references to the parts it drives.
 * The shared template comes first; the helpers then add the board, the overlay and the demo to it
 * and adjust its end panel and end clips. The clips find their targets by object name or path and
 * reach the scripts by event name, so a renamed object or event has to be renamed in its clip as
 * well.
 */
#include "games/memory/FindTheNew/FindTheNewScene.h"

#include <memory>
#include <string>
#include <vector>

#include "core/UiBuild.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "games/memory/FindTheNew/FN_Card.h"
#include "games/memory/FindTheNew/FN_GameManager.h"
#include "games/memory/FindTheNew/FN_TutorialScript.h"

namespace mentis::games {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {


const Color kInstructionColor = Color::white();
const Color kOverlayColor{0.16f, 0.42f, 0.86f, 1};

engine::Label* MakeLabel(GameObject* o, int size, Color color) {
    auto* label = o->AddComponent<engine::Label>();
    label->setFontSize(size);
    label->setColor(color);
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setWrap(true);
    label->setBold(true);
    // The text takes no touches, so it cannot block what lies behind it.
    label->setRaycastTarget(false);
    return label;
}

// Cards are square like their backgrounds: drawn whole, the corners keep the card's proportions
// at every size and the scaled board shows no slice seams.
engine::Image* CardBackground(GameObject* card, const std::string& sprite) { return ui::AddImage(card, sprite); }

// A picture inset on its card, never stretched.
engine::Image* CardPicture(GameObject* card, const std::string& sprite) {
    // The anchors leave a tenth of the card free on each side: a card of 100 units gets a picture
    // box of 80, a demo card of 250 one of 200.
    auto* image = ui::AddImage(ui::Rect("Image", card, {0.1f, 0.1f}, {0.9f, 0.9f}), sprite);
    image->setPreserveAspect(true);
    image->setRaycastTarget(false);
    return image;
}

GameObject* BuildCardTemplate(GameObject* parent) {
    GameObject* card = GameObject::Create("Card", parent);
    // This size is only a starting value, since the grid layout sizes the cards placed in it.
    card->transform().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    CardBackground(card, "Sprites/Cards/fn_normal");
    card->AddComponent<engine::Button>();
    auto* script = card->AddComponent<FN_Card>();
    script->image_ = CardPicture(card, "");
    script->normalBG = ui::LoadSprite("Sprites/Cards/fn_normal");
    script->greenBG = ui::LoadSprite("Sprites/Cards/fn_green");
    script->redBG = ui::LoadSprite("Sprites/Cards/fn_red");
    return card;
}

// What must scale with the board goes below root. The overlay hangs on the board area itself
// instead, so it covers that area whatever scale the root is given.
void BuildBoard(FN_GameManager& c, GameObject* board) {
    // In board units; the controller scales it to the board area as it lays a grid out.
    GameObject* root = GameObject::Create("CanvasGamePanel", board);
    root->transform().place({0.5f, 0.5f}, {0, 0}, {FN_GameManager::kBoardWidth, FN_GameManager::kBoardHeight});
    c.boardRoot_ = root;

    GameObject* text = GameObject::Create("InstructionsText", root);
    // The pivot is at the bottom centre, so 145 is the height of the lower edge: at 44 units high
    // the text reaches from 145 to 189 above the centre.
    text->transform().place({0.5f, 0.5f}, {0, 145}, {FN_GameManager::kBoardWidth, FN_GameManager::kInstructionHeight},
                            {0.5f, 0});
    c.instructionsText = MakeLabel(text, 26, kInstructionColor);

    GameObject* panel = GameObject::Create("Panel", root);
    panel->transform().place({0.5f, 0.5f}, {0, 0}, {480, 540});
    GameObject* content = ui::Rect("Content", panel, {0, 0}, {1, 1});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->setChildAlignment(engine::TextAnchor::MiddleCenter);
    // This picks only the kind of constraint; the number of columns depends on the level and is
    // set when a grid is laid out.
    grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setSpacing({FN_GameManager::kCardSpacing, FN_GameManager::kCardSpacing});
    c.cardContainer_ = content;

    // Covers the board while the play grid replaces the memorised pictures.
    GameObject* fade = ui::Rect("BlueFade", board, {0, 0}, {1, 1});
    ui::AddImage(fade, "Sprites/UI/white", kOverlayColor);
    // One group alpha fades the colour and the picture on it together, so the clip needs a single
    // alpha curve.
    fade->AddComponent<engine::CanvasGroup>();
    GameObject* back = GameObject::Create("Back", fade);
    back->transform().place({0.5f, 0.5f}, {0, -50}, {360, 360});
    ui::AddImage(back, "Sprites/Cards/back_fn")->setRaycastTarget(false);
    fade->AddComponent<FN_BlueFadeScript>();
    auto* anim = fade->AddComponent<engine::Animation>();
    // The overlay is opaque from 0.3 to 0.45 s, and GoToGame fires at 0.35 s, inside that window,
    // so the exchange of grids is not seen. Disable comes at 0.8 s, when the alpha is back at 0.
    // Keep the event between the two opaque keys when changing the times.
    anim->setClip(engine::ClipBuilder("FN_BlueFade", 0.8f)
                      .groupAlpha("", {{0, 0}, {0.3f, 1}, {0.45f, 1}, {0.8f, 0}})
                      .scale("Back", {{0, {0.6f, 0.6f}}, {0.3f, {1, 1}}, {0.8f, {1.3f, 1.3f}}})
                      .event(0.35f, "GoToGame")
                      .event(0.8f, "Disable")
                      .build());
    fade->SetActive(false);
    c.BlueFade_ = fade;

    // The memorise display stands on the instruction, in board units.
    if (GameObject* display = c.showTime_.get()) {
        display->SetParent(root);
        // Scaling rather than resizing keeps the inner layout of the display. A display 160 units
        // wide gets 0.5, which makes it 80 on the board. The width must not be zero, and one
        // factor serves both axes so that the proportions hold.
        const float scale = FN_GameManager::kDisplaySize / display->transform().sizeDelta().x;
        display->transform().setLocalScale({scale, scale, 1});
    }
}

// The shrunk board stays in sight above a lower, flatter end panel.
void LowerEndPanel(const TemplateEndPanel& end) {
    // Black at a quarter of full opacity leaves the board visible behind the panel.
    if (auto* image = end.dim->GetComponent<engine::Image>()) image->setColor(Color(0, 0, 0, 0.25f));
    // Within the picture's inner line, as the template's panel.
    end.panel->transform().setAnchors({0.06f, 0.02f}, {0.94f, 0.29f});
    // The four anchor bands meet without overlapping: buttons from 0.1 to 0.35, time up to 0.41,
    // text up to 0.71 and score up to 0.9. Moving one edge means moving its neighbour's too.
    end.score->transform().setAnchors({0.1f, 0.71f}, {0.9f, 0.9f});
    end.score->setBestFitRange(40, 80);
    end.text->transform().setAnchors({0.1f, 0.41f}, {0.9f, 0.71f});
    end.text->setBestFitRange(24, 40);
    end.time->transform().setAnchors({0.1f, 0.35f}, {0.9f, 0.41f});
    end.buttons->transform().setAnchors({0.1f, 0.1f}, {0.9f, 0.35f});
}

// The end clip runs the board's curves for a second (the template's clip ends with its panel) and
// fades the instruction out, which the lifted board would cover; the reset clip brings it back.
void ExtendEndClips(FN_GameManager& c) {
    engine::Animation* anim = c.boardAnimation_.get();
    if (!anim) return;
    // Curves address their target by its path below the animated object. The path is taken from
    // the finished tree, so the instruction label must exist by now, and both clips get the same
    // path.
    const std::string text = PathBelow(c.Game.get(), c.instructionsText.get() ? c.instructionsText->gameObject() : nullptr);
    if (engine::AnimationClip* clip = anim->GetClip("FN_WinAnimation")) {
        clip->setLength(1);
        // The text is gone after 0.3 s, well before the clip ends at 1 s.
        clip->setCurve(text, engine::Property::ColorA, engine::Curve::Linear(0, 1, 0.3f, 0));
    }
    if (engine::AnimationClip* clip = anim->GetClip("FN_WinAnimationReset"))
        clip->setCurve(text, engine::Property::ColorA, engine::Curve::Constant(1));
}

// --- tutorial demo ---

struct DemoCard {
    const char* name;
    // File name below FN_Cards/.
    const char* picture;
    // Centre of the card, measured from the centre of its group.
    Vec2 at;
};

// Returns the background rather than the card, because the background is what the script recolours
// for the two new pictures.
engine::Image* DemoCardAt(GameObject* group, const DemoCard& d, float size) {
    GameObject* card = GameObject::Create(d.name, group);
    card->transform().place({0.5f, 0.5f}, d.at, {size, size});
    engine::Image* bg = CardBackground(card, "Sprites/Cards/fn_normal");
    bg->setRaycastTarget(false);
    CardPicture(card, std::string("FN_Cards/") + d.picture);
    return bg;
}

void BuildTutorialDemo(GameObject* demo) {
    constexpr float kCard = 250;
    // With cards of 250, columns at -135 and 135 leave a gap of 20. Rows at 140 and -130 are also
    // 270 apart, so the gap is the same, and their middle is 5, the height of the memorise row.
    const Vec2 flower{135, 140}, sneaker{-135, -130};
    // The fingertip of the hand picture sits this far from its centre.
    const Vec2 tip{-6, 78};
    const Vec2 handRest{360, -520};

    // The script shares its object with the Animator added below, whose clip sends it the events.
    auto* script = demo->AddComponent<FN_TutorialScript>();
    script->normalBG_ = ui::LoadSprite("Sprites/Cards/fn_normal");
    script->greenBG_ = ui::LoadSprite("Sprites/Cards/fn_green");
    script->HandUpSprite = ui::LoadSprite("Sprites/Tutorial/hand_up");
    script->HandDownSprite = ui::LoadSprite("Sprites/Tutorial/hand_down");

    GameObject* text = ui::Rect("Instructions", demo, {0, 0.84f}, {1, 0.98f});
    script->instructionsText = MakeLabel(text, 52, Color::white());

    GameObject* shown = ui::Rect("ShownCards", demo, {0, 0}, {1, 1});
    DemoCardAt(shown, {"Guitar", "guitar", {-135, 5}}, kCard);
    DemoCardAt(shown, {"Camera", "camera", {135, 5}}, kCard);
    script->ShownCardsGP = shown;

    GameObject* play = ui::Rect("PlayCards", demo, {0, 0}, {1, 1});
    DemoCardAt(play, {"Guitar", "guitar", {-135, 140}}, kCard);
    script->florImage_ = DemoCardAt(play, {"Flower", "flower", flower}, kCard);
    script->zapatoImage_ = DemoCardAt(play, {"Sneaker", "sneaker", sneaker}, kCard);
    DemoCardAt(play, {"Camera", "camera", {135, -130}}, kCard);
    play->SetActive(false);
    script->PlayCardsGP = play;

    GameObject* fade = ui::Rect("BlueFade", demo, {0, 0}, {1, 1});
    // Starts transparent; the clip raises the alpha once it has switched the object on.
    script->blueFade = ui::AddImage(fade, "Sprites/UI/white", Color(kOverlayColor.r, kOverlayColor.g, kOverlayColor.b, 0));
    script->blueFade->setRaycastTarget(false);
    fade->SetActive(false);

    GameObject* tap = GameObject::Create("Tap", demo);
    tap->transform().place({0.5f, 0.5f}, flower, {200, 200});
    ui::AddImage(tap, "Sprites/Tutorial/tap")->setRaycastTarget(false);
    tap->SetActive(false);

    // Created last so that it is drawn over the cards and the tap mark.
    GameObject* hand = GameObject::Create("Hand", demo);
    hand->transform().place({0.5f, 0.5f}, handRest, {220, 220});
    script->Hand = ui::AddImage(hand, "Sprites/Tutorial/hand_up");
    script->Hand->setRaycastTarget(false);
    hand->SetActive(false);

    // Moves the hand's centre so that the fingertip, not the centre, lands on the card: (135, 140)
    // minus (-6, 78) gives (141, 62) for the flower, and the sneaker gives (-129, -208).
    const Vec2 atFlower = flower - tip, atSneaker = sneaker - tip;
    // The groups and the text change at 2.6 s, while the fade is opaque from 2.5 to 2.7 s. Each
    // press falls within a rest of the hand: it stays on the flower from 3.9 to 4.6 s, with the
    // finger down at 4.0, green at 4.1 and up at 4.4. The tap mark jumps to the sneaker at 5.0 s,
    // when it is switched off, and constant interpolation keeps it from sliding there.
    auto clip = engine::ClipBuilder("FN_TutorialDemo", 8.0f, engine::WrapMode::Loop)
                    .event(0, "InitTutorial")
                    .active("ShownCards", {{0, true}, {2.6f, false}})
                    .active("PlayCards", {{0, false}, {2.6f, true}})
                    .active("BlueFade", {{0, false}, {2.2f, true}, {3.0f, false}})
                    .alpha("BlueFade", {{2.2f, 0}, {2.5f, 1}, {2.7f, 1}, {3.0f, 0}})
                    .event(2.6f, "ChangeToGame")
                    .active("Hand", {{0, false}, {3.2f, true}, {7.2f, false}})
                    .anchoredPosition("Hand", {{3.2f, handRest}, {3.9f, atFlower}, {4.6f, atFlower},
                                               {5.3f, atSneaker}, {6.0f, atSneaker}, {6.7f, handRest}})
                    .event(3.2f, "HandFingerUp")
                    .event(4.0f, "HandFingerDown")
                    .event(4.1f, "SetFlorGreen")
                    .event(4.4f, "HandFingerUp")
                    .event(5.4f, "HandFingerDown")
                    .event(5.5f, "SetZapatoGreen")
                    .event(5.8f, "HandFingerUp")
                    .active("Tap", {{0, false}, {4.0f, true}, {4.5f, false}, {5.4f, true}, {5.9f, false}})
                    .anchoredPosition("Tap", {{0, flower}, {5.0f, sneaker}}, engine::Interp::Constant)
                    .scale("Tap", {{4.0f, {0.5f, 0.5f}}, {4.5f, {1.2f, 1.2f}}, {5.4f, {0.5f, 0.5f}},
                                   {5.9f, {1.2f, 1.2f}}})
                    .build();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->state("Demo", clip, 1, true);
    demo->AddComponent<engine::Animator>()->setController(controller);
}

}  // namespace

// The template has to be built before the helpers run, since they use the parts it returns and the
// display and animation it leaves in the controller. BuildBoard must precede ExtendEndClips, which
// looks up the instruction label.
TemplateSceneParts BuildFindTheNewScene(FN_GameManager& c, const TemplateSceneOptions& options) {
    TemplateSceneParts parts = BuildTemplateScene(c, options);
    c.correctClip_ = engine::LoadClip("Audio/ok");
    c.failClip_ = engine::LoadClip("Audio/fail");
    c.winClip_ = engine::LoadClip("Audio/win");
    c.loseClip_ = engine::LoadClip("Audio/lose");

    BuildBoard(c, parts.board);
    ExtendEndClips(c);
    LowerEndPanel(parts.endPanel);
    BuildTutorialDemo(parts.tutorialDemo);

    GameObject* templates = GameObject::Create("FN_Templates");
    // Only the parent is switched off. The card below it stays hidden with it but keeps its own
    // active flag, so a copy under an active parent shows at once.
    templates->SetActive(false);
    c.cardPrefab_ = BuildCardTemplate(templates);
    return parts;
}

void BuildFindTheNewScene() {
    auto* controller = GameObject::Create("FN_GameManager")->AddComponent<FN_GameManager>();
    BuildFindTheNewScene(*controller);
}

}  // namespace mentis::games
