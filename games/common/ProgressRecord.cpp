#include "games/common/ProgressRecord.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace mentis::games {

namespace {
LevelProgress fromRecord(progress::LevelRecord r) { return {r.status, r.score}; }
}  // namespace

// The record rules live with the menu's reader (core/progress); these keep the games' names.
LevelProgress NewLevelProgress(std::string_view code) { return fromRecord(progress::NewLevelRecord(code)); }

std::optional<LevelProgress> ParseProgressRecord(std::string_view record) {
    auto r = progress::ParseLevelRecord(record);
    return r ? std::optional<LevelProgress>(fromRecord(*r)) : std::nullopt;
}

std::string FormatProgressRecord(LevelProgress p) { return progress::FormatLevelRecord({p.status, p.score}); }

ProgressStore::ProgressStore(std::string levelPrefix, engine::Prefs* prefs)
    : prefix_(std::move(levelPrefix)), prefs_(prefs) {}

engine::Prefs& ProgressStore::prefs() const { return prefs_ ? *prefs_ : engine::Prefs::Global(); }

LevelProgress ProgressStore::ParseLevelData(std::string_view code) {
    // Reports a malformed record and clamps a score out of range; absent or malformed reads as new.
    if (auto r = progress::ReadStoredLevel(prefs(), prefix_, code)) return fromRecord(*r);
    const LevelProgress fresh = NewLevelProgress(code);
    // A record that cannot be read may still be mended by hand; only a new score replaces it.
    if (!Unreadable(code)) prefs().SetString(Key(code), FormatProgressRecord(fresh));
    return fresh;
}

std::optional<LevelProgress> ProgressStore::Peek(std::string_view code) const {
    const std::string key = Key(code);
    if (!prefs().HasKey(key)) return std::nullopt;
    return ParseProgressRecord(prefs().GetString(key, std::string(kNewRecord)));
}

bool ProgressStore::Unreadable(std::string_view code) const {
    return progress::IsUnreadableLevel(prefs(), prefix_, code);
}

void ProgressStore::SaveLevelData(std::string_view code, LevelStatus status, int score) {
    prefs().SetString(Key(code), FormatProgressRecord({status, score}));
    prefs().Save();
}

bool ProgressStore::Save() { return prefs().Save(); }

}  // namespace mentis::games
