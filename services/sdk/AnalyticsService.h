#pragma once
// Stand-in for the analytics service: a dependency check that answers on a worker thread, and
// event logging that accepts calls from any thread. Events are written to a local JSON-lines file:
//   {"t": "<UTC time>", "event": "<name>", "params": {"<name>": "<value>", ...}}
// with the parameters in the order they were given.
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sdk {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* Name(DependencyStatus status);

class AnalyticsService {
public:
    using Parameter = std::pair<std::string, std::string>;

    // Starts the check; `done` runs on the returned worker thread, which the caller joins.
    static std::thread CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});

    static void SetLogFile(std::filesystem::path file);
    static std::filesystem::path LogFile();

    // What the next dependency checks answer (Available by default).
    static void SetDependencyStatusForTests(DependencyStatus status);
};

}  // namespace sdk
