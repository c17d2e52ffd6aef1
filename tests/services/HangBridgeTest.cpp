// Hang-tracker bridge: hangs counted across launches, each one reported to analytics, the count
// read at start deciding HadANR, and the debug stall reaching the tracker for real.
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HangTracker.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "services/analytics/FirebaseManager.h"
#include "services/platform/SystemControlCRV.h"

using servicetest::ServiceFixture;

namespace {

// Gives each test its own stored preferences and event log, and a hang timeout short enough to
// exceed with a real stall.
class ServiceHangs : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(dataDir / "prefs.json"));
        FirebaseManager::SetDataDir(dataDir);
        mentis::AppSettings s;
        // Set before a test creates its bridge. The stalls of 0.7 s below are well past this 0.3 s
        // limit.
        s.setSection("hangTracker", {{"timeoutSeconds", 0.3}});
        mentis::AppSettings::Set(s);
    }
    void TearDown() override {
        // The preferences are global, so the instance tied to this test's file is replaced before
        // the next test.
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        ServiceFixture::TearDown();
    }
    std::vector<std::string> anrCounts() {
        std::vector<std::string> out;
        for (auto& l : FirebaseManager::ReadEventLog())
            if (l["event"] == "ANR") out.push_back(l["params"]["count"]);
        return out;
    }
};

}  // namespace

TEST_F(ServiceHangs, TwoHangsInOneRunAreCountedStoredAndReported) {
    auto* go = engine::GameObject::Create("Ads");
    go->AddComponent<FirebaseManager>();
    auto* bridge = go->AddComponent<SystemControlCRV>();
    EXPECT_EQ(SystemControlCRV::Instance(), bridge);
    EXPECT_FALSE(bridge->HadANR());

    for (int hang = 1; hang <= 2; ++hang) {
        for (int i = 0; i < 5; ++i) engine.Tick(0.016f);
        // Lasts more than twice the timeout, yet must count as one hang: the count equals the
        // number of stalls.
        engine::HangTracker::Stall(0.7);
        engine.Tick(0.016f);
        EXPECT_EQ(bridge->AnrCount(), hang);
        // A fresh Prefs reads the file again, which proves the count reached the disk and not just
        // the global instance.
        EXPECT_EQ(engine::Prefs(dataDir / "prefs.json").GetInt(SystemControlCRV::PP_ANR_AMOUNT), hang);  // saved
    }
    EXPECT_EQ(anrCounts(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(countLogs("[ANR tracker]: the main thread has not finished a frame", engine::LogLevel::Warning), 2);
    EXPECT_FALSE(bridge->HadANR());  // this run's hangs count from the next launch

    engine::GameObject::Destroy(go);
    // Lets a frame pass after the destroy, so the new bridge does not meet the old one; a second
    // bridge beside a live one removes itself.
    engine.Tick(0.016f);
    auto* next = engine::GameObject::Create("NextLaunch")->AddComponent<SystemControlCRV>();
    // Both launches share prefs.json, so the new bridge starts from a stored count of 2.
    EXPECT_TRUE(next->HadANR());
}

TEST_F(ServiceHangs, SecondBridgeRemovesItselfAndDebugCallsWork) {
    auto* go = engine::GameObject::Create("Ads");
    auto* bridge = go->AddComponent<SystemControlCRV>();
    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<SystemControlCRV>();
    // The surplus bridge is checked for only after a frame has run.
    engine.Tick(0.016f);
    EXPECT_EQ(other->GetComponent<SystemControlCRV>(), nullptr);

    auto* button = engine::GameObject::Create("ANRButton")->AddComponent<engine::Button>();
    auto t0 = std::chrono::steady_clock::now();
    bridge->CreateANR(button);
    // CreateANR blocks the calling thread, so the elapsed time shows that the stall was real and
    // reached the 0.3 s timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300));
    EXPECT_FALSE(button->interactable());
    engine.Tick(0.016f);
    EXPECT_EQ(bridge->AnrCount(), 1);  // without analytics the count still goes up

    bridge->DebugFromJava("tracker says hi");
    EXPECT_EQ(countLogs("[FROM JAVA]: tracker says hi", engine::LogLevel::Warning), 1);
}
