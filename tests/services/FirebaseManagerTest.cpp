// Analytics: queue and drop rules before readiness, event forms after it, the replay under
// concurrent sends, and the readable event log.
#include <fstream>
#include <regex>

#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "services/analytics/FirebaseManager.h"
#include "services/sdk/AnalyticsService.h"

using nlohmann::ordered_json;
using servicetest::ServiceFixture;
using Params = std::vector<FirebaseManager::Parameter>;

namespace {

// Points the event log at the test's own data directory and makes the analytics dependency
// available. Tests observe the manager through the lines it writes to that log, read back by
// events().
class ServiceAnalytics : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        sdk::AnalyticsService::SetDependencyStatusForTests(sdk::DependencyStatus::Available);
        FirebaseManager::SetDataDir(dataDir);
    }
    void TearDown() override {
        // The status is static and outlives a test, so one that made the service unavailable must
        // not leave it that way for the next.
        sdk::AnalyticsService::SetDependencyStatusForTests(sdk::DependencyStatus::Available);
        ServiceFixture::TearDown();
    }
    FirebaseManager* create() { return engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>(); }
    // Ticks until the manager reports ready. The check is an EXPECT because a fatal ASSERT cannot
    // be used in a function that returns a value; a failed start is recorded and the test goes on
    // with a manager that is not ready.
    FirebaseManager* createReady() {
        auto* fm = create();
        EXPECT_TRUE(tickUntil([fm] { return fm->isFirebaseReady(); }));
        return fm;
    }
    // (event, params) of every logged line.
    static std::vector<std::pair<std::string, ordered_json>> events() {
        std::vector<std::pair<std::string, ordered_json>> out;
        for (auto& line : FirebaseManager::ReadEventLog()) out.emplace_back(line["event"], line["params"]);
        return out;
    }
};

// Starts from an explicit empty object, so params({}) equals a logged {} and not null.
// ordered_json keeps insertion order and compares it too, which lets the expectations check the
// order of parameters.
ordered_json params(std::initializer_list<std::pair<const char*, const char*>> kv) {
    ordered_json j = ordered_json::object();
    for (auto& [k, v] : kv) j[k] = v;
    return j;
}

}  // namespace

TEST_F(ServiceAnalytics, BeforeReadinessQueuesOnlyTheQueuingFormsAndReplaysThemInOrder) {
    auto* fm = create();
    EXPECT_EQ(FirebaseManager::Instance(), fm);
    EXPECT_FALSE(fm->isFirebaseReady());  // the start waits for the first frame
    fm->FirebaseEvent("initial_test_started");
    fm->FirebaseEvent("daily_start", "daily_started", "sessions");                 // dropped
    fm->FirebaseEvent("menu", "settings");                                         // queued
    fm->FirebaseEventMultiParam("daily_procces", {{"area_completed", "memory"}});  // dropped
    fm->FirebaseButtonTapEvent("sound_on/settings_screen");                        // dropped
    fm->FirebaseEvent("second_queued");
    // Neither the queued nor the dropped calls may have written anything yet.
    EXPECT_TRUE(events().empty());

    ASSERT_TRUE(tickUntil([fm] { return fm->isFirebaseReady(); }));
    fm->FirebaseEvent("after_ready");
    auto got = events();
    // Three queued events plus the one sent after readiness; the three dropped forms must not
    // reappear in the replay. Fatal, because the lines below index into the result.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], std::make_pair(std::string("initial_test_started"), params({})));
    // The two-text form was queued under its final shape: the event is select_content, with the
    // first text as key and the second as value.
    EXPECT_EQ(got[1], std::make_pair(std::string("select_content"), params({{"menu", "settings"}})));
    EXPECT_EQ(got[2].first, "second_queued");
    EXPECT_EQ(got[3].first, "after_ready");
}

// Each row makes one call on a shared, ready manager and lists the exact log lines it must leave.
// An empty list means that the call is refused and writes nothing.
TEST_F(ServiceAnalytics, FormsAfterReadiness) {
    struct Case {
        const char* what;
        std::function<void(FirebaseManager&)> call;
        std::vector<std::pair<std::string, ordered_json>> expected;
    };
    const std::vector<Case> cases = {
        {"three texts", [](FirebaseManager& f) { f.FirebaseEvent("daily_completed", "time", "312.5"); },
         {{"daily_completed", params({{"time", "312.5"}})}}},
        {"two texts, select content", [](FirebaseManager& f) { f.FirebaseEvent("menu", "settings"); },
         {{"select_content", params({{"menu", "settings"}})}}},
        {"two texts, joined name",
         [](FirebaseManager& f) {
             // Switched back within the same row, since later rows use the same manager.
             f.USE_SELECT_CONTENT_EVENTS = false;
             f.FirebaseEvent("menu", "settings");
             f.USE_SELECT_CONTENT_EVENTS = true;
         },
         {{"menu_settings", params({})}}},
        {"multi, none", [](FirebaseManager& f) { f.FirebaseEventMultiParam("e", {}); }, {}},
        {"multi, one", [](FirebaseManager& f) { f.FirebaseEventMultiParam("e", {{"k", "v"}}); },
         {{"e", params({{"k", "v"}})}}},
        {"multi, five in given order",
         [](FirebaseManager& f) {
             // Five is the largest count that the table expects to be logged. The keys are
             // deliberately not alphabetical: a log that sorted them would give a, b, m, y, z and
             // fail.
             f.FirebaseEventMultiParam("select_game", {{"z", "1"}, {"b", "2"}, {"y", "3"}, {"a", "4"}, {"m", "5"}});
         },
         {{"select_game", params({{"z", "1"}, {"b", "2"}, {"y", "3"}, {"a", "4"}, {"m", "5"}})}}},
        {"multi, six",
         [](FirebaseManager& f) {
             // One parameter too many drops the whole event; it is not cut down to the first five.
             f.FirebaseEventMultiParam("e", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}});
         },
         {}},
        {"button tap", [](FirebaseManager& f) { f.FirebaseButtonTapEvent("sound_on/settings_screen"); },
         {{"button_tap", params({{"button_name", "sound_on"}, {"screen_name", "settings_screen"}})}}},
        {"button tap, screen keeps later slashes", [](FirebaseManager& f) { f.FirebaseButtonTapEvent("ok/daily/end"); },
         {{"button_tap", params({{"button_name", "ok"}, {"screen_name", "daily/end"}})}}},
        {"button tap without screen", [](FirebaseManager& f) { f.FirebaseButtonTapEvent("sound_on"); }, {}},
        {"direct log", [](FirebaseManager& f) { f.LogEvent("low_memory", {{"memory", "2"}, {"action", "none"}}); },
         {{"low_memory", params({{"memory", "2"}, {"action", "none"}})}}},
    };
    auto* fm = createReady();
    for (const Case& c : cases) {
        // Clears the lines of the previous row so that events() holds this row's output alone.
        // Removing a file that does not exist is not an error, which matters after rows that log
        // nothing.
        std::filesystem::remove(FirebaseManager::EventLogFile());
        c.call(*fm);
        EXPECT_EQ(events(), c.expected) << c.what;
    }
    // Of the three button taps only "sound_on" has no slash, so exactly one warning is due for the
    // whole table.
    EXPECT_EQ(countLogs("names no screen", engine::LogLevel::Warning), 1);
}

TEST_F(ServiceAnalytics, DirectLogGoesOutBeforeReadinessWithoutQueueing) {
    auto* fm = create();
    fm->LogEvent("ANR", {{"count", "1"}});
    ASSERT_EQ(events().size(), 1u);
    ASSERT_TRUE(tickUntil([fm] { return fm->isFirebaseReady(); }));
    // Still one line: LogEvent wrote at once and did not also leave a copy in the queue for the
    // replay.
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(ServiceAnalytics, EventLogIsOneReadableJsonObjectPerLine) {
    auto* fm = createReady();
    fm->FirebaseButtonTapEvent("sound_off/settings_screen");
    // Quote, backslash, newline and a non-ASCII letter each need correct handling in JSON. A raw
    // newline would split the record in two, and getline would then hand the parser half an
    // object.
    fm->FirebaseEvent("quote\"and\\slash", "k", "línea\nnueva");
    EXPECT_EQ(FirebaseManager::EventLogFile(), dataDir / "analytics_events.jsonl");
    std::ifstream in(FirebaseManager::EventLogFile());
    std::string text;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, text)) lines.push_back(nlohmann::json::parse(text));  // throws on a bad line
    ASSERT_EQ(lines.size(), 2u);
    // regex_match has to cover the whole string, so the time needs exactly three millisecond
    // digits and a closing Z.
    const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    for (auto& l : lines) {
        EXPECT_TRUE(std::regex_match(l["t"].get<std::string>(), iso)) << l.dump();
        EXPECT_TRUE(l["params"].is_object());
    }
    EXPECT_EQ(lines[1]["event"], "quote\"and\\slash");
    EXPECT_EQ(lines[1]["params"]["k"], "línea\nnueva");
}

// Events sent from the main thread while the start worker replays the queue: each goes out once,
// and every queued one before any sent later.
TEST_F(ServiceAnalytics, ReplayRacingNewEventsLosesAndDuplicatesNothing) {
    auto* fm = create();
    const int queued = 300;
    for (int i = 0; i < queued; ++i) fm->FirebaseEvent("q" + std::to_string(i));
    engine.Tick(0.016f);  // starts the worker
    int sent = 0;
    // Bounds the loop in case readiness never comes; the check after it then fails instead of the
    // test hanging. The loop does not tick, so the worker has to finish without further frames.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!fm->isFirebaseReady() && std::chrono::steady_clock::now() < deadline)
        fm->FirebaseEvent("d" + std::to_string(sent++));
    // Twenty more sends after the loop cover the path taken once the manager is ready, right
    // behind the replay.
    for (int i = 0; i < 20; ++i) fm->FirebaseEvent("d" + std::to_string(sent++));
    ASSERT_TRUE(fm->isFirebaseReady());

    auto got = events();
    // `sent` differs from run to run, so the total is computed. A lost event makes it too small
    // and a doubled one too large; the loops below then check the order, with d0 expected at index
    // 300.
    ASSERT_EQ(got.size(), static_cast<size_t>(queued + sent));
    for (int i = 0; i < queued; ++i) EXPECT_EQ(got[i].first, "q" + std::to_string(i));
    for (int i = 0; i < sent; ++i) EXPECT_EQ(got[queued + i].first, "d" + std::to_string(i));
}

TEST_F(ServiceAnalytics, UnavailableServiceStaysOffAndKeepsTheQueue) {
    // Has to precede the first tick, which starts the worker that checks the status.
    sdk::AnalyticsService::SetDependencyStatusForTests(sdk::DependencyStatus::UnavailableMissing);
    auto* go = engine::GameObject::Create("Firebase");
    auto* fm = go->AddComponent<FirebaseManager>();
    fm->FirebaseEvent("initial_test_started");
    engine.Tick(0.016f);
    engine::GameObject::Destroy(go);  // joins the start worker
    EXPECT_FALSE(fm->isFirebaseReady());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(countLogs("UnavailableMissing", engine::LogLevel::Error), 1);
    EXPECT_EQ(FirebaseManager::Instance(), nullptr);
}

TEST_F(ServiceAnalytics, LastCreatedInstanceWins) {
    auto* first = create();
    auto* second = create();
    EXPECT_EQ(FirebaseManager::Instance(), second);
    EXPECT_FALSE(first->destroyed());
    engine::GameObject::Destroy(second->gameObject());
    // The instance falls to null and does not go back to the first manager, although that one is
    // still alive.
    EXPECT_EQ(FirebaseManager::Instance(), nullptr);
}

// Four threads send while the start worker replays: per thread the order holds, nothing is lost or
// doubled, and every event queued before the start goes out first.
TEST_F(ServiceAnalytics, ReplayRacingSendsFromSeveralThreadsKeepsEachThreadsOrder) {
    auto* fm = create();
    const int queued = 200, threads = 4, perThread = 400;
    for (int i = 0; i < queued; ++i) fm->FirebaseEvent("q" + std::to_string(i));
    // Holds the senders back until all four exist, so that their sends overlap. The queue is
    // already filled by then, which is why the q events must come first.
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < perThread; ++i) fm->FirebaseEvent("t" + std::to_string(t) + "_" + std::to_string(i));
        });
    go = true;
    engine.Tick(0.016f);  // starts the worker while the senders run
    // The senders use locals of this test by reference, so they are joined before any fatal check
    // could leave the function.
    for (auto& s : senders) s.join();
    ASSERT_TRUE(tickUntil([fm] { return fm->isFirebaseReady(); }));

    auto got = events();
    ASSERT_EQ(got.size(), static_cast<size_t>(queued + threads * perThread));
    for (int i = 0; i < queued; ++i) EXPECT_EQ(got[i].first, "q" + std::to_string(i));
    // next[t] is the index expected from thread t. Threads may interleave freely: t0_0, t2_0, t0_1
    // passes, while t0_1 before t0_0 fails.
    std::vector<int> next(threads, 0);
    for (size_t i = queued; i < got.size(); ++i) {
        const std::string& name = got[i].first;
        ASSERT_EQ(name[0], 't') << name;
        // Reads a single digit, so the test works for at most ten threads.
        int t = name[1] - '0';
        EXPECT_EQ(name, "t" + std::to_string(t) + "_" + std::to_string(next[t])) << "out of order";
        ++next[t];
    }
    for (int t = 0; t < threads; ++t) EXPECT_EQ(next[t], perThread);
}
