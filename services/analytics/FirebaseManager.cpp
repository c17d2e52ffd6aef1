#include "services/analytics/FirebaseManager.h"

#include "engine/core/Log.h"
#include "services/sdk/AnalyticsService.h"
#include "services/sdk/JsonLinesLog.h"

namespace {
constexpr const char* kEventLogName = "analytics_events.jsonl";
constexpr std::size_t kMaxParameters = 5;
}  // namespace

FirebaseManager::FirebaseManager() : shared_(std::make_shared<Shared>()) {}

FirebaseManager::FirebaseManager(const FirebaseManager& other)
    : Behaviour(other), USE_SELECT_CONTENT_EVENTS(other.USE_SELECT_CONTENT_EVENTS), shared_(std::make_shared<Shared>()) {}

FirebaseManager::~FirebaseManager() { joinWorker(); }

void FirebaseManager::joinWorker() {
    if (startWorker_.joinable()) startWorker_.join();
}

void FirebaseManager::Awake() { s_instance = this; }

void FirebaseManager::Start() {
    shared_->useSelectContent = USE_SELECT_CONTENT_EVENTS;
    startWorker_ = sdk::AnalyticsService::CheckAndFixDependenciesAsync(
        [shared = shared_](sdk::DependencyStatus status) { onDependencies(*shared, status); });
}

void FirebaseManager::OnDestroy() {
    joinWorker();
    if (s_instance == this) s_instance = nullptr;
}

// Runs on the start worker.
void FirebaseManager::onDependencies(Shared& shared, sdk::DependencyStatus status) {
    if (status != sdk::DependencyStatus::Available) {
        engine::Log::error(std::string("Analytics not started: its dependencies are not all resolved (") +
                           sdk::Name(status) + "). Analytics stays off for this run and queued events are kept");
        return;
    }
    std::lock_guard lock(shared.queueMutex);
    for (const auto& e : shared.eventList) send(e, shared.useSelectContent);
    shared.eventList.clear();
    // Published after the replay, so nothing sent directly can overtake a queued event.
    shared.ready.store(true, std::memory_order_release);
}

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
    if (!isFirebaseReady() || parameters.empty() || parameters.size() > kMaxParameters) return;
    sdk::AnalyticsService::LogEvent(eventName, parameters);
}

void FirebaseManager::FirebaseButtonTapEvent(const std::string& buttonInfo) {
    if (!isFirebaseReady()) return;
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
    sdk::AnalyticsService::SetLogFile(dataDir.empty() ? std::filesystem::path() : dataDir / kEventLogName);
}

std::filesystem::path FirebaseManager::EventLogFile() { return sdk::AnalyticsService::LogFile(); }

std::vector<nlohmann::ordered_json> FirebaseManager::ReadEventLog() {
    return sdk::JsonLinesLog::Read(EventLogFile());
}
