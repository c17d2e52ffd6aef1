// A frame is drawn and presented only when something on it changed: a still scene costs one
// draw, and every kind of change brings the redraws it needs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Writes a new label text when an animation event or a routine says so.
struct Relabel : Behaviour<Relabel> {
    // Has to be set before a "Relabel" message arrives, as the handler uses it unchecked;
    // buildScene does so.
    Label* label = nullptr;
    bool HandleMessage(std::string_view name, const MessageArg&) override {
        if (name != "Relabel") return false;
        label->setText("after");
        return true;
    }
    Routine MoveLater(GameObject* o) {
        co_await wait(0.5f);
        // The position is read after the wait, so the step of 40 is added to wherever the object
        // is by then. Nothing moves during the wait, which is why the case below expects a single
        // redraw in 60 frames.
        o->transform().setPosition(o->transform().position() + Vec3{40, 0, 0});
    }
};

// Plain pointers to the objects that the cases change; nothing in these tests deletes through
// them.
struct Scene {
    Canvas* canvas = nullptr;
    GameObject* box = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
    ScrollRect* scroll = nullptr;
    Relabel* relabel = nullptr;
};

GameObject* rectAt(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().place({0.5f, 0.5f}, {0, 0}, size);
    // Comes after place, because it replaces the zero offset given there with the wanted centre.
    o->transform().setPosition({centre.x, centre.y, 0});
    return o;
}

Scene buildScene() {
    Scene s;
    s.canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* root = s.canvas->gameObject();
    s.box = rectAt(root, "box", {200, 700}, {120, 120});
    s.image = s.box->AddComponent<Image>();
    s.image->setColor({0.9f, 0.3f, 0.2f, 1});
    s.label = rectAt(root, "label", {270, 500}, {400, 80})->AddComponent<Label>();
    s.label->setText("before");
    s.label->setFontSize(40);
    // A list of rows in a masked view, scrolled from code.
    GameObject* view = rectAt(root, "view", {270, 250}, {300, 200});
    view->AddComponent<Image>()->setColor({0.2f, 0.2f, 0.3f, 1});
    GameObject* content = GameObject::Create("content", view);
    content->transform().place({0.5f, 1}, {0, 0}, {300, 800}, {0.5f, 1});
    // Row i is centred 50 + 100 * i below the top of the content, so the last one sits at 750 and
    // the eight rows fill its height of 800. The view is 200 high, which leaves the list something
    // to scroll.
    for (int i = 0; i < 8; ++i) {
        GameObject* row = GameObject::Create("row" + std::to_string(i), content);
        row->transform().place({0.5f, 1}, {0, -50.f - 100.f * i}, {280, 90});
        row->AddComponent<Image>()->setColor({0.3f + 0.08f * i, 0.8f, 0.5f, 1});
    }
    s.scroll = view->AddComponent<ScrollRect>();
    s.scroll->setContent(content);
    s.scroll->setHorizontal(false);
    // With inertia the content could go on moving in later frames; the scroll case expects exactly
    // one redraw.
    s.scroll->setInertia(false);
    s.relabel = root->AddComponent<Relabel>();
    s.relabel->label = s.label;
    return s;
}

// A label whose glyphs the atlas has not met yet: they go into the page the still label is drawn
// from, in the middle of a frame.
void addTextWithNewGlyphs(Scene& s) {
    Label* l = rectAt(s.canvas->gameObject(), "more", {270, 420}, {400, 60})->AddComponent<Label>();
    // None of these letters occurs in "before", the text of the label that is already on screen.
    l->setText("Qzjk");
    l->setFontSize(40);
}

// Frames drawn among the next n.
int drawnIn(Harness& h, int n) {
    int drawn = 0;
    // Frame advances the engine by one frame and tells whether it was drawn; a skipped frame adds
    // nothing.
    for (int i = 0; i < n; ++i) drawn += h.Frame() ? 1 : 0;
    return drawn;
}

struct RedrawTest : ::testing::Test {
    // Members are initialised in the order they are declared, so the harness is running before
    // buildScene creates the first object and is destroyed after s.
    Harness h;
    Scene s = buildScene();
    void SetUp() override {
        // The new scene gets three frames to draw and settle. If it were not still afterwards,
        // redraws left over from building it would be counted for the change under test.
        ASSERT_GE(drawnIn(h, 3), 1);
        ASSERT_EQ(drawnIn(h, 5), 0) << "the scene must be still before each case";
    }
};

TEST(Redraw, StillSceneDrawsOnceThenNotForAHundredFrames) {
    Harness h;
    buildScene();
    EXPECT_TRUE(h.Frame());
    // Read after the first frame, so that only the difference over the next hundred frames counts.
    const long skipped = Renderer::Get()->framesSkipped();
    EXPECT_EQ(drawnIn(h, 100), 0);
    EXPECT_EQ(Renderer::Get()->framesSkipped() - skipped, 100);
}

struct ChangeCase {
    const char* name;
    std::function<void(Scene&, Harness&)> change;
    int frames;           // frames watched after the change
    // The lower bound shows that the change reached the screen, the upper one that no needless
    // frames were drawn for it.
    int minDrawn, maxDrawn;
};

class RedrawCases : public RedrawTest, public ::testing::WithParamInterface<ChangeCase> {};

// The frames watched must be enough for the change to run its course, because the 30 frames after
// them may not draw at all. That last check catches a change that keeps asking for redraws.
TEST_P(RedrawCases, DrawsWhatTheChangeNeedsAndGoesStillAgain) {
    const ChangeCase& c = GetParam();
    c.change(s, h);
    const int drawn = drawnIn(h, c.frames);
    EXPECT_GE(drawn, c.minDrawn);
    EXPECT_LE(drawn, c.maxDrawn);
    EXPECT_EQ(drawnIn(h, 30), 0) << "still again after the change";
}

const ChangeCase kChanges[] = {
    // A half-second move draws on (nearly) every one of its frames.
    {"tween", [](Scene& s, Harness&) { Tween::MoveAnchored(s.box, {300, 100}, 0.5f); }, 40, 28, 32},
    {"label_text", [](Scene& s, Harness&) { s.label->setText("changed"); }, 10, 1, 1},
    {"colour", [](Scene& s, Harness&) { s.image->setColor({0.1f, 0.9f, 0.2f, 1}); }, 10, 1, 1},
    {"scroll", [](Scene& s, Harness&) { s.scroll->setVerticalNormalizedPosition(0.4f); }, 10, 1, 1},
    {"switch_off", [](Scene& s, Harness&) { s.box->SetActive(false); }, 10, 1, 1},
    {"animation_event",
     [](Scene& s, Harness&) {
         auto clip = std::make_shared<AnimationClip>("relabel", 1.f);
         // The event comes halfway through the one second clip. The playing animation alone must
         // not cause redraws: at most 2 of the 60 frames may be drawn.
         clip->addEvent(0.5f, "Relabel");
         auto* anim = s.relabel->gameObject()->AddComponent<Animation>();
         anim->setClip(clip);
         anim->Play();
     },
     60, 1, 2},
    {"particle_burst",
     [](Scene& s, Harness&) {
         auto* ps = rectAt(s.canvas->gameObject(), "sparks", {270, 480}, {10, 10})->AddComponent<ParticleSystem>();
         // Keeps the system from emitting by itself, so the burst below is its only source of
         // particles.
         ps->playOnAwake = false;
         // Equal limits give all particles the same life of 0.3 seconds, about 18 frames at the
         // pace of the tween case, where half a second takes some 30. The picture is then still
         // again.
         ps->lifetimeMin = ps->lifetimeMax = 0.3f;
         ps->speedMin = ps->speedMax = 200;
         ps->sizeMin = ps->sizeMax = 12;
         ps->Emit(20);
     },
     40, 15, 21},
    {"routine_moves_an_object", [](Scene& s, Harness&) { s.relabel->StartRoutine(s.relabel->MoveLater(s.box)); },
     60, 1, 1},
    {"resize", [](Scene&, Harness&) { Renderer::Get()->onResize(600, 900); }, 5, 1, 1},
    {"expose", [](Scene&, Harness&) { Renderer::Get()->invalidate(); }, 5, 1, 1},
    {"new_glyphs", [](Scene& s, Harness&) { addTextWithNewGlyphs(s); }, 5, 1, 1},
};

// The case names become part of the test names, for which GoogleTest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, RedrawCases, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedrawTest, ReadingPixelsAfterSkippedFramesGivesThePictureOnScreen) {
    int w = 0, hh = 0;
    std::vector<uint8_t> drawn = Renderer::Get()->readPixels(w, hh);
    // No frame is drawn here, so the second read has to return the picture kept from before.
    ASSERT_EQ(drawnIn(h, 20), 0);
    EXPECT_EQ(Renderer::Get()->readPixels(w, hh), drawn);
    // A read in the middle of a frame draws what is recorded so far, over the last picture.
    Renderer& r = *Renderer::Get();
    r.beginFrame(Color::black());
    r.drawRect(nullptr, {0, 0, 10, 10}, Color::white());
    std::vector<uint8_t> mid = r.readPixels(w, hh);
    EXPECT_EQ(mid[0], 255);
    // Four bytes per pixel, so this is the red value at 20, 20, outside the 10 by 10 white square
    // and thus still the black clear colour.
    EXPECT_EQ(mid[(size_t(20) * w + 20) * 4], 0);
    EXPECT_TRUE(r.endFrame()) << "a frame already run on the target is presented";
}

// A small change redraws only around itself, and the picture is the one a whole redraw gives.
struct DamageCase {
    const char* name;
    std::function<void(Scene&)> change;
};

class DamageCases : public RedrawTest, public ::testing::WithParamInterface<DamageCase> {};

// Draws the change with the partial redraw, keeps those pixels, then has the same content drawn in
// full and compares the two pictures byte for byte.
TEST_P(DamageCases, RedrawsAroundTheChangeToTheWholeFramesPixels) {
    GetParam().change(s);
    ASSERT_TRUE(h.Frame());
    Renderer& r = *Renderer::Get();
    EXPECT_GT(r.frameStats().redrawnShare, 0);
    // Makes sure the frame really was a partial one; otherwise two whole redraws would be compared
    // and the test would prove nothing.
    EXPECT_LT(r.frameStats().redrawnShare, 0.25);
    int w = 0, hh = 0;
    // Copied now, because redrawShown below draws over this picture.
    const std::vector<uint8_t> partial = r.readPixels(w, hh);
    // Clears just the kDamage bit, so the other fast paths stay on and the two pictures differ
    // only in how much was redrawn.
    r.setFastPaths(Renderer::kAllFastPaths & ~Renderer::kDamage);
    r.redrawShown();
    r.setFastPaths(Renderer::kAllFastPaths);
    EXPECT_TRUE(partial == r.readPixels(w, hh));
}

// Each change must also repaint what it uncovers. The moved box, 120 wide and high, shifts by 30
// and 20, so its old and new places together span 150 by 140 units; redrawing only the new place
// would leave a strip of the old box.
const DamageCase kDamageCases[] = {
    {"moved", [](Scene& s) { s.box->transform().setPosition(s.box->transform().position() + Vec3{30, 20, 0}); }},
    {"recoloured", [](Scene& s) { s.image->setColor({0.1f, 0.9f, 0.2f, 1}); }},
    {"relabelled", [](Scene& s) { s.label->setText("after"); }},
    {"switched_off", [](Scene& s) { s.box->SetActive(false); }},
    {"added", [](Scene& s) { rectAt(s.canvas->gameObject(), "dot", {400, 800}, {20, 20})->AddComponent<Image>(); }},
    {"scrolled", [](Scene& s) { s.scroll->setVerticalNormalizedPosition(0.4f); }},
    {"text_with_new_glyphs", addTextWithNewGlyphs},
};

INSTANTIATE_TEST_SUITE_P(Changes, DamageCases, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedrawTest, ANewClearColourRedrawsEverything) {
    Renderer& r = *Renderer::Get();
    r.beginFrame(Color::black());
    r.drawRect(nullptr, {0, 0, 10, 10}, Color::white());
    ASSERT_TRUE(r.endFrame());
    // The square is the same as in the frame before and only the clear colour differs. That colour
    // shows wherever nothing is drawn, so the redraw cannot be limited to the area around an
    // object and the share must be exactly 1.
    r.beginFrame(Color::white());
    r.drawRect(nullptr, {0, 0, 10, 10}, Color::white());
    ASSERT_TRUE(r.endFrame());
    EXPECT_EQ(r.frameStats().redrawnShare, 1);
}

}  // namespace
