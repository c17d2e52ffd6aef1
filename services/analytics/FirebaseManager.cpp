/*
 * Sends analytics events and loads remote values without holding up the main thread. Start
 * launches a worker that checks the dependencies, begins the remote fetch, replays the queued
 * events and then raises the ready flag. The sending methods test that flag to send, queue or
 * drop, except LogEvent, which goes straight through. Everything the workers touch sits in a
 * shared block, and teardown joins both threads before it is released.
 */
#include "services/analytics/FirebaseManager.h"

#include "engine/core/Log.h"
#include "services/sdk/AnalyticsService.h"
#include "services/sdk/JsonLinesLog.h"
#include "services/sdk/RemoteConfigService.h"

namespace {
constexpr const char* kEventLogName = "analytics_events.jsonl";
// Inclusive: five parameters are sent, six are dropped.
constexpr std::size_t kMaxParameters = 5;
}  // namespace

FirebaseManager::FirebaseManager() : shared_(std::make_shared<Shared>()) {}

// Members are listed by hand because the thread and the mutex cannot be copied; a new public
// setting must be added here or copies lose it.
FirebaseManager::FirebaseManager(const FirebaseManager& other)
    : Behaviour(other),
      m_crossPromo_Android(other.m_crossPromo_Android),
      m_crossPromo_iOS(other.m_crossPromo_iOS),
      USE_SELECT_CONTENT_EVENTS(other.USE_SELECT_CONTENT_EVENTS),
      shared_(std::make_shared<Shared>()) {}

FirebaseManager::~FirebaseManager() { joinWorker(); }

// The order matters: the start worker assigns fetchWorker, so that handle may be read only after
// the start worker has ended. Cancelling first lets a running fetch stop early. OnDestroy and the
// destructor both come here; the second call finds nothing joinable.
void FirebaseManager::joinWorker() {
    shared_->cancelFetch->store(true);
    if (startWorker_.joinable()) startWorker_.join();
    if (shared_->fetchWorker.joinable()) shared_->fetchWorker.join();
}

void FirebaseManager::Awake() { s_instance = this; }

void FirebaseManager::Start() {
    // These fields are filled before the worker is launched, so it can read them without a lock.
    shared_->useSelectContent = USE_SELECT_CONTENT_EVENTS;
    shared_->remoteDefaultKeys = {m_crossPromo_Android.m_image, m_crossPromo_Android.m_link, m_crossPromo_iOS.m_image,
                                  m_crossPromo_iOS.m_link};
    shared_->remoteSource = sdk::RemoteSource::FromSettings();
    startWorker_ = sdk::AnalyticsService::CheckAndFixDependenciesAsync(
        [shared = shared_](sdk::DependencyStatus status) { onDependencies(shared, status); });
}

void FirebaseManager::OnDestroy() {
    joinWorker();
    if (s_instance == this) s_instance = nullptr;
}

// Runs on the start worker.
void FirebaseManager::onDependencies(const std::shared_ptr<Shared>& sharedPtr, sdk::DependencyStatus status) {
    // On this path the ready flag stays false, so later one- and two-text events keep joining the
    // queue and the other guarded forms keep being dropped.
    if (status != sdk::DependencyStatus::Available) {
        engine::Log::error(std::string("Analytics not started: its dependencies are not all resolved (") +
                           sdk::Name(status) + "). Analytics stays off for this run and queued events are kept");
        return;
    }
    IniciarRemoteConfig(sharedPtr);
    Shared& shared = *sharedPtr;
    // Held through the replay and the flag change. A caller that saw "not ready" waits here, then
    // tests the flag again.
    std::lock_guard lock(shared.queueMutex);
    for (const auto& e : shared.eventList) send(e, shared.useSelectContent);
    shared.eventList.clear();
    // Published after the replay, so nothing sent directly can overtake a queued event.
    shared.ready.store(true, std::memory_order_release);
}

// Runs on the start worker. The fetch callback holds a plain pointer, so the fetch worker does not
// own the block that contains its own thread handle.
void FirebaseManager::IniciarRemoteConfig(const std::shared_ptr<Shared>& shared) {
    std::map<std::string, std::string> defaults;
    // Empty names are skipped and repeats collapse: with the initial key names, both platforms
    // share "cross_promo_img", so four names give three defaults.
    for (const auto& key : shared->remoteDefaultKeys)
        if (!key.empty()) defaults.emplace(key, "DEFAULT");
    sdk::RemoteConfigService::SetDefaults(std::move(defaults));
    // The source is fetched afresh on every run; nothing cached stands in for it.
    shared->fetchWorker = sdk::RemoteConfigService::FetchAsync(shared->remoteSource, shared->cancelFetch,
                                                               [raw = shared.get()] { FetchComplete(*raw); });
}

// Runs on the fetch worker, which the component joins before its shared state can go.
void FirebaseManager::FetchComplete(Shared& shared) {
    sdk::FetchInfo info = sdk::RemoteConfigService::LastFetch();
    switch (info.status) {
        case sdk::LastFetchStatus::Success:
            // Activated before the flag is raised, so a reader that sees isRemoteReady true also
            // finds the fetched values in force.
            sdk::RemoteConfigService::Activate();
            engine::Log::info("Fetch Successful");
            shared.remoteReady.store(true, std::memory_order_release);
            break;
        case sdk::LastFetchStatus::Failure:
            engine::Log::error("Fetch failed for unknown reason: " + info.failure +
                               ". Remote values keep their defaults for this run");
            break;
        case sdk::LastFetchStatus::Pending: break;
    }
}

std::string FirebaseManager::RemoteValue(const std::string& key) { return sdk::RemoteConfigService::GetValue(key); }

// With name "level" and value "3", the result is "select_content" with parameter level=3, or a
// plain event "level_3" when the flag is off. An event that is not a content selection sends its
// name alone.
void FirebaseManager::send(const ::FirebaseEvent& event, bool useSelectContent) {
    if (!event.isSelectContent()) {
        sdk::AnalyticsService::LogEvent(event.GetStr1());
    } else if (useSelectContent) {
        sdk::AnalyticsService::LogEvent("select_content", {{event.GetStr1(), event.GetStr2()}});
    } else {
        sdk::AnalyticsService::LogEvent(event.GetStr1() + "_" + event.GetStr2());
    }
}

void FirebaseManager::sendNowOrQueue(::FirebaseEvent event) {
    // The common case after startup takes no lock. The flag never goes back to false, so a true
    // answer can be trusted.
    if (!isFirebaseReady()) {
        std::lock_guard lock(shared_->queueMutex);
        // The worker may have finished the replay while we waited for the lock.
        if (!shared_->ready.load(std::memory_order_acquire)) {
            shared_->eventList.push_back(std::move(event));
            return;
        }
    }
    send(event, USE_SELECT_CONTENT_EVENTS);
}

void FirebaseManager::FirebaseEvent(const std::string& eventName) { sendNowOrQueue({false, eventName, ""}); }

void FirebaseManager::FirebaseEvent(const std::string& eventName, const std::string& eventValue) {
    sendNowOrQueue({true, eventName, eventValue});
}

void FirebaseManager::FirebaseEvent(const std::string& s1, const std::string& eventName,
                                    const std::string& eventValue) {
    if (!isFirebaseReady()) return;
    sdk::AnalyticsService::LogEvent(s1, {{eventName, eventValue}});
}

void FirebaseManager::FirebaseEventMultiParam(const std::string& eventName, const std::vector<Parameter>& parameters) {
    // Calls outside the range are dropped silently, as are those before readiness.
    if (!isFirebaseReady() || parameters.empty() || parameters.size() > kMaxParameters) return;
    sdk::AnalyticsService::LogEvent(eventName, parameters);
}

void FirebaseManager::FirebaseButtonTapEvent(const std::string& buttonInfo) {
    if (!isFirebaseReady()) return;
    // Splits at the first slash: "play/main/top" gives button "play" and screen "main/top". Text
    // on either side may be empty; only a missing slash stops the event.
    auto slash = buttonInfo.find('/');
    if (slash == std::string::npos) {
        engine::Log::warning("Analytics: button tap \"" + buttonInfo +
                             "\" names no screen (expected \"button/screen\"); the event is not sent");
        return;
    }
    sdk::AnalyticsService::LogEvent("button_tap",
                                    {{"button_name", buttonInfo.substr(0, slash)}, {"screen_name", buttonInfo.substr(slash + 1)}});
}

void FirebaseManager::LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
    sdk::AnalyticsService::LogEvent(eventName, parameters);
}

void FirebaseManager::SetDataDir(const std::filesystem::path& dataDir) {
    // An empty folder gives an empty path, not a bare file name in the working directory.
    sdk::AnalyticsService::SetLogFile(dataDir.empty() ? std::filesystem::path() : dataDir / kEventLogName);
}

std::filesystem::path FirebaseManager::EventLogFile() { return sdk::AnalyticsService::LogFile(); }

std::vector<nlohmann::ordered_json> FirebaseManager::ReadEventLog() {
    // Reads from the log path in force now, so events written under an earlier folder are not
    // included.
    return sdk::JsonLinesLog::Read(EventLogFile());
}
