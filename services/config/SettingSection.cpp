/*
 * Looks up keys in one JSON object and copies a value into the caller's variable only when its
 * type fits. The reads go through value(): an absent key leaves the variable alone silently, while
 * a value of another kind goes to complain(), which logs it, and the variable again keeps what it
 * held. Callers therefore set their defaults first and read afterwards.
 */
#include "services/config/SettingSection.h"

#include "engine/core/Log.h"
#include "services/config/AppSettings.h"

namespace mentis {

// Relies on name_ being declared before section_, so it is already filled when the lookup uses it.
// The section is copied: a later Set or Reload does not reach this object.
SettingSection::SettingSection(std::string name) : name_(std::move(name)), section_(AppSettings::Get().section(name_)) {}

SettingSection::SettingSection(std::string name, const nlohmann::json& section)
    : name_(std::move(name)), section_(section.is_object() ? section : nlohmann::json::object()) {}

// The pointer leads into section_ and is good only while this object lives.
const nlohmann::json* SettingSection::value(const char* key) const {
    auto it = section_.find(key);
    return it == section_.end() ? nullptr : &*it;
}

void SettingSection::complain(const char* key, const char* expected) const {
    engine::Log::error("Settings: \"" + name_ + "." + key + "\" is not " + expected + "; its default stays in force");
}

void SettingSection::read(const char* key, bool& out) const {
    if (const auto* v = value(key)) {
        if (v->is_boolean()) out = v->get<bool>();
        else complain(key, "true or false");
    }
}

void SettingSection::read(const char* key, int& out) const {
    if (const auto* v = value(key)) {
        // The range is tested in 64 bits before narrowing: 3000000000 is an integer but above
        // 2147483647, so it is refused. So is 5.0, which JSON parsing stores as a float.
        if (v->is_number_integer() && v->get<long long>() >= INT32_MIN && v->get<long long>() <= INT32_MAX)
            out = v->get<int>();
        else complain(key, "a whole number");
    }
}

void SettingSection::read(const char* key, float& out) const {
    if (const auto* v = value(key)) {
        if (v->is_number()) out = v->get<float>();
        else complain(key, "a number");
    }
}

void SettingSection::read(const char* key, std::string& out) const {
    if (const auto* v = value(key)) {
        if (v->is_string()) out = v->get<std::string>();
        else complain(key, "a text");
    }
}

void SettingSection::read(const char* key, std::vector<std::string>& out) const {
    if (const auto* v = value(key)) {
        bool ok = v->is_array();
        // One element that is not a string refuses the whole list; an empty array passes and
        // replaces the default with an empty list.
        if (ok)
            for (auto& e : *v) ok = ok && e.is_string();
        if (ok) out = v->get<std::vector<std::string>>();
        else complain(key, "a list of texts");
    }
}

SettingSection SettingSection::child(const char* key) const {
    const auto* v = value(key);
    if (v && !v->is_object()) complain(key, "an object");
    // A value that is not an object becomes an empty one in the constructor, so reads on the child
    // keep their defaults.
    return SettingSection(name_ + "." + key, v ? *v : nlohmann::json::object());
}

}  // namespace mentis
