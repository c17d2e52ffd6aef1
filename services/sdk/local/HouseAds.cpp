/*
 * Holds the table of house ads and turns text codes into words through a replaceable source
 * guarded by a mutex. The table is constant and lasts as long as the program, so spans over it
 * stay valid.
 */
#include "services/sdk/local/HouseAds.h"

#include <array>
#include <mutex>

namespace sdk::local {
namespace {

constexpr std::array<HouseAd, 6> kHouseAds{{
    {"PairsOfCards", "Sprites/Menu/Games/PairsOfCards", "localads_tag_PairsOfCards"},
    {"FindTheNew", "Sprites/Menu/Games/FindTheNew", "localads_tag_FindTheNew"},
    {"Sudoku", "Sprites/Menu/Games/Sudoku", "localads_tag_Sudoku"},
    {"WordSearch", "Sprites/Menu/Games/WordSearch", "localads_tag_WordSearch"},
    {"StopBall", "Sprites/Menu/Games/StopBall", "localads_tag_StopBall"},
    {"Laberinto", "Sprites/Menu/Games/Laberinto", "localads_tag_Laberinto"},
}};

std::mutex g_mutex;
TextSource g_source;

}  // namespace

std::span<const HouseAd> HouseAds() { return kHouseAds; }

void SetTextSource(TextSource source) {
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

std::string Text(const std::string& code) {
    TextSource source;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock and called outside it, so a source may itself call Text or
        // SetTextSource without a deadlock.
        source = g_source;
    }
    return source ? source(code) : code;
}

std::string TextWithNumber(const std::string& code, int number) {
    std::string out = Text(code);
    // Only the first "{0}" is replaced; a text without one comes back unchanged.
    if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(number));
    return out;
}

}  // namespace sdk::local
