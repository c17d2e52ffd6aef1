// The game list against everything else that names the games: the hub's category lists and key
// fields, the legacy grids, the guided test, and what each built game really writes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/catalog/GameCatalog.h"
#include "core/guided/GuidedTestScene.h"
#include "core/legacy/LegacyGames.h"
#include "engine/platform/Prefs.h"
#include "games/GameList.h"
#include "games/common/GameController.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {
namespace {

using games::GameDescriptor;
using games::GameList;

// The hub's two key fields of every prefix, as it declares them.
struct KeyFields {
    std::string_view prefix;
    // Pointers to members, so the table can be built without a hub; KeysAreTheHubsKeyFields
    // applies them to its own GameManager to read the strings.
    std::string GameManager::*levelPrefix;
    std::string GameManager::*launched;
};
// Pastes the two letters into the field names and turns them into the prefix text: PC gives {"PC",
// &GameManager::PP_PC_LevelPrefix, &GameManager::PP_PC_Launched}. A pair whose fields the hub does
// not declare fails to compile.
#define MENTIS_KEY_FIELDS(XX) {#XX, &GameManager::PP_##XX##_LevelPrefix, &GameManager::PP_##XX##_Launched}
// Holds one row for each listed game plus the SQ row, 34 in all. KeysAreTheHubsKeyFields compares
// that length with the list, so a game added to the list needs its row here too.
const KeyFields kHubKeyFields[] = {
    MENTIS_KEY_FIELDS(PC), MENTIS_KEY_FIELDS(TC), MENTIS_KEY_FIELDS(SC), MENTIS_KEY_FIELDS(RR),
    MENTIS_KEY_FIELDS(CP), MENTIS_KEY_FIELDS(FN), MENTIS_KEY_FIELDS(FC), MENTIS_KEY_FIELDS(SL),
    MENTIS_KEY_FIELDS(FG), MENTIS_KEY_FIELDS(PR), MENTIS_KEY_FIELDS(SH), MENTIS_KEY_FIELDS(SB),
    MENTIS_KEY_FIELDS(SY), MENTIS_KEY_FIELDS(TT), MENTIS_KEY_FIELDS(CF), MENTIS_KEY_FIELDS(LR),
    MENTIS_KEY_FIELDS(CL), MENTIS_KEY_FIELDS(FR), MENTIS_KEY_FIELDS(TP), MENTIS_KEY_FIELDS(LB),
    MENTIS_KEY_FIELDS(MM), MENTIS_KEY_FIELDS(SU), MENTIS_KEY_FIELDS(FL), MENTIS_KEY_FIELDS(LT),
    MENTIS_KEY_FIELDS(SQ), MENTIS_KEY_FIELDS(RH), MENTIS_KEY_FIELDS(SK), MENTIS_KEY_FIELDS(WC),
    MENTIS_KEY_FIELDS(PZ), MENTIS_KEY_FIELDS(WS), MENTIS_KEY_FIELDS(FI), MENTIS_KEY_FIELDS(CS),
    MENTIS_KEY_FIELDS(DF), MENTIS_KEY_FIELDS(HO),
};
#undef MENTIS_KEY_FIELDS
// The one pair of the hub that belongs to no game.
constexpr std::string_view kPrefixOfNoGame = "SQ";

// The first match is the only one as long as prefixes stay unique, which the first test checks.
// The result points into the list's own storage, not at a copy; null means that no game has the
// prefix.
const GameDescriptor* GameWithPrefix(std::string_view prefix) {
    for (const GameDescriptor& g : GameList())
        if (g.entry.prefix == prefix) return &g;
    return nullptr;
}

// Keeps the order of the list, so comparing the result with a hub list checks the order of the
// games as well as their names.
std::vector<std::string> ScenesOf(GameCategory category) {
    std::vector<std::string> out;
    for (const GameDescriptor& g : GameList())
        if (g.entry.category == category) out.emplace_back(g.entry.scene);
    return out;
}

TEST(GameList, ThirtyThreeGamesWithTheirOwnNamesAndPrefixes) {
    std::set<std::string_view> scenes, prefixes;
    for (const GameDescriptor& g : GameList()) {
        // insert().second is false when the value is already in the set, so a duplicate is
        // reported by name and the loop still goes on to the other games.
        EXPECT_TRUE(scenes.insert(g.entry.scene).second) << "listed twice: " << g.entry.scene;
        EXPECT_TRUE(prefixes.insert(g.entry.prefix).second) << "prefix taken twice: " << g.entry.prefix;
        EXPECT_EQ(g.entry.prefix.size(), 2u) << g.entry.scene;
        // Compares two null checks: a game has both a builder and options, or neither. A
        // descriptor with only one of them fails.
        EXPECT_EQ(g.build == nullptr, g.options == nullptr) << g.entry.scene << ": a builder goes with options";
    }
    // The number is fixed on purpose: adding or dropping a game has to be matched here, and a
    // duplicate scene also makes the set come out short.
    EXPECT_EQ(scenes.size(), 33u);
}

TEST(GameList, FollowsTheHubsCategoryLists) {
    GameManager gm;
    // Has to run before the comparisons below, which read the hub's category lists.
    gm.IniciarListaJuegos();
    const std::pair<GameCategory, const std::vector<std::string>*> lists[] = {
        {GameCategory::Memory, &gm.lNombreMemoria},
        {GameCategory::Reasoning, &gm.lNombresRazonamiento},
        {GameCategory::Attention, &gm.lNombresAtencion},
        {GameCategory::Visuospatial, &gm.lNombresVisuoespacial},
        {GameCategory::Coordination, &gm.lNombresCoordinacion},
    };
    std::size_t listed = 0;
    for (const auto& [category, list] : lists) {
        // Vector equality, so a game in the wrong place within its category fails just like a
        // missing one.
        EXPECT_EQ(ScenesOf(category), *list) << "category " << static_cast<int>(category);
        listed += list->size();
    }
    // A game whose category is none of the five above would escape the comparisons in the loop;
    // the total then falls short of the list's size and gives it away.
    EXPECT_EQ(listed, GameList().size());
}

// The menu card and the hub read a game's records and first-run flag under these keys; the
// game writes them under the keys of its descriptor.
TEST(GameList, KeysAreTheHubsKeyFields) {
    // A freshly constructed hub is enough here, because the key fields are read without calling
    // IniciarListaJuegos() first.
    const GameManager gm;
    for (const KeyFields& f : kHubKeyFields) {
        SCOPED_TRACE(f.prefix);
        const GameDescriptor* game = GameWithPrefix(f.prefix);
        // The hub declares keys for SQ although no game uses them. A game that took this prefix
        // would share those keys, so the list must not contain it.
        if (f.prefix == kPrefixOfNoGame) {
            EXPECT_EQ(game, nullptr);
            continue;
        }
        // Ends the whole test and not just this row, because the next lines dereference the
        // pointer.
        ASSERT_NE(game, nullptr) << "the hub keeps keys for a game the list lacks";
        EXPECT_EQ(game->entry.LevelPrefix(), gm.*f.levelPrefix);
        EXPECT_EQ(game->entry.LaunchedKey(), gm.*f.launched);
    }
    // Makes the match work both ways: each row but SQ found its game, so with unique prefixes 34
    // rows against 33 games leave no game without hub keys.
    EXPECT_EQ(std::size(kHubKeyFields), GameList().size() + 1);

    // Copies the keys into strings so they compare with the hub's fields. An unknown scene gives
    // an empty list, which fails the comparison below instead of dereferencing null.
    const auto moreKeys = [](std::string_view scene) {
        const GameDescriptor* g = games::FindGame(scene);
        return g ? std::vector<std::string>(g->entry.moreFirstRunKeys.begin(), g->entry.moreFirstRunKeys.end())
                 : std::vector<std::string>{};
    };
    EXPECT_EQ(moreKeys("Symmetry"), std::vector<std::string>{gm.PP_SY_LevelFiveLaunched});
    // The order counts too: the descriptor has to list these six keys by rising level, from 1 to
    // 25.
    EXPECT_EQ(moreKeys("IzquierdaDerecha"),
              (std::vector<std::string>{gm.PP_LR_Level1Launched, gm.PP_LR_Level4Launched, gm.PP_LR_Level9Launched,
                                        gm.PP_LR_Level14Launched, gm.PP_LR_Level20Launched,
                                        gm.PP_LR_Level25Launched}));
}

TEST(GameList, LegacyGridsAndTheGuidedTestNameListedGames) {
    // A failed ASSERT returns from this lambda alone, so a missing name is reported and the loops
    // below go on with the next one.
    const auto expectGame = [](std::string_view name, GameCategory category) {
        const GameDescriptor* g = games::FindGame(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->entry.category, category) << name;
    };
    // ComingSoon marks the end of the range. The cast from int needs the enumerators before it to
    // run from zero without gaps; the two loops below rely on the same.
    for (int i = 0; i < static_cast<int>(MemoryGames::ComingSoon); ++i)
        expectGame(GameName(static_cast<MemoryGames>(i)), GameCategory::Memory);
    for (int i = 0; i < static_cast<int>(AttentionCategoryGames::ComingSoon); ++i) {
        const auto game = static_cast<AttentionCategoryGames>(i);
        // Labyrinths has a place in the legacy grid but no descriptor, so it is left out here and
        // its absence is checked after the loops.
        if (game != AttentionCategoryGames::Labyrinths) expectGame(GameName(game), GameCategory::Attention);
    }
    for (int i = 0; i < static_cast<int>(CoordinationGames::ComingSoon); ++i)
        expectGame(GameName(static_cast<CoordinationGames>(i)), GameCategory::Coordination);
    EXPECT_EQ(games::FindGame(GameName(AttentionCategoryGames::Labyrinths)), nullptr);

    // The guided test's games, and a built one takes part in it.
    for (const std::string& scene : CustomExperience::kGuidedGameScenes) {
        const GameDescriptor* g = games::FindGame(scene);
        ASSERT_NE(g, nullptr) << scene;
        // A game without options has no builder either, so it only needs to be listed; the
        // guidedTest flag is asked of built games alone.
        if (g->options) {
            EXPECT_TRUE(g->options().guidedTest) << scene;
        }
    }
}

TEST(GameList, HandsTheHubTheSameEntries) {
    // Fills the catalogue that the hub side reads, so it has to come before the first look at
    // catalog::Games().
    games::InstallCatalog();
    // Stops on a size mismatch, since the loop uses one index for both lists and would run past
    // the shorter one.
    ASSERT_EQ(catalog::Games().size(), GameList().size());
    for (std::size_t i = 0; i < GameList().size(); ++i) {
        EXPECT_EQ(catalog::Games()[i].scene, GameList()[i].entry.scene);
        EXPECT_EQ(catalog::Games()[i].LevelPrefix(), GameList()[i].entry.LevelPrefix());
    }
}

// Every built game, opened on a fresh install: its controller is the game of its descriptor, and
// the records the menu card reads are the ones the game wrote.
class BuiltGames : public HubLaunches {};

TEST_F(BuiltGames, WriteTheRecordsAndFlagTheHubReads) {
    int built = 0;
    for (const GameDescriptor& game : GameList()) {
        // A descriptor without a builder has no scene to open; the count at the end makes sure
        // that not too many are skipped.
        if (!game.build) continue;
        ++built;
        SCOPED_TRACE(game.entry.scene);
        // Has to come before the engine starts: the records and first-run flag left by the
        // previous game in this loop must not reach the next one.
        fs::remove(dir_ / "prefs.json");
        StartEngine();
        engine::Engine& e = harness->engine();
        RegisterMarkerScenes(e);
        const std::string scene(game.entry.scene);
        e.RegisterScene(scene, game.build);
        ASSERT_TRUE(e.LoadSceneNow(scene));
        harness->Frame();

        const games::GameController* controller = games::GameController::Instance;
        // Ends the test for the remaining games as well, because the checks below read through the
        // pointer.
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->identity().scene, scene);
        EXPECT_EQ(controller->identity().prefix, game.entry.prefix);
        EXPECT_EQ(controller->identity().category, game.entry.category);

        const engine::Prefs stored = OnDisk();
        // The fallback "NEW" is neither expected value, so a key that was never written fails
        // instead of matching by chance. A fresh game stores "1#0" for level 1 and "0#0" for level
        // 2.
        EXPECT_EQ(stored.GetString(game.entry.LevelPrefix() + "1", "NEW"), "1#0");
        EXPECT_EQ(stored.GetString(game.entry.LevelPrefix() + "2", "NEW"), "0#0");
        EXPECT_EQ(stored.GetInt(game.entry.LaunchedKey(), 0), 1);
    }
    // Keeps the test from passing empty: if the loop skipped nearly all descriptors, the checks
    // above would hardly have run.
    EXPECT_GE(built, 2);
}

}  // namespace
}  // namespace mentis::test
