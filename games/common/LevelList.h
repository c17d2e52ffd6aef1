#pragma once
// Rules over a game's level list (levels in table order, each with code_, status_ and score_; the
// list may hold the records themselves or pointers to them):
// which level comes next, which level the daily run plays, and the result a finished level leaves.
// The list order is the play order; the next level is the next entry, so a table row skipped as
// malformed does not leave its successor unreachable.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "games/common/EndOfLevel.h"
#include "games/common/ProgressRecord.h"

namespace mentis::games {

namespace detail {
template <class Entry>
decltype(auto) LevelOf(Entry& entry) {
    if constexpr (requires { entry->code_; })
        return (*entry);
    else
        return (entry);
}
template <class Level>
LevelStatus StatusOf(const Level& level) {
    return static_cast<LevelStatus>(LevelOf(level).status_);
}
}  // namespace detail

template <class Level>
std::optional<std::size_t> IndexOfLevel(const std::vector<Level>& levels, std::string_view code) {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (detail::LevelOf(levels[i]).code_ == code) return i;
    return std::nullopt;
}

// The entry after index; null after the last (Next then returns to the selector).
template <class Level>
std::optional<std::size_t> NextLevelIndex(const std::vector<Level>& levels, std::size_t index) {
    if (index + 1 >= levels.size()) return std::nullopt;
    return index + 1;
}

// The daily run's level: before the first locked level, the last one without a score; when every
// one of them has a score, the last level of the list. Null for an empty list.
template <class Level>
std::optional<std::size_t> DailyPlayLevelIndex(const std::vector<Level>& levels) {
    if (levels.empty()) return std::nullopt;
    std::size_t firstLocked = levels.size();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (detail::StatusOf(levels[i]) == LevelStatus::Locked) {
            firstLocked = i;
            break;
        }
    }
    for (std::size_t i = firstLocked; i-- > 0;)
        if (detail::LevelOf(levels[i]).score_ == 0) return i;
    return levels.size() - 1;
}

// Saves a finished level as Unlocked with its best score: the larger of the new score, the
// level's record and what the store holds, so a poorer replay never lowers it. The record takes
// the saved status and score. Returns the score saved.
template <class Level>
int SaveBestResult(ProgressStore& store, Level& level, int score) {
    int best = std::max(ClampScore(score), ClampScore(level.score_));
    if (std::optional<LevelProgress> stored = store.Peek(level.code_)) best = std::max(best, stored->score);
    store.SaveLevelData(level.code_, LevelStatus::Unlocked, best);
    level.status_ = static_cast<decltype(level.status_)>(LevelStatus::Unlocked);
    level.score_ = best;
    return best;
}

// A finished level, won or lost, unlocks the next entry of the list; after the last nothing is
// unlocked. A level already unlocked (in the list or in the store) is left alone; otherwise its
// record becomes Unlocked with the score it had (0 for a level never played). The list entry
// follows the store. Returns whether a record was written.
template <class Level>
bool UnlockNextLevel(ProgressStore& store, std::vector<Level>& levels, std::size_t index) {
    const std::optional<std::size_t> next = NextLevelIndex(levels, index);
    if (!next) return false;
    auto& level = detail::LevelOf(levels[*next]);
    const std::optional<LevelProgress> stored = store.Peek(level.code_);
    if (stored && stored->status == LevelStatus::Unlocked) {
        level.status_ = static_cast<decltype(level.status_)>(LevelStatus::Unlocked);
        level.score_ = std::max(level.score_, stored->score);
        return false;
    }
    if (detail::StatusOf(level) == LevelStatus::Unlocked) return false;
    if (store.Unreadable(level.code_)) {
        // Open for this visit; the stored record is kept until a score replaces it.
        level.status_ = static_cast<decltype(level.status_)>(LevelStatus::Unlocked);
        return false;
    }
    const int score = stored ? stored->score : 0;
    store.SaveLevelData(level.code_, LevelStatus::Unlocked, score);
    level.status_ = static_cast<decltype(level.status_)>(LevelStatus::Unlocked);
    level.score_ = score;
    return true;
}

}  // namespace mentis::games
