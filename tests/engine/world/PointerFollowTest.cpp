// PointerFollow: the object sits at the pointer in its parent's space (UI and world), with its
// offset and clamp box, and takes no raycasts so what lies beneath still sees enter and exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestUtil.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerFollow.h"
#include "engine/ui/UISystem.h"
#include "engine/world/WorldHitShape.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

class HoverLog : public Behaviour<HoverLog>, public IPointerEnterHandler, public IPointerExitHandler {
public:
    void OnPointerEnter(PointerEventData&) override { g_log.push_back(gameObject()->name() + ".enter"); }
    void OnPointerExit(PointerEventData&) override { g_log.push_back(gameObject()->name() + ".exit"); }
};

void expectNear(Vec2 a, Vec2 b, float tol = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

struct PointerFollowTest : test::WorldFixture {
    void SetUp() override {
        WorldFixture::SetUp();
        Input::Reset();
        UISystem::Install(engine);
        g_log.clear();
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<Canvas>();
        canvas = c;
    }
    void TearDown() override {
        Input::Reset();
        WorldFixture::TearDown();
    }
    void moveTo(Vec2 ui) {
        Input::PointerMove(ui);
        engine.Tick(1.f / 60.f);
        Input::NewFrame();
    }
    // A parent moved, turned a quarter and scaled by 2, in UI or world space.
    GameObject* transformedParent(GameObject* under, Vec2 at) {
        GameObject* p = GameObject::Create("Parent", under);
        p->transform().setPosition({at, 0});
        p->transform().setLocalScale({2, 2, 1});
        p->transform().setLocalRotationZ(90);
        return p;
    }
    GameObject* canvas = nullptr;
};
}  // namespace

TEST_F(PointerFollowTest, FollowsInAMovedScaledParentWithOffsetAndClamp) {
    struct Case {
        const char* what;
        bool world;
    };
    for (Case c : {Case{"under a canvas", false}, Case{"in the world", true}}) {
        SCOPED_TRACE(c.what);
        GameObject* parent = transformedParent(c.world ? nullptr : canvas, c.world ? Vec2{1, 1} : Vec2{300, 400});
        GameObject* o = GameObject::Create("Follower", parent);
        if (!c.world) o->transform().place({0.5f, 0.5f}, {}, {50, 50});
        auto* f = o->AddComponent<PointerFollow>();
        f->offset = {0, c.world ? 0.25f : 10.f};  // parent units: twice that, turned, in the world

        const Vec2 ui{700, 1100};
        moveTo(ui);
        const Vec2 pointer = c.world ? camera->ScreenToWorldPoint(ui).xy() : ui;
        const float k = c.world ? 0.25f : 10.f;
        // Parent +y is world -x after the quarter turn, scaled by 2.
        expectNear(o->transform().position().xy(), pointer + Vec2{-2 * k, 0});

        // Clamp box in the parent's space: the follower stops at its edge.
        f->clamp = true;
        f->clampBox = {-1, -1, 2, 2};
        moveTo(ui);
        const Vec2 local = o->transform().localPosition().xy();
        EXPECT_GE(local.x, -1.f - 1e-4f);
        EXPECT_LE(local.x, 1.f + 1e-4f);
        EXPECT_GE(local.y, -1.f - 1e-4f);
        EXPECT_LE(local.y, 1.f + 1e-4f);
        GameObject::Destroy(parent);
        engine.Tick(1.f / 60.f);
    }
}

TEST_F(PointerFollowTest, TargetsUnderTheFollowerStillSeeThePointerEnterAndExit) {
    // A world target with a follower carrying its own hit shape, and a UI target with a
    // follower carrying an image: both followers sit right under the pointer.
    auto* target = square("WorldTarget", Color::white(), {-2, 0}, {1, 1});
    target->gameObject()->AddComponent<WorldHitShape>()->kind = HitShapeKind::Rect;
    target->gameObject()->AddComponent<HoverLog>();
    auto* follower = square("WorldCopy", Color::white(), {0, 0}, {1, 1});
    follower->sortingOrder = 10;
    follower->gameObject()->AddComponent<WorldHitShape>()->kind = HitShapeKind::Rect;
    follower->gameObject()->AddComponent<HoverLog>();
    follower->gameObject()->AddComponent<PointerFollow>();

    GameObject* uiTarget = GameObject::Create("UiTarget", canvas);
    uiTarget->transform().place({0.5f, 0.5f}, {}, {100, 100});
    uiTarget->transform().setPosition({200, 200, 0});
    uiTarget->AddComponent<Image>();
    uiTarget->AddComponent<HoverLog>();
    GameObject* uiCopy = GameObject::Create("UiCopy", canvas);
    uiCopy->transform().place({0.5f, 0.5f}, {}, {100, 100});
    uiCopy->AddComponent<Image>();
    uiCopy->AddComponent<HoverLog>();
    uiCopy->AddComponent<PointerFollow>();

    const Vec2 onWorld = camera->WorldToScreenPoint({-2, 0, 0});
    moveTo(onWorld);
    moveTo({540, 1500});  // over nothing
    moveTo({200, 200});
    moveTo({540, 1500});
    EXPECT_EQ(g_log, (std::vector<std::string>{"WorldTarget.enter", "WorldTarget.exit", "UiTarget.enter", "UiTarget.exit"}));
    expectNear(uiCopy->transform().position().xy(), {540, 1500});
    expectNear(follower->transform().position().xy(), camera->ScreenToWorldPoint({540, 1500}).xy(), 1e-3f);

    // Once it stops following, the copy takes the pointer like anything else.
    uiCopy->GetComponent<PointerFollow>()->setEnabled(false);
    follower->gameObject()->GetComponent<PointerFollow>()->setEnabled(false);
    EXPECT_EQ(EventSystem::current()->RaycastObject({540, 1500})->name(), "UiCopy");
    uiCopy->SetActive(false);
    EXPECT_EQ(EventSystem::current()->RaycastObject({540, 1500})->name(), "WorldCopy");
}
