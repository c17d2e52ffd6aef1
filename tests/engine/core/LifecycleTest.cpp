// Frame order, creation notifications, destroy and handles, scenes and persistence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Recorders and phase hooks write to this one list, so a single comparison checks the order of
// calls across both.
std::vector<std::string> g_log;

class Recorder : public Behaviour<Recorder> {
public:
    std::string tag = "r";
    // Silences only the three per-frame calls. Start and the other notifications are still logged,
    // so tests can compare exact lists over several ticks.
    bool logUpdates = true;
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override {
        if (logUpdates) g_log.push_back(tag + ".Update");
    }
    void LateUpdate() override {
        if (logUpdates) g_log.push_back(tag + ".LateUpdate");
    }
    void FixedUpdate() override {
        if (logUpdates) g_log.push_back(tag + ".FixedUpdate");
    }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_log.push_back(tag + (p ? ".Pause" : ".Resume")); }
};

// Keeps the first instance; later copies remove themselves on creation.
class Singleton : public Behaviour<Singleton> {
public:
    static inline Singleton* Instance = nullptr;
    void Awake() override {
        // A later copy destroys its own object and returns before it can claim Instance or be made
        // persistent.
        if (Instance && Instance != this) {
            GameObject::Destroy(gameObject());
            return;
        }
        Instance = this;
        GameObject::DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        // A copy that removed itself also gets this call, and it must not clear the pointer to the
        // instance that stays.
        if (Instance == this) Instance = nullptr;
    }
};

struct LifecycleTest : ::testing::Test {
    Engine engine;
    void SetUp() override { g_log.clear(); }
};
}  // namespace

TEST_F(LifecycleTest, FrameOrderAndStartBeforeFirstUpdate) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    engine.AddHook(Phase::Input, [] { g_log.push_back("input"); });
    engine.AddHook(Phase::Animation, [] { g_log.push_back("anim"); });
    engine.AddHook(Phase::Layout, [] { g_log.push_back("layout"); });
    engine.AddHook(Phase::Draw, [] { g_log.push_back("draw"); });
    // Awake and OnEnable run inside AddComponent when the object is active. Start waits for the
    // first tick.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    engine.Tick(0.02f);
    // Start comes before even FixedUpdate, and the fixed step before input. Each hook runs at its
    // own phase, so "anim" falls between Update and LateUpdate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "input", "r.Update", "anim", "r.LateUpdate",
                                               "layout", "draw"}));
    (void)r;
}

TEST_F(LifecycleTest, StartWaitsUntilObjectIsFirstActive) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->logUpdates = false;
    engine.Tick(0.016f);
    EXPECT_TRUE(g_log.empty());  // no creation at all while inactive
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Tick(0.016f);
    // Switching off and on again repeats OnDisable and OnEnable, but not Awake or Start, which
    // come once in a component's life.
    go->SetActive(false);
    go->SetActive(true);
    engine.Tick(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsParents) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root);
    auto* r = child->AddComponent<Recorder>();
    r->logUpdates = false;
    root->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child is already inactive through its parent, so this sends no notification. It does
    // keep the child off when the root returns, and the single second OnEnable comes only from the
    // child's own SetActive(true).
    child->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyDetachesAtOnceAndRefsReadNull) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root);
    auto* r = child->AddComponent<Recorder>();
    r->logUpdates = false;
    Ref<GameObject> childRef(child);
    Ref<Recorder> compRef(r);
    // Destroying the root takes the child and its component along. Handles read null and OnDisable
    // and OnDestroy run at once, though the memory is freed only by a later tick.
    GameObject::Destroy(root);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(engine.Find("root"), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
    engine.Tick(0.016f);  // frees without touching the dead component again
    EXPECT_EQ(g_log.size(), 4u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    GameObject::Destroy(r);
    // The component can no longer be found straight after Destroy, without waiting for a tick.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(go->destroyed());
}

// LoadSceneNow switches at once, while LoadScene only asks for a switch that the next tick carries
// out. Only objects marked with DontDestroyOnLoad survive it.
TEST_F(LifecycleTest, SceneLoadIsDeferredAndKeepsPersistentObjects) {
    int built = 0;
    engine.RegisterScene("A", [&] {
        ++built;
        GameObject::Create("hub")->AddComponent<Singleton>();
        GameObject::Create("local");
    });
    engine.RegisterScene("B", [] { GameObject::Create("other"); });
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    Ref<Singleton> first(Singleton::Instance);
    // A Ref and not a plain pointer, because the object is destroyed during the test and the
    // handle must then read null.
    Ref<GameObject> local(engine.Find("local"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(engine.LoadScene("B"));
    EXPECT_TRUE(local);  // not before the end of the frame
    engine.Tick(0.016f);
    EXPECT_EQ(engine.activeScene(), "B");
    EXPECT_FALSE(local);
    EXPECT_TRUE(first);
    ASSERT_TRUE(engine.LoadSceneNow("A"));  // the scene's second hub removes itself
    EXPECT_EQ(Singleton::Instance, first.get());
    // The second hub destroyed itself in Awake and must not be found any more, even before a tick
    // frees it.
    EXPECT_EQ(engine.FindObjectsOfType<Singleton>().size(), 1u);
    // Two builds show that a second hub really was created and that the count of one is not due to
    // a skipped builder.
    EXPECT_EQ(built, 2);
}

TEST_F(LifecycleTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(engine.LoadScene("Nope"));
    EXPECT_FALSE(engine.LoadSceneNow("Nope"));
    engine.Tick(0.016f);
    // No scene was ever loaded, so the name stays empty; a refused request leaves nothing pending
    // for the tick.
    EXPECT_EQ(engine.activeScene(), "");
}

// Components created by a scene builder wake only after the builder returns, unlike those added
// outside one, which wake inside AddComponent.
TEST_F(LifecycleTest, SceneObjectsAwakeAfterTheWholeSceneIsBuilt) {
    struct Reader : Behaviour<Reader> {
        int seen = -1;
        // The result tells the cases apart: -1 means Awake never ran, 1 that it ran before
        // "second" existed, 2 that the whole scene was there.
        void Awake() override { seen = gameObject()->parent()->childCount(); }
    };
    Reader* reader = nullptr;
    engine.RegisterScene("S", [&] {
        auto* root = GameObject::Create("root");
        reader = GameObject::Create("first", root)->AddComponent<Reader>();
        GameObject::Create("second", root);
    });
    engine.LoadSceneNow("S");
    EXPECT_EQ(reader->seen, 2);
}

TEST_F(LifecycleTest, PauseReachesComponents) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->logUpdates = false;
    g_log.clear();
    engine.SetPaused(true);
    float t = Time::time();
    // A tick while paused still runs Start, which is why "r.Start" stands between Pause and Resume
    // below, but it adds nothing to game time.
    engine.Tick(0.5f);
    EXPECT_EQ(Time::time(), t);  // game time stops while paused
    engine.SetPaused(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Pause", "r.Start", "r.Resume"}));
}

TEST_F(LifecycleTest, HierarchyEditing) {
    auto* root = GameObject::Create("root");
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, root);
    root->child(3)->SetSiblingIndex(1);  // d moves before b
    std::string order;
    for (int i = 0; i < root->childCount(); ++i) order += root->child(i)->name();
    EXPECT_EQ(order, "adbc");
    // The inner Create runs first, giving b/Panel/Content.
    auto* deep = GameObject::Create("Content", GameObject::Create("Panel", root->FindChild("b")));
    // A path given to an object starts below that object, while one given to the engine starts
    // with the name of a root object.
    EXPECT_EQ(root->Find("b/Panel/Content"), deep);
    EXPECT_EQ(root->Find("b/Nope/Content"), nullptr);
    EXPECT_EQ(engine.Find("root/b/Panel"), deep->parent());
    // Moves "a" out of the root, leaving three of its four children, and makes it the first child
    // of Content.
    root->child(0)->SetParent(deep);
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(deep->child(0)->name(), "a");
    root->DestroyChildren();
    // The count drops at once, with no tick in between.
    EXPECT_EQ(root->childCount(), 0);
}

TEST_F(LifecycleTest, InstantiatePointsInnerHandlesIntoTheCopy) {
    struct Holder : Behaviour<Holder> {
        // One handle points inside the template and one outside. Only the inner one may be
        // redirected when the template is copied.
        Ref<GameObject> inner, outer;
    };
    auto* outside = GameObject::Create("outside");
    auto* tmpl = GameObject::Create("template");
    auto* label = GameObject::Create("Label", tmpl);
    auto* h = tmpl->AddComponent<Holder>();
    h->inner = label;
    h->outer = outside;
    tmpl->SetActive(false);
    auto* parent = GameObject::Create("parent");
    GameObject* copy = GameObject::Instantiate(*tmpl, parent, "copy1");
    // The copy is made from a switched-off template, so it is switched on explicitly.
    copy->SetActive(true);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(copy->name(), "copy1");
    EXPECT_EQ(copy->parent(), parent);
    // The copied handle must lead to the copy's own Label; pointing at the template's would let
    // changes to the copy alter the template.
    EXPECT_EQ(hc->inner.get(), copy->FindChild("Label"));
    EXPECT_EQ(hc->outer.get(), outside);
    EXPECT_EQ(h->inner.get(), label);  // the template is untouched
}

TEST_F(LifecycleTest, ZeroScaledRectContainsNoPoint) {
    auto* go = GameObject::Create("r");
    go->transform().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    EXPECT_TRUE(go->transform().containsWorldPoint({10, 10}));
    go->transform().setLocalScale({0, 0, 1});
    // With no width or height a point cannot be mapped back into the rect, so even (0, 0) must
    // count as outside.
    EXPECT_FALSE(go->transform().containsWorldPoint({0, 0}));
    EXPECT_FALSE(go->transform().containsWorldPoint({10, 10}));
}
