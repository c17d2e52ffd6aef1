/*
 * Reads and writes the consent answer as a JSON object with two boolean flags. Load falls back to
 * the default record unless it finds both of them.
 */
#include "services/sdk/local/ConsentStore.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace sdk::local {

ConsentRecord ConsentStore::Load() const {
    std::error_code ec;
    // A missing file is the ordinary first run, so it returns the defaults without logging an
    // error.
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return {};
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value instead of a throw; that
    // is no object, so both lookups below return null.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    const auto flag = [&](const char* key) -> const nlohmann::json* {
        auto it = doc.is_object() ? doc.find(key) : doc.end();
        // The type is checked as well: a number such as 1 counts as a missing flag.
        return it != doc.end() && it->is_boolean() ? &*it : nullptr;
    };
    const nlohmann::json* answered = flag("answered");
    const nlohmann::json* personalised = flag("personalisedAds");
    if (!in || !answered || !personalised) {
        engine::Log::error("Ad consent: " + file_.string() +
                           " is not a readable consent record; the consent question counts as not asked");
        return {};
    }
    return {answered->get<bool>(), personalised->get<bool>()};
}

bool ConsentStore::Save(const ConsentRecord& record) const {
    const nlohmann::json doc = {{"version", 1}, {"answered", record.answered}, {"personalisedAds", record.personalisedAds}};
    std::string why;
    if (engine::WriteFileAtomically(file_, doc.dump(2) + "\n", &why)) return true;
    engine::Log::error("Ad consent: cannot save " + file_.string() + ": " + why +
                       "; the answer holds for this run only");
    return false;
}

}  // namespace sdk::local
