/*
 * Builds the scene's object tree and wires it to the game manager. The manager is created first,
 * because the shared template and the helpers after it store their objects in its fields; the
 * helpers then reshape the template's header, board and demo area. Card turns and the tutorial are
 * animation clips that reach scripts and child objects by name, so the event names and paths
 * written here must agree with the objects built and the messages handled.
 */
#include "games/memory/PairsOfCards/PairsOfCardsScene.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/UiBuild.h"
#include "core/ui/Ctrl_FinRonda.h"
#include "core/ui/FinRondaAnimation.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "games/common/TemplateScene.h"
#include "games/memory/PairsOfCards/PC_Card.h"
#include "games/memory/PairsOfCards/PC_GameManager.h"
#include "games/memory/PairsOfCards/PC_TutorialScript.h"

namespace mentis::games {
using engine::ClipBuilder;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr const char* kBackSprite = "Sprites/Cards/back_pc";
// A card turns edge-on at the middle of its turn, where its face changes.
constexpr float kTurnHalf = 0.12f;

// Narrows the card to 0.02 of its width at 0.12 s and widens it again by 0.24 s. The face event
// sits on the narrowest key, so the change of picture is hardly seen; moving one without the other
// would show the swap.
std::shared_ptr<engine::AnimationClip> CardTurnClip(const char* name, const char* faceEvent) {
    return ClipBuilder(name, 2 * kTurnHalf)
        .keys("", engine::Property::LocalScaleX, {{0, 1}, {kTurnHalf, 0.02f}, {2 * kTurnHalf, 1}}, engine::Interp::Smooth)
        .event(kTurnHalf, faceEvent)
        .event(2 * kTurnHalf, "AnimationEnded")
        .build();
}

GameObject* BuildCardTemplate(GameObject* parent) {
    GameObject* card = GameObject::Create("Card", parent);
    card->transform().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* image = ui::AddImage(card, kBackSprite);
    image->setPreserveAspect(true);
    auto* anim = card->AddComponent<engine::Animation>();
    // Each clip carries a change of face, so one that played by itself would turn a card nobody
    // touched.
    anim->playAutomatically = false;
    anim->AddClip(CardTurnClip(PC_Card::kTurnClip, "SetCard"));
    anim->AddClip(CardTurnClip(PC_Card::kTurnReverseClip, "SetReverse"));
    auto* pc = card->AddComponent<PC_Card>();
    pc->reverseSprite_ = image->sprite();
    return card;
}

engine::Label* HeaderLabel(GameObject* o, int size) {
    auto* label = o->AddComponent<engine::Label>();
    label->setFontSize(size);
    label->setBold(true);
    label->setColor(Color::white());
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setRaycastTarget(false);
    return label;
}

// The header: the level label makes room for the running time, and the memorise display moves
// up beside it, so that neither covers the cards.
void BuildHeader(PC_GameManager& c, const TemplateHeader& h) {
    GameObject* header = h.root;
    // The label now ends at 0.6 of the header's width, just where the time text below begins;
    // shift one and the other has to follow.
    h.levelLabel->transform().setAnchors({0.18f, 0.1f}, {0.6f, 0.9f});

    GameObject* time = ui::Rect("TimeText", header, {0.6f, 0.15f}, {0.83f, 0.85f});
    c.timeText_ = HeaderLabel(time, 56);
    c.timeText_->setText("00:00");
    time->SetActive(false);

    if (GameObject* show = c.showTime_.get()) {
        show->SetParent(header);
        // The centre 0.715 is the middle of the time text's span, (0.6 + 0.83) / 2, so the
        // memorise display and the running time occupy the same place and are meant to be seen in
        // turn. Placing comes after the change of parent because the anchors count from the
        // header.
        show->transform().place({0.715f, 0.5f}, {0, 0}, {150, 150});
        if (GameObject* text = show->FindChild("Text"))
            if (auto* digit = text->GetComponent<engine::Label>()) digit->setFontSize(72);
    }
    c.selectorButton_ = h.selectorButton;
    c.header_ = header;
}

// The board: the template's board area grown to the whole screen, under the header and
// everything else of the Game screen; in it "CanvasGamePanel" (the screen above the banner; the
// grid keeps clear of the header by its offset), its "Panel" that the end animation shrinks, and
// the grid "Content".
void BuildBoard(PC_GameManager& c, GameObject* board) {
    board->transform().setAnchors({0, 0}, {1, 1});
    board->SetSiblingIndex(1);
    GameObject* canvasPanel = ui::Rect("CanvasGamePanel", board, {0, 0}, {1, 1});
    c.cardContainerPanel = canvasPanel;
    GameObject* panel = ui::Rect("Panel", canvasPanel, {0, 0}, {1, 1});
    GameObject* content = ui::Rect("Content", panel, {0, 0}, {1, 1});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->setChildAlignment(engine::TextAnchor::MiddleCenter);
    grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(2);
    c.cardContainer_ = content;
    c.boardPanel_ = panel;
}

// The board-result banner between boards, above the board and below the end panel.
void BuildFinRonda(PC_GameManager& c, GameObject* game, GameObject* board) {
    GameObject* banner = ui::Rect("FinRonda", game, {0, 0}, {1, 0.9f});
    // Taken from the board's own index, so BuildBoard must already have moved the board: with the
    // board at 1 the banner goes to 2.
    banner->SetSiblingIndex(board->siblingIndex() + 1);
    GameObject* panel = GameObject::Create("Panel", banner);
    panel->transform().place({0.5f, 0.5f}, {0, 0}, {420, 420});
    ui::AddImage(panel, "Sprites/UI/circle", Color(1, 1, 1, 0.96f))->setRaycastTarget(false);
    GameObject* icon = GameObject::Create("Icon", panel);
    icon->transform().place({0.5f, 0.5f}, {0, 0}, {280, 280});
    auto* fondo = ui::AddImage(icon, "Sprites/UI/icon_check");
    fondo->setPreserveAspect(true);
    fondo->setRaycastTarget(false);
    panel->SetActive(false);

    auto* ctrl = banner->AddComponent<Ctrl_FinRonda>();
    ctrl->imgFondo = fondo;
    ctrl->spriteAcierto = ui::LoadSprite("Sprites/UI/icon_check");
    ctrl->spriteFallo = ui::LoadSprite("Sprites/UI/icon_cross");
    ctrl->audioAcierto = engine::AudioClip::Load("Audio/win");
    ctrl->audioFallo = engine::AudioClip::Load("Audio/fail");
    // The animator sits on the banner, which stays active, while the panel it drives starts
    // hidden. The controller is given that child by name, so the two "Panel" strings must stay
    // equal.
    banner->AddComponent<engine::Animator>()->setController(FinRondaController("Panel"));
    c.ctrl_finRonda = ctrl;
}

// --- tutorial demo ---

struct DemoStep {
    float time;  // the moment the finger lands
    int card;    // 1..4
};

// Cards 1 and 4 hold one figure, 2 and 3 the other: the hand first turns a wrong pair, which
// turns back, then finds both pairs.
constexpr std::array<DemoStep, 6> kDemoTaps = {{{1.0f, 1}, {2.0f, 2}, {3.8f, 1}, {4.8f, 4}, {5.8f, 2}, {6.8f, 3}}};
// The wrong pair stays visible for about a second after the second tap at 2.0. Card 1 is turning
// back from 2.88 to 3.12, well before its next turn begins at 3.68.
constexpr float kDemoWrongBack = 3.0f;
// The last pulse ends at 7.35 and the hand is at rest by 8.0, which leaves a second of stillness
// before the loop starts again.
constexpr float kDemoLength = 9.0f;
// Used both to place the cards and to aim the hand and the tap mark, so they move together when a
// position is changed here.
constexpr std::array<Vec2, 4> kDemoCardPos = {{{-170, 110}, {170, 110}, {-170, -230}, {170, -230}}};
constexpr Vec2 kHandRest{300, -560};

// Builds the demo as one looping clip. Each entry of kDemoTaps yields the hand's travel, the tap
// mark and the card's turn, so a changed time moves all three. The wrong pair's return and the
// pulses have times of their own and must be adjusted by hand.
std::shared_ptr<engine::AnimationClip> DemoClip() {
    ClipBuilder b("PC_TutorialDemo", kDemoLength, engine::WrapMode::Loop);
    // The pass ends with both pairs face up, so each new pass has to lay the cards face down
    // first.
    b.event(0, "SetReverses").event(0, "HandFingerUp");

    std::array<std::vector<ClipBuilder::FloatKey>, 4> scaleX, scaleY;
    for (auto& keys : scaleX) keys.push_back({0, 1});
    for (auto& keys : scaleY) keys.push_back({0, 1});
    // The time given is the middle of the turn, not its start: a turn at 1.0 runs from 0.88 to
    // 1.12. The outer keys of 1 keep the card at full width between turns; without them the width
    // would drift from one turn to the next.
    auto turn = [&](int card, float at, const char* side) {
        auto& keys = scaleX[card - 1];
        keys.push_back({at - kTurnHalf, 1});
        keys.push_back({at, 0.02f});
        keys.push_back({at + kTurnHalf, 1});
        b.event(at, "Card_" + std::to_string(card) + side);
    };
    // A found pair pops up a little.
    auto pulse = [&](int card, float at) {
        // Both axes get the same keys so that the card keeps its shape. A pulse at 5.0 peaks at
        // 5.15 and is over at 5.35.
        for (auto* keys : {&scaleX[card - 1], &scaleY[card - 1]}) {
            keys->push_back({at, 1});
            keys->push_back({at + 0.15f, 1.12f});
            keys->push_back({at + 0.35f, 1});
        }
    };

    std::vector<ClipBuilder::Vec2Key> hand = {{0, kHandRest}};
    std::vector<ClipBuilder::BoolKey> tapOn = {{0, false}};
    std::vector<ClipBuilder::FloatKey> tapX = {{0, 0}}, tapY = {{0, 0}}, tapAlpha = {{0, 1}};
    std::vector<ClipBuilder::Vec2Key> tapScale = {{0, {1, 1}}};
    Vec2 from = kHandRest;
    for (const DemoStep& step : kDemoTaps) {
        const Vec2 at = kDemoCardPos[step.card - 1];
        // The first key holds the hand where it was, the second ends its 0.45 s journey: for the
        // tap at 2.0 it leaves card 1 at 1.4 and reaches card 2 at 1.85. Taps closer together than
        // 0.45 s would put these keys out of order.
        hand.push_back({step.time - 0.6f, from});
        hand.push_back({step.time - 0.15f, at});
        from = at;
        b.event(step.time - 0.1f, "HandFingerDown").event(step.time + 0.15f, "HandFingerUp");
        tapOn.push_back({step.time - 0.1f, true});
        tapOn.push_back({step.time + 0.3f, false});
        tapX.push_back({step.time - 0.1f, at.x});
        tapY.push_back({step.time - 0.1f, at.y});
        // The mark fades out while it grows from 0.6 to 1.3. Between taps the alpha and scale run
        // back to their starting values, which goes unseen because the mark is inactive then.
        tapAlpha.push_back({step.time - 0.1f, 1});
        tapAlpha.push_back({step.time + 0.3f, 0});
        tapScale.push_back({step.time - 0.1f, {0.6f, 0.6f}});
        tapScale.push_back({step.time + 0.3f, {1.3f, 1.3f}});
        turn(step.card, step.time, "_Front");
    }
    turn(1, kDemoWrongBack, "_Back");
    turn(2, kDemoWrongBack, "_Back");
    // The second card of this pair finishes turning at 4.92 and that of the other pair at 6.92, so
    // pulses at 5.0 and 7.0 do not mix their width keys with those of a turn.
    pulse(1, 5.0f);
    pulse(4, 5.0f);
    pulse(2, 7.0f);
    pulse(3, 7.0f);
    // Keeps the hand on the last card until the pulse is over, then brings it back to its rest,
    // where the next pass begins without a jump.
    hand.push_back({7.4f, from});
    hand.push_back({8.0f, kHandRest});

    b.anchoredPosition("Hand", hand, engine::Interp::Smooth);
    b.active("Tap", tapOn);
    // Constant keys make the mark jump to each card. With a smooth curve it would slide towards
    // the next card while still visible.
    b.keys("Tap", engine::Property::AnchoredPositionX, tapX, engine::Interp::Constant);
    b.keys("Tap", engine::Property::AnchoredPositionY, tapY, engine::Interp::Constant);
    b.alpha("Tap", tapAlpha);
    b.scale("Tap", tapScale);
    auto byTime = [](const ClipBuilder::FloatKey& a, const ClipBuilder::FloatKey& k) { return a.time < k.time; };
    for (int n = 0; n < 4; ++n) {
        // The keys were not added in order of time: card 1 gets its turn back at 3.0 after its
        // turn at 3.8. The stable sort leaves keys of equal time in the order they were added.
        std::stable_sort(scaleX[n].begin(), scaleX[n].end(), byTime);
        std::stable_sort(scaleY[n].begin(), scaleY[n].end(), byTime);
        const std::string path = "Cards/Card" + std::to_string(n + 1);
        b.keys(path, engine::Property::LocalScaleX, scaleX[n], engine::Interp::Smooth);
        b.keys(path, engine::Property::LocalScaleY, scaleY[n], engine::Interp::Smooth);
    }
    return b.build();
}

void BuildTutorialDemo(GameObject* demo) {
    ui::AddCodedLabel(ui::Rect("Text", demo, {0.02f, 0.8f}, {0.98f, 1}), "PC_tutorial", 46, Color::white())
        ->setRaycastTarget(false);

    auto* script = demo->AddComponent<PC_TutorialScript>();
    script->ReverseSprite = ui::LoadSprite(kBackSprite);
    // Two pictures of the first family.
    const std::vector<std::string> pictures = engine::Resources::ListAll("PC_Cards/Animales", {".png"});
    // The two figures are set together or not at all, since the second index needs at least two
    // pictures.
    if (pictures.size() >= 2) {
        script->Figure1Sprite = ui::LoadSprite(pictures[0]);
        script->Figure2Sprite = ui::LoadSprite(pictures[1]);
    }

    GameObject* cards = GameObject::Create("Cards", demo);
    // A holder of no size at the centre gives the cards the same origin as the hand and the tap
    // mark, so one set of positions serves all of them.
    cards->transform().place({0.5f, 0.5f}, {0, 0}, {0, 0});
    std::array<engine::Ref<engine::Image>*, 4> slots = {&script->Card1, &script->Card2, &script->Card3, &script->Card4};
    for (int n = 0; n < 4; ++n) {
        GameObject* card = GameObject::Create("Card" + std::to_string(n + 1), cards);
        card->transform().place({0.5f, 0.5f}, kDemoCardPos[n], {300, 300});
        auto* image = ui::AddImage(card, kBackSprite);
        image->setPreserveAspect(true);
        image->setRaycastTarget(false);
        *slots[n] = image;
    }

    // Created after the cards and before the hand, so that it is drawn over the card and under the
    // finger.
    GameObject* tap = GameObject::Create("Tap", demo);
    tap->transform().place({0.5f, 0.5f}, {0, 0}, {200, 200});
    ui::AddImage(tap, "Sprites/Tutorial/tap")->setRaycastTarget(false);
    script->Tap = tap;

    // Pivot on the fingertip, so the hand's position is where it touches.
    GameObject* hand = GameObject::Create("Hand", demo);
    hand->transform().place({0.5f, 0.5f}, kHandRest, {220, 220}, {0.42f, 0.86f});
    auto* handImage = ui::AddImage(hand, "Sprites/Tutorial/hand_up");
    handImage->setRaycastTarget(false);
    script->Hand = handImage;
    script->HandUpSprite = handImage->sprite();
    script->HandDownSprite = ui::LoadSprite("Sprites/Tutorial/hand_down");

    // The animation sits on the demo object because the clip's paths, such as "Cards/Card1" and
    // "Hand", start from there, and the script that takes its events is on the same object.
    auto* anim = demo->AddComponent<engine::Animation>();
    anim->setClip(DemoClip());
    anim->playAutomatically = true;
}

}  // namespace

void BuildPairsOfCardsScene() {
    auto* ctl = GameObject::Create("PC_GameManager")->AddComponent<PC_GameManager>();
    ctl->cardSwipeClip_ = engine::AudioClip::Load("Audio/fade_whoosh");
    ctl->pairCorrectClip_ = engine::AudioClip::Load("Audio/ok");
    ctl->winClip_ = engine::AudioClip::Load("Audio/win");
    ctl->loseClip_ = engine::AudioClip::Load("Audio/lose");

    TemplateSceneParts parts = BuildTemplateScene(*ctl);
    BuildHeader(*ctl, parts.header);
    BuildBoard(*ctl, parts.board);
    BuildFinRonda(*ctl, parts.game, parts.board);
    BuildTutorialDemo(parts.tutorialDemo);

    GameObject* templates = GameObject::Create("PC_Templates");
    // The holder is switched off before the card is built, so the template itself is never seen or
    // played; it only serves to be copied.
    templates->SetActive(false);
    ctl->cardPrefab_ = BuildCardTemplate(templates);
}

}  // namespace mentis::games
