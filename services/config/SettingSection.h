#pragma once
// Typed reads from one section of the app settings. A missing key keeps the caller's default
// quietly; a value of the wrong kind is reported with its section and key and keeps the default.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mentis {

class SettingSection {
public:
    // The section of the settings in force (AppSettings::Get()).
    explicit SettingSection(std::string name);
    SettingSection(std::string name, const nlohmann::json& section);

    void read(const char* key, bool& out) const;
    void read(const char* key, int& out) const;
    void read(const char* key, float& out) const;
    void read(const char* key, std::string& out) const;
    void read(const char* key, std::vector<std::string>& out) const;
    // A nested object, as a section of its own ("ads.admobIds").
    SettingSection child(const char* key) const;

private:
    const nlohmann::json* value(const char* key) const;
    void complain(const char* key, const char* expected) const;

    std::string name_;
    nlohmann::json section_;
};

}  // namespace mentis
