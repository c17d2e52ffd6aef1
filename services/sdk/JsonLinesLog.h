#pragma once
// Append-only file of JSON objects, one per line: what the service stand-ins "send" lands here,
// readable by a person and by tests. Safe to call from any thread.
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

class JsonLinesLog {
public:
    explicit JsonLinesLog(std::string what) : what_(std::move(what)) {}

    void setFile(std::filesystem::path file);
    std::filesystem::path file() const;
    // Writes one line. False when no file is set or it cannot be written (reported once per file).
    bool append(const nlohmann::ordered_json& line);

    // Every line of `file` that reads as a JSON object, in file order; empty when there is no file.
    static std::vector<nlohmann::ordered_json> Read(const std::filesystem::path& file);
    // UTC time now as "2024-05-01T12:30:05.123Z".
    static std::string IsoTimeNow();

private:
    std::string what_;
    mutable std::mutex mutex_;
    std::filesystem::path file_;
    bool reported_ = false;
};

}  // namespace sdk
