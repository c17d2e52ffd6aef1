// The sorting-layer fix and the tap-through threshold, applied when the scene starts.
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/Arreglo_Layer.h"
#include "core/ui/InteractableThreshold.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace mentis::test {
namespace {
using engine::Canvas;
using engine::GameObject;
using engine::Vec2;

class LayerAndThresholdBehaviour : public ::testing::Test {
protected:
    // Sorting layers are static, so the names set by one test are cleared here before they can
    // affect the canvas order in another.
    void TearDown() override { engine::SortingLayers::Set({}); }
    engine::testing::Harness h{engine::testing::HarnessOptions::Logic()};
};

TEST_F(LayerAndThresholdBehaviour, ACanvasMovesToTheNamedLayerAtStart) {
    engine::SortingLayers::Set({"Default", "Popups"});
    h.engine().BeginConstruction();
    auto* menu = GameObject::Create("Menu")->AddComponent<Canvas>();
    // With both canvases on the same layer the sorting order decides, which puts the menu, at 50,
    // after the popup. Once the popup is on the later layer the layer outranks the order, and the
    // popup comes last.
    menu->setSortingOrder(50);
    auto* popup = GameObject::Create("Popup")->AddComponent<Canvas>();
    popup->gameObject()->AddComponent<Arreglo_Layer>()->sLayer = "Popups";
    // The same component on an object without a canvas has nothing to move, and the start must get
    // through it.
    GameObject::Create("NoCanvas")->AddComponent<Arreglo_Layer>()->sLayer = "Popups";
    h.engine().EndConstruction();

    std::vector<Canvas*> order;
    Canvas::SortedRoots(order);
    EXPECT_EQ(order, (std::vector<Canvas*>{popup, menu}));
    h.Frame();
    EXPECT_EQ(popup->sortingLayerName(), "Popups");
    Canvas::SortedRoots(order);
    EXPECT_EQ(order, (std::vector<Canvas*>{menu, popup}));
}

TEST_F(LayerAndThresholdBehaviour, TapsPassThroughPixelsBelowTheThreshold) {
    // A 2x1 picture: opaque on the left, alpha 0.4 on the right, over a plain back image.
    auto picture = engine::SpriteCache::FromPixels("threshold-pic", 2, 1, {255, 255, 255, 255, 255, 255, 255, 102});
    struct Case {
        float threshold;
        bool rightTakesTaps;
    };
    // The limit is inclusive. The right pixel has alpha 102 / 255 = 0.4, so it takes taps at a
    // threshold of 0.4 but not at 0.5, and at 0 it takes them too.
    const Case cases[] = {{1, false}, {0.5f, false}, {0.4f, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        h.engine().BeginConstruction();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* back = GameObject::Create("Back", canvas);
        back->transform().stretch();
        auto* backImage = back->AddComponent<engine::Image>();
        GameObject* front = GameObject::Create("Front", canvas);
        front->transform().place({0.5f, 0.5f}, {}, {200, 100});
        auto* frontImage = front->AddComponent<engine::Image>();
        frontImage->setSprite(picture);
        front->AddComponent<InteractableThreshold>()->interactableAlphaThreshold_ = c.threshold;
        h.engine().EndConstruction();
        auto* events = engine::EventSystem::current();
        ASSERT_NE(events, nullptr);
        // The front image is 200 wide and centred on x = 540, so each of the two pixels covers
        // 100. The points at 490 and 590 are the middles of the two halves, away from the edge
        // between them.
        const Vec2 left{540 - 50, 960}, right{540 + 50, 960};
        EXPECT_EQ(events->Raycast(right), frontImage);  // not started yet
        h.Frame();
        EXPECT_FLOAT_EQ(frontImage->alphaHitTestMinimumThreshold(), c.threshold);
        EXPECT_EQ(events->Raycast(left), frontImage);
        EXPECT_EQ(events->Raycast(right), c.rightTakesTaps ? static_cast<engine::Graphic*>(frontImage) : backImage);
        GameObject::Destroy(canvas);
        // The harness is shared by the cases. This frame lets the destroyed canvas go before the
        // next case builds its own, so that raycasts do not meet the old images.
        h.Frame();
    }
}

}  // namespace
}  // namespace mentis::test
