// Remote configuration: the shipped source, an https source that answers well, badly, too much or
// not at all, refused plain http, and defaults that hold until a fetch succeeds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "services/analytics/FirebaseManager.h"
#include "services/sdk/HttpsFetch.h"
#include "services/sdk/RemoteConfigService.h"

using servicetest::ServiceFixture;

namespace {

// Drives FirebaseManager's remote fetch against a scripted https transport, and calls HttpsGet
// directly with a silent loopback socket and with addresses it must refuse. A test that needs its
// own source sets the transport and the settings first and then calls runFetch, which creates the
// manager and waits for the outcome. Transport, settings and fetched values are static state
// shared by the tests, so they are reset around each one.
class ServiceRemoteConfig : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        sdk::RemoteConfigService::ResetForTests();
    }
    void TearDown() override {
        // A test's transport captures that test's locals by reference, and they are gone by now,
        // so it is dropped first.
        sdk::SetHttpsTransportForTests(nullptr);
        sdk::RemoteConfigService::ResetForTests();
        ServiceFixture::TearDown();
    }
    // Replaces the whole settings object, so only the remoteConfig section is filled in. It has to
    // run before runFetch creates the manager.
    void useSource(const std::string& url, double timeout = 5, int maxKb = 256) {
        mentis::AppSettings s;
        s.setSection("remoteConfig", {{"source", url}, {"timeoutSeconds", timeout}, {"maxKilobytes", maxKb}});
        mentis::AppSettings::Set(s);
    }
    // Creates the manager and waits until its fetch has ended (the component joins its workers).
    FirebaseManager* runFetch() {
        auto* go = engine::GameObject::Create("Firebase");
        auto* fm = go->AddComponent<FirebaseManager>();
        // EXPECT, because a fatal ASSERT can only be used in a function that returns void; the
        // manager is returned even when it never got ready.
        EXPECT_TRUE(tickUntil([fm] { return fm->isFirebaseReady(); }));
        // The worker settles the fetch status before it activates the values or logs the failure:
        // wait for the outcome itself.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Either outcome ends the wait: active values or the logged failure. The loop only sleeps
        // and does not tick, since the worker gets there on its own thread. After five seconds it
        // gives up silently and the caller's checks report what is missing.
        while (!fm->isRemoteReady() && countLogs("Fetch failed for unknown reason: ", engine::LogLevel::Error) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return fm;
    }
};

}  // namespace

TEST_F(ServiceRemoteConfig, ShippedSourceMakesTheValuesActiveAndTheFlagTrue) {
    auto* fm = runFetch();
    ASSERT_TRUE(tickUntil([fm] { return fm->isRemoteReady(); }));
    EXPECT_EQ(countLogs("Fetch Successful"), 1);
    // With exceptions off, a parse error gives a discarded value, which fails the is_object check
    // instead of throwing.
    auto ad = nlohmann::json::parse(FirebaseManager::RemoteValue("AdSettings"), nullptr, false);
    ASSERT_TRUE(ad.is_object());
    EXPECT_EQ(ad["TimeNoAds"], 100);
    EXPECT_NE(FirebaseManager::RemoteValue("cross_promo_link_android").find("https://"), std::string::npos);
    EXPECT_EQ(FirebaseManager::RemoteValue("no_such_key"), "");
}

TEST_F(ServiceRemoteConfig, HttpsSourceOutcomes) {
    struct Case {
        const char* what;
        std::string url;
        sdk::FetchResult answer;
        bool ready;
        const char* why;  // in the failure line
    };
    // 300 * 1024 is 307200 characters, above the 256 kilobytes useSource allows by default. The
    // body built from it is valid JSON, so only its size can get it refused.
    const std::string big(300 * 1024, ' ');
    const Case cases[] = {
        {"good answer", "https://config.example.test/app.json", {sdk::FetchError::None, R"({"AdSettings":{"TimeNoAds":7}})", ""},
         true, ""},
        {"garbage", "https://config.example.test/app.json", {sdk::FetchError::None, "<html>busy</html>", ""}, false,
         "not a JSON object"},
        {"a JSON list", "https://config.example.test/app.json", {sdk::FetchError::None, "[1,2]", ""}, false,
         "not a JSON object"},
        {"oversized body", "https://config.example.test/app.json", {sdk::FetchError::None, "{\"a\":\"" + big + "\"}", ""},
         false, "too large"},
        {"server error", "https://config.example.test/app.json", {sdk::FetchError::HttpStatus, "", "status 503"}, false,
         "status 503"},
        {"plain http is never asked", "http://config.example.test/app.json", {sdk::FetchError::None, "{}", ""}, false,
         "only https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the AdSettings value of the good first case would still be there when the
        // failing cases expect an empty one.
        sdk::RemoteConfigService::ResetForTests();
        // A failure line left by the previous case would end runFetch's wait at once and spoil the
        // counts of exactly one.
        clearLogs();
        int asked = 0;
        // The fake ignores the limits and hands back even the oversized body as a success, so the
        // size check being tested lies behind the transport.
        sdk::SetHttpsTransportForTests([&](const std::string&, const sdk::FetchLimits&, const std::atomic<bool>*) {
            ++asked;
            return c.answer;
        });
        useSource(c.url);
        auto* fm = runFetch();
        engine.Tick(0.016f);
        EXPECT_EQ(fm->isRemoteReady(), c.ready);
        if (c.ready) {
            EXPECT_EQ(FirebaseManager::RemoteValue("AdSettings"), R"({"TimeNoAds":7})");
        } else {
            EXPECT_EQ(countLogs(std::string("Fetch failed for unknown reason: "), engine::LogLevel::Error), 1);
            EXPECT_EQ(countLogs(c.why, engine::LogLevel::Error), 1);
            // The defaults of the promotion keys stay in force.
            EXPECT_EQ(FirebaseManager::RemoteValue("cross_promo_img"), "DEFAULT");
            // This key has no default to fall back on, so it reads as empty.
            EXPECT_EQ(FirebaseManager::RemoteValue("AdSettings"), "");
        }
        if (c.url.rfind("http://", 0) == 0) {
            EXPECT_EQ(asked, 0);
        }
        engine::GameObject::Destroy(fm->gameObject());
    }
}

// A server that takes the connection and never answers: the real transfer gives up at its time-out.
TEST_F(ServiceRemoteConfig, SilentServerTimesOut) {
    int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    // The port stays zero, so the system picks a free one; getsockname reads it back for the
    // address below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing ever calls accept: the system completes the TCP connection from the backlog, and the
    // client then waits for a TLS answer that does not come.
    ASSERT_EQ(::listen(server, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config.json";

    auto t0 = std::chrono::steady_clock::now();
    sdk::FetchResult r = sdk::HttpsGet(url, {0.3, 1024});
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ::close(server);
    EXPECT_EQ(r.error, sdk::FetchError::TimedOut) << r.detail;
    // Ten times the 0.3 second limit, which leaves room for a slow machine but still catches a
    // transfer that ignores its time-out.
    EXPECT_LT(took, 3.0);
}

// Besides other schemes, the list holds https addresses with no host, one with a space, and one
// that merely begins like the scheme. They all give the same error.
TEST_F(ServiceRemoteConfig, OnlyHttpsAddressesAreFetched) {
    for (const char* url : {"http://a.test/x", "ftp://a.test/x", "file:///etc/passwd", "https://", "https:///x",
                            "https://a.test/x y", "HTTPS-ish://a.test"})
        EXPECT_EQ(sdk::HttpsGet(url, {}).error, sdk::FetchError::NotHttps) << url;
}

TEST_F(ServiceRemoteConfig, UnavailableAnalyticsNeverFetches) {
    // Set before the manager exists, so that its start already sees the status.
    sdk::AnalyticsService::SetDependencyStatusForTests(sdk::DependencyStatus::UnavailableOther);
    auto* go = engine::GameObject::Create("Firebase");
    auto* fm = go->AddComponent<FirebaseManager>();
    engine.Tick(0.016f);
    engine::GameObject::Destroy(go);
    EXPECT_FALSE(fm->isRemoteReady());
    EXPECT_EQ(sdk::RemoteConfigService::LastFetch().status, sdk::LastFetchStatus::Pending);
    // The status is static, so the test puts it back itself. Only non-fatal checks come before
    // this line, so a failed one cannot skip it.
    sdk::AnalyticsService::SetDependencyStatusForTests(sdk::DependencyStatus::Available);
}
