#pragma once
// Reading the shipped level tables and picture folders in a game's data test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Resources.h"
#include "games/common/LevelTable.h"

namespace mentis::games::testing {

// A shipped level table read with the game's reader.
template <class Parse>
inline auto readShipped(std::string_view name, Parse parse) {
    const auto oldRoot = engine::Resources::root();
    engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
    const std::optional<std::string> text = LoadLevelTableText(name);
    engine::Resources::SetRoot(oldRoot);
    EXPECT_TRUE(text.has_value()) << name;
    return ReadLevelTable(text.value_or(""), name, parse);
}

// At least 30 levels, every row read, codes 1..N.
template <class Row>
inline void expectCodesOneToN(const LevelTable<Row>& table) {
    EXPECT_GE(table.levels.size(), 30u);
    for (const std::string& p : table.problems) ADD_FAILURE() << p;
    if (!table.problems.empty()) return;  // a skipped row would shift every later code
    for (std::size_t i = 0; i < table.levels.size(); ++i) EXPECT_EQ(table.levels[i].code_, std::to_string(i + 1));
}

// Layout steps from one count of a size table to another.
template <std::size_t N>
inline int countStep(const std::array<int, N>& counts, int from, int to) {
    const auto a = std::find(counts.begin(), counts.end(), from);
    const auto b = std::find(counts.begin(), counts.end(), to);
    return static_cast<int>(b - a);
}

// Pictures in a shipped resource folder.
inline std::size_t picturesIn(const std::string& folder) {
    const auto oldRoot = engine::Resources::root();
    engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
    const std::size_t n = engine::Resources::ListAll(folder, {".png"}).size();
    engine::Resources::SetRoot(oldRoot);
    return n;
}

}  // namespace mentis::games::testing
