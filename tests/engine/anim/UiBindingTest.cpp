// Clips and tweens on UI components: graphic colour and alpha (images and labels), fill,
// sprite keys, grid spacing, canvas-group alpha, scroll position; Rebind of UI values.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/anim/AnimTestUtil.h"

using namespace engine;
using engine::test::AnimFixture;

namespace {

// Plays clips, controller states and tweens against UI components and reads the components back.
// The fixture hangs Panel under Canvas and Title under Panel, with the image and grid on Panel,
// the label on Title and the group on the root. Players go on the root and reach the others by
// path, while tweens are given the component itself. Clips spend their first frame on time 0;
// tweens advance from the first tick.
struct UiBindingTest : AnimFixture {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* title = GameObject::Create("Title", panel);
    Image* image = panel->AddComponent<Image>();
    Label* label = title->AddComponent<Label>();
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    GridLayoutGroup* grid = panel->AddComponent<GridLayoutGroup>();
    // Two separate sprites. The checks compare the shared pointers, so they test which sprite is
    // set and not how it looks.
    std::shared_ptr<Sprite> up = SpriteCache::Solid("hand_up", 2, 2, Color::white());
    std::shared_ptr<Sprite> down = SpriteCache::Solid("hand_down", 2, 2, Color::black());

    void SetUp() override {
        AnimFixture::SetUp();
        root->AddComponent<Canvas>();
    }
};

TEST_F(UiBindingTest, ClipTracksDriveUiComponents) {
    // Three different colour channels, so that an alpha track writing more than alpha would be
    // seen.
    image->setColor(Color(0.2f, 0.4f, 0.6f, 1));
    auto* anim = root->AddComponent<Animation>();
    anim->setClip(ClipBuilder("Win", 1)
                      .alpha("Panel", {{0, 0}, {1, 1}})
                      .color("Panel/Title", {{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 0)}})
                      .fill("Panel", {{0, 0}, {1, 1}})
                      .spacing("Panel", {{0, {0, 0}}, {1, {20, 40}}})
                      .groupAlpha("", {{0, 1}, {1, 0}})
                      .sprite("Panel", {{0, up}, {0.5f, down}})
                      .build());
    tick(0.25f);
    EXPECT_EQ(image->sprite(), up);
    // Brings the clip to 0.5 s, the middle of each blended track: spacing (20, 40) / 2 = (10, 20),
    // and red fading to transparent blue is (0.5, 0, 0.5, 0.5).
    tick(0.25f, 2);
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));  // only alpha is animated
    EXPECT_EQ(label->color(), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    EXPECT_EQ(grid->spacing(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(image->sprite(), down);  // held key switches at its time
    // A track that failed to find its object or component would have left a warning.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(UiBindingTest, RebindRestoresUiValuesAndSprite) {
    image->setSprite(up);
    // Neither value matches what Tap writes, so the checks after Rebind can tell a restored value
    // from one left over.
    image->setFillAmount(0.3f);
    auto ctl = std::make_shared<AnimatorController>();
    // Idle has no clip, so until Tap is entered nothing writes to the image and the values set
    // above stand.
    ctl->state("Idle", nullptr)
        .state("Tap", ClipBuilder("Tap", 1).sprite("Panel", {{0, down}}).fill("Panel", {{0, 1}}).build())
        .transition("Idle", "tap", "Tap");
    auto* animator = root->AddComponent<Animator>();
    animator->setController(ctl);
    tick(0.25f);
    animator->SetTrigger("tap");
    tick(0.25f);
    // Makes sure Tap really replaced the sprite before Rebind is asked to undo it.
    ASSERT_EQ(image->sprite(), down);
    animator->Rebind();
    EXPECT_EQ(image->sprite(), up);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
}

TEST_F(UiBindingTest, FadeTweensWorkOnImagesLabelsAndGroups) {
    label->setColor(Color(1, 0, 0, 0));
    // The third argument is the duration. After 0.5 s the image is halfway from 1 to 0, the label
    // has reached 0.5³ = 0.125, and the group's 0.5 s fade has just ended on its target.
    Tween::Fade(image, 0, 1);
    Tween::Fade(label, 1, 1).ease(Ease::InCubic);
    Tween::Fade(group, 0.5f, 0.5f);
    Tween::Fill(image, 0, 1);
    tick(0.25f, 2);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_EQ(label->color(), Color(1, 0, 0, 0.125f));
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    // Tweens are counted by the component they were given, so the label's fade is not touched by
    // this call.
    EXPECT_EQ(Tween::Kill(image), 2);  // the fade and the fill of that image
    EXPECT_TRUE(Tween::IsTweening(label));
}

TEST_F(UiBindingTest, ScrollTweenMovesTheNormalizedPosition) {
    // The rects must have their sizes before the scroll position is set: content 1000 high in a
    // view 200 high leaves 800 to scroll, and without that range 0.7 would have no meaning.
    root->transform().place({0, 0}, {540, 960}, {1080, 1920});
    GameObject* view = GameObject::Create("View", root);
    view->transform().place({0.5f, 0.5f}, {0, 0}, {200, 200});
    GameObject* content = GameObject::Create("Content", view);
    content->transform().place({0.5f, 1}, {0, 0}, {200, 1000}, {0.5f, 1});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->setContent(content);
    scroll->setHorizontal(false);
    scroll->setVerticalNormalizedPosition(0.7f);
    // The tween starts from the position it finds, so the start is checked first. A wrong 0.7
    // would otherwise look like a fault in the tween.
    ASSERT_NEAR(scroll->normalizedPosition().y, 0.7f, 1e-4f);
    Tween::Scroll(scroll, {0, 1}, 1).ease(Ease::OutCubic);
    tick(0.25f, 2);
    // Half the time with OutCubic is 0.875 of the remaining 0.3, so 0.9625.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.7f + 0.3f * 0.875f, 1e-4f);
    tick(0.25f, 2);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
}

}  // namespace
