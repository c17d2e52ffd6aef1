#pragma once
// What the hub knows of one game: enough to list it on the menu, read its records and keys, and
// check its texts. The games hand their list to the hub at start-up (catalog::Install), so the hub
// never reaches into a game's folder.
#include <span>
#include <string>
#include <string_view>

namespace mentis {

enum class GameCategory { Memory, Reasoning, Attention, Visuospatial, Coordination };

struct GameEntry {
    std::string_view scene;   // "FindTheNew": scene name, also the text code of the game's name
    std::string_view prefix;  // "FN": names its classes, clips, level table and keys
    GameCategory category = GameCategory::Memory;
    // The game's own text codes, besides its name.
    std::span<const std::string_view> textKeys = {};
    // The first-run flag where it is not prefix + "_launched" (FillTheLine's "FLlaunched").
    std::string_view launchedKey = {};
    // Further first-run flags of the game's own tutorials (Symmetry's level five).
    std::span<const std::string_view> moreFirstRunKeys = {};

    std::string LevelPrefix() const { return std::string(prefix) + "_level_"; }
    std::string LaunchedKey() const {
        return launchedKey.empty() ? std::string(prefix) + "_launched" : std::string(launchedKey);
    }
    std::string TableName() const { return std::string(prefix) + "_Levels"; }
};

}  // namespace mentis
