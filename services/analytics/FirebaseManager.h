#pragma once
// The app's analytics. The service starts on another thread; until it is ready the event-only and
// select-content forms are queued and replayed once it is, the other forms are dropped.
//
// Threads: the start answer arrives on a worker thread, which starts the remote-configuration fetch,
// then replays the queue and publishes the ready flag, all under the queue lock that the queuing
// forms take too. Every queued event is therefore sent exactly once, in order, before any event sent
// after readiness. The replay sends straight to the service and never re-enters the queuing forms,
// so the lock is never taken twice. The fetch ends on a worker of its own, which activates the
// values and publishes the remote-ready flag.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

#include "services/sdk/RemoteConfigService.h"

namespace sdk {
enum class DependencyStatus;
}

// An event kept until analytics is ready.
class FirebaseEvent {
public:
    FirebaseEvent(bool isSelectContent, std::string string1, std::string string2)
        : isSelectContent_(isSelectContent), str1_(std::move(string1)), str2_(std::move(string2)) {}
    bool isSelectContent() const { return isSelectContent_; }
    const std::string& GetStr1() const { return str1_; }
    const std::string& GetStr2() const { return str2_; }

private:
    bool isSelectContent_;
    std::string str1_;  // event name
    std::string str2_;  // event value; empty for an event without parameters
};

class FirebaseManager : public engine::Behaviour<FirebaseManager> {
public:
    using Parameter = std::pair<std::string, std::string>;

    FirebaseManager();
    // A copy starts unready with an empty queue of its own.
    FirebaseManager(const FirebaseManager& other);
    ~FirebaseManager() override;

    // The last one created; cleared when it goes.
    static FirebaseManager* Instance() { return s_instance; }

    // True once analytics has started; safe to read from any thread.
    bool isFirebaseReady() const { return shared_->ready.load(std::memory_order_acquire); }
    bool IsFireBaseReady() const { return isFirebaseReady(); }
    // True once the remote values were fetched and activated in this run; safe from any thread.
    bool isRemoteReady() const { return shared_->remoteReady.load(std::memory_order_acquire); }

    // Names of the remote keys of the cross-promotion values (their defaults read "DEFAULT").
    struct CrossPromoData {
        std::string m_link;
        std::string m_image;
    };
    CrossPromoData m_crossPromo_Android{"cross_promo_link_android", "cross_promo_img"};
    CrossPromoData m_crossPromo_iOS{"cross_promo_link_ios", "cross_promo_img"};

    // The remote value of `key` as text: the fetched one once active, else its default, else empty.
    static std::string RemoteValue(const std::string& key);

    // Shape of the two-text form: a "select_content" event, or one event named name_value.
    // Queued events take the value it had at Start.
    bool USE_SELECT_CONTENT_EVENTS = true;

    // Event without parameters; queued before readiness.
    void FirebaseEvent(const std::string& eventName);
    // Content selection; queued before readiness.
    void FirebaseEvent(const std::string& eventName, const std::string& eventValue);
    // Event `s1` with one parameter; dropped before readiness.
    void FirebaseEvent(const std::string& s1, const std::string& eventName, const std::string& eventValue);
    // One to five parameters, in order; dropped before readiness, and with none or more than five.
    void FirebaseEventMultiParam(const std::string& eventName, const std::vector<Parameter>& parameters);
    // "button/screen" as "button_tap" with "button_name" and "screen_name"; dropped before readiness.
    void FirebaseButtonTapEvent(const std::string& buttonInfo);
    // Straight to the service: no readiness test, no queue.
    void LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters = {});

    // Where the event log is written: "analytics_events.jsonl" in the app's data folder.
    static void SetDataDir(const std::filesystem::path& dataDir);
    static std::filesystem::path EventLogFile();
    static std::vector<nlohmann::ordered_json> ReadEventLog();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Shared with the start worker, so a late answer never touches a freed component.
    struct Shared {
        std::mutex queueMutex;
        std::vector<::FirebaseEvent> eventList;
        std::atomic<bool> ready{false};
        std::atomic<bool> remoteReady{false};
        bool useSelectContent = true;
        std::vector<std::string> remoteDefaultKeys;
        // Read from the settings on the main thread, before the workers start.
        sdk::RemoteSource remoteSource;
        // Started by the start worker; joined after it.
        std::thread fetchWorker;
        std::shared_ptr<std::atomic<bool>> cancelFetch = std::make_shared<std::atomic<bool>>(false);
    };
    static void send(const ::FirebaseEvent& event, bool useSelectContent);
    static void onDependencies(const std::shared_ptr<Shared>& shared, sdk::DependencyStatus status);
    // Defaults of the cross-promotion keys, then one fetch that ends in FetchComplete.
    static void IniciarRemoteConfig(const std::shared_ptr<Shared>& shared);
    static void FetchComplete(Shared& shared);
    // Sends now when ready, else queues for the replay.
    void sendNowOrQueue(::FirebaseEvent event);
    void joinWorker();

    static inline FirebaseManager* s_instance = nullptr;
    std::shared_ptr<Shared> shared_;
    std::thread startWorker_;
};
