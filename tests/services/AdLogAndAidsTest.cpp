// Ad log and layout aids: counters that never fall out of balance, the on-screen log's lines,
// colours and bound, the banner placeholder, the safe-area fit and the spinner.
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "services/ads/AdsDebugger.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AlwaysRotate.h"
#include "services/ads/BannerFake.h"
#include "services/ads/Metrics.h"
#include "services/platform/SafeAreaResizer.h"

using namespace Corvane;
using servicetest::ServiceFixture;
using M = Metrics::AdMetric;

// Checks the ad counters, the on-screen log's text and three small layout components by their
// visible results. The counter and format tests use a plain object and static helpers, without the
// engine fixture. The fixture tests create game objects, tick the engine and read the transform or
// the log text back. Log sentences travel through the static AdsManager::OnLogSent event, so the
// log can be tested without an ad manager. The settings test goes the other way and lets a manager
// decide whether a log object exists.
TEST(AdMetrics, RequestsNeverFallBelowResults) {
    Metrics m;
    EXPECT_EQ(m.GetValue(M::REQUEST), 0);
    m.AddMetric(M::FILL);  // a result before its request
    EXPECT_EQ(m.GetValue(M::REQUEST), 1);
    m.AddMetric(M::REQUEST);
    m.AddMetric(M::NOFILL);
    EXPECT_EQ(m.GetValue(M::REQUEST), 2);
    m.AddMetric(M::NOFILL);  // two results for one request
    // Fills and no-fills together set the floor: 1 + 2 = 3 results pull the request count up from
    // 2 to 3. At the check before, 1 + 1 = 2 results matched the 2 requests, so nothing was added.
    EXPECT_EQ(m.GetValue(M::REQUEST), 3);
    EXPECT_EQ(m.GetValue(M::FILL), 1);
    EXPECT_EQ(m.GetValue(M::NOFILL), 2);
}

TEST(AdLogFormat, TimesAndColours) {
    EXPECT_EQ(AdsDebugger::GetTimeString(3725.f), "01:02:05");
    EXPECT_EQ(AdsDebugger::GetTimeString(0.f), "00:00:00");
    // 90061 s is 25 h 1 min 1 s, and the 25 hours wrap to 01.
    EXPECT_EQ(AdsDebugger::GetTimeString(90061.f), "01:01:01");  // hours of a day
    EXPECT_EQ(AdsDebugger::TimeInt2String(10), "10");
    EXPECT_EQ(AdsDebugger::TimeInt2String(9), "09");
    EXPECT_EQ(AdsDebugger::GetTextColorString(AdLogContext::BANNER), "<color=#00FFFF>");
    EXPECT_EQ(AdsDebugger::GetTextColorString(AdLogContext::APP_OPEN_AD), "<color=#FF80FF>");
    EXPECT_EQ(AdsDebugger::GetTextColorString(AdLogContext::GENERAL), "<color=white>");
    // A context without a colour of its own falls back to white.
    EXPECT_EQ(AdsDebugger::GetTextColorString(static_cast<AdLogContext>(9)), "<color=white>");
}

class ServiceAdLog : public ServiceFixture {};

TEST_F(ServiceAdLog, EverySentenceBecomesOneColouredLineAndTheLogStaysBounded) {
    AdsDebugger* log = AdsDebugger::Create();
    engine.Tick(0.016f);
    EXPECT_EQ(log->Text(), "Mentis " + engine::Application::version() + "\n");
    // The stamp is taken from realtime: 3725.2 s loses its fraction and reads 01:02:05.
    engine::Time::state().realtime = 3725.2;
    AdsManager::OnLogSent.Invoke("Interstitial loaded", AdLogContext::INTERSTITIAL);
    EXPECT_NE(log->Text().find("<color=white>[01:02:05] </color><color=#00FF00>Interstitial loaded</color>\n"),
              std::string::npos);
    EXPECT_EQ(log->m_debugTexts->text(), log->Text());
    for (int i = 0; i < 500; ++i) AdsManager::OnLogSent.Invoke("line " + std::to_string(i), AdLogContext::BANNER);
    const std::string text = log->Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(AdsDebugger::kMaxLines));
    EXPECT_NE(text.find("line 499"), std::string::npos);
    // Sentences 300 to 499 fill 200 lines, so a missing 299 shows that at most 200 are kept and
    // the oldest go first. The < is the start of the closing colour tag.
    EXPECT_EQ(text.find("line 299<"), std::string::npos);

    log->gameObject()->SetActive(false);
    AdsManager::OnLogSent.Invoke("while off", AdLogContext::GENERAL);
    EXPECT_EQ(log->Text().find("while off"), std::string::npos);
}

TEST_F(ServiceAdLog, TheLogIsMadeOnlyWhenTheSettingIsOn) {
    for (bool on : {false, true}) {
        mentis::AppSettings s;
        s.setSection("ads", {{"enableDebugger", on}});
        mentis::AppSettings::Set(s);
        auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        engine.Tick(0.016f);
        EXPECT_EQ(engine.Find("AdsManagerDebugger") != nullptr, on);
        engine::GameObject::Destroy(ads->gameObject());
        // The log sits on an object of its own, found by name, so it is removed separately before
        // the next round.
        if (auto* log = engine.Find("AdsManagerDebugger")) engine::GameObject::Destroy(log);
        engine.Tick(0.016f);
    }
}

TEST_F(ServiceAdLog, BannerPlaceholderTakesTheBannerHeightFromItsLowerAnchor) {
    auto* o = engine::GameObject::Create("BannerFake");
    o->transform().stretch({0, 0}, {0, -40});
    // The upper anchor of 0.5 and the offset of -40 both differ from the expected 0, so the checks
    // fail if the component leaves either untouched.
    o->transform().setAnchors({0, 0}, {1, 0.5f});
    o->AddComponent<BannerFake>();  // no ad manager: height 0
    EXPECT_FLOAT_EQ(o->transform().anchorMax().y, 0.f);
    EXPECT_FLOAT_EQ(o->transform().anchorMax().x, 1.f);
    EXPECT_FLOAT_EQ(o->transform().offsetMax().y, 0.f);
}

TEST_F(ServiceAdLog, SafeAreaFitsThePanelAndFollowsChanges) {
    engine::Application::screen() = {1080, 2400, 400, {0, 96, 1080, 2184}, 60};
    auto* panel = engine::GameObject::Create("Panel");
    panel->transform().stretch();
    auto* fit = panel->AddComponent<SafeAreaResizer>();
    EXPECT_FLOAT_EQ(panel->transform().anchorMin().y, 96.f / 2400.f);
    // 96 + 2184 = 2280 is the upper edge of the safe area, taken as a share of the 2400 screen
    // height.
    EXPECT_FLOAT_EQ(panel->transform().anchorMax().y, 2280.f / 2400.f);
    engine::Application::screen().safeArea = {40, 0, 1000, 2400};
    engine.Tick(0.016f);
    EXPECT_FLOAT_EQ(panel->transform().anchorMin().x, 40.f / 1080.f);
    EXPECT_EQ(fit->LastSafeArea.w, 1000.f);

    auto* bare = engine::GameObject::Create("NoRect");
    // This object had no stretch() call and so has no rect to fit: the component logs one error
    // and destroys the whole object, not just itself.
    bare->AddComponent<SafeAreaResizer>();
    EXPECT_TRUE(bare->destroyed());
    EXPECT_EQ(countLogs("SafeAreaResizer on \"NoRect\"", engine::LogLevel::Error), 1);
}

TEST_F(ServiceAdLog, SpinnerTurnsAtItsRate) {
    auto* o = engine::GameObject::Create("Spinner");
    o->AddComponent<AlwaysRotate>();
    for (int i = 0; i < 10; ++i) engine.Tick(0.1f);
    // Ten ticks of 0.1 s make one second, so the rate is 50 degrees per second. The tolerance
    // covers float steps adding up.
    EXPECT_NEAR(o->transform().localRotationZ(), 50.f, 0.01f);
}
