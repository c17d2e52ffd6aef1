/*
 * Appends JSON objects to a file, one per line, and reads them back. One mutex guards the path,
 * the reported flag and the write itself, so lines from several threads do not mix within one log
 * object.
 */
#include "services/sdk/JsonLinesLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/core/Log.h"

namespace sdk {

void JsonLinesLog::setFile(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    // Lets a problem with the new file be logged again; until the next setFile, append reports
    // only its first failure.
    reported_ = false;
}

std::filesystem::path JsonLinesLog::file() const {
    std::lock_guard lock(mutex_);
    return file_;
}

bool JsonLinesLog::append(const nlohmann::ordered_json& line) {
    std::lock_guard lock(mutex_);
    if (file_.empty()) {
        if (!reported_) engine::Log::warning(what_ + ": no log file is set; events are not recorded");
        reported_ = true;
        return false;
    }
    std::error_code ec;
    // The error code is not checked: if the folder is missing, opening the file fails and is
    // handled below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // Invalid UTF-8 in a name or value is replaced rather than failing the whole line.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Pushes buffered data out now, so a failed write shows in the stream state tested next.
    out.flush();
    if (!out) {
        if (!reported_) engine::Log::error(what_ + ": cannot write to " + file_.string() + "; events are not recorded");
        reported_ = true;
        return false;
    }
    return true;
}

std::vector<nlohmann::ordered_json> JsonLinesLog::Read(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        auto j = nlohmann::ordered_json::parse(text, nullptr, false);
        // Broken lines and values that are not objects are skipped; a file that cannot be opened
        // gives an empty result.
        if (!j.is_discarded() && j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

std::string JsonLinesLog::IsoTimeNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    // The part below one second: 1700000000123 ms since the epoch leaves 123, written as ".123Z"
    // after the seconds.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
    return buf;
}

}  // namespace sdk
