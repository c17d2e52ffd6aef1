// The engine keeps its per-phase call lists between frames: every change to the tree or to a
// component's state must still reach the calls of the very next frame, in tree order.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LiveInstances.h"

using namespace engine;

namespace {
std::string g_calls;

class Ticker : public Behaviour<Ticker> {
public:
    char tag = '?';
    void Update() override { g_calls += tag; }
};

// Per-frame code inherited from a base other than Component still runs.
class TickerBase : public Behaviour<TickerBase> {
public:
    char tag = '?';
    void Update() override { g_calls += tag; }
};
class InheritsUpdate : public Behaviour<InheritsUpdate, TickerBase> {};

class LateOnly : public Behaviour<LateOnly> {
public:
    void LateUpdate() override { g_calls += 'L'; }
};

class Quiet : public Behaviour<Quiet> {};

struct Tree {
    GameObject *a, *b, *c;
};

struct FrameCallCase {
    const char* name;
    std::function<void(Tree&)> change;
    const char* calls;  // one frame's Update and LateUpdate calls after the change
};

class FrameCallTree : public ::testing::Test {
protected:
    Engine engine;
    Tree t{};
    void SetUp() override {
        t.a = GameObject::Create("a");
        t.a->AddComponent<Ticker>()->tag = 'a';
        t.a->AddComponent<Quiet>();
        t.b = GameObject::Create("b", t.a);
        t.b->AddComponent<InheritsUpdate>()->tag = 'b';
        t.c = GameObject::Create("c", t.a);
        t.c->AddComponent<Ticker>()->tag = 'c';
        t.c->AddComponent<LateOnly>();
        for (int i = 0; i < 3; ++i) engine.Tick(0.016f);
    }
    std::string frame() {
        g_calls.clear();
        engine.Tick(0.016f);
        return g_calls;
    }
};

class FrameCalls : public FrameCallTree, public ::testing::WithParamInterface<FrameCallCase> {};

TEST_P(FrameCalls, TheNextFrameCallsWhatTheTreeNowHolds) {
    EXPECT_EQ(frame(), "abcL");
    GetParam().change(t);
    EXPECT_EQ(frame(), GetParam().calls);
}

Ticker* addTicker(GameObject* o, char tag) {
    auto* k = o->AddComponent<Ticker>();
    k->tag = tag;
    return k;
}

const FrameCallCase kFrameCallCases[] = {
    {"nothing", [](Tree&) {}, "abcL"},
    {"component_added", [](Tree& t) { addTicker(t.b, 'n'); }, "abncL"},
    {"object_added", [](Tree& t) { addTicker(GameObject::Create("d", t.a), 'd'); }, "abcdL"},
    {"object_switched_off", [](Tree& t) { t.b->SetActive(false); }, "acL"},
    {"parent_switched_off", [](Tree& t) { t.a->SetActive(false); }, ""},
    {"component_disabled", [](Tree& t) { t.c->GetComponent<Ticker>()->setEnabled(false); }, "abL"},
    {"siblings_reordered", [](Tree& t) { t.c->SetAsFirstSibling(); }, "acbL"},
    {"reparented", [](Tree& t) { t.b->SetParent(t.c); }, "acbL"},
    {"object_destroyed", [](Tree& t) { GameObject::Destroy(t.c); }, "ab"},
    {"component_destroyed", [](Tree& t) { GameObject::Destroy(t.a->GetComponent<Ticker>()); }, "bcL"},
    {"copy_instantiated", [](Tree& t) { GameObject::Instantiate(*t.c, t.b); }, "abccLL"},
};

INSTANTIATE_TEST_SUITE_P(Changes, FrameCalls, ::testing::ValuesIn(kFrameCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An object switched on or off by an Update is in or out from the next phase of that frame.
TEST_F(FrameCallTree, ChangesMadeByAnUpdateReachTheLaterPhasesOfTheSameFrame) {
    class Switcher : public Behaviour<Switcher> {
    public:
        GameObject* target = nullptr;
        void Update() override { target->SetActive(!target->activeSelf()); }
    };
    t.c->SetActive(false);
    auto* s = GameObject::Create("s")->AddComponent<Switcher>();
    s->target = t.c;
    EXPECT_EQ(frame(), "abL");   // c is switched on by s, after the Update phase
    EXPECT_EQ(frame(), "abc");   // and off again before LateUpdate
}

// The live list of a type answers what a scene walk would: instances made any way, present while
// they are in an active object and not destroyed.
TEST(LiveInstancesTest, FollowCreationCopiesActivationAndDestruction) {
    class Marker : public Behaviour<Marker>, public LiveInstances<Marker> {};
    Engine engine;
    EXPECT_FALSE(Marker::AnyPresent());
    auto* holder = GameObject::Create("holder");
    auto* m = holder->AddComponent<Marker>();
    EXPECT_TRUE(Marker::AnyPresent());
    holder->SetActive(false);
    EXPECT_FALSE(Marker::AnyPresent());
    GameObject* copy = GameObject::Instantiate(*holder, nullptr, "copy");
    copy->SetActive(true);
    EXPECT_EQ(Marker::Instances().size(), 2u);
    EXPECT_TRUE(Marker::AnyPresent());
    GameObject::Destroy(copy);
    EXPECT_FALSE(Marker::AnyPresent()) << "destroyed, though not yet freed";
    engine.Tick(0.016f);
    EXPECT_EQ(Marker::Instances().size(), 1u);
    GameObject::Destroy(m);
    engine.Tick(0.016f);
    EXPECT_TRUE(Marker::Instances().empty());
}

}  // namespace
