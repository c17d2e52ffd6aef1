// Checks of the forged menu and card art as the build leaves it in the resource folder: every name the
// code loads is there, decodes at its size with clear rounded corners, the game icons sit on their
// category's colour, and pictures that players tell apart really differ, in colour and in greyscale.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PngTestSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRes = RESOURCE_DIR;

using forge_test::Rgba;

Rgba load(const fs::path& file) { return forge_test::decodePng(file); }

// Loads a picture and checks what every piece of menu and card art shares: the size and clear corners.
Rgba loadChecked(const std::string& name, int w, int h) {
    SCOPED_TRACE(name);
    Rgba img = load(kRes / name);
    EXPECT_EQ(img.w, w) << "missing or undecodable: " << IMG_GetError();
    EXPECT_EQ(img.h, h);
    if (img.w != w || img.h != h) return {};
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(img.at(x, y)[3], 0) << "corner " << x << "," << y << " is not clear";
    return img;
}

// A picture shrunk to 32x32 and laid on white, the way the eye compares small cards.
struct Thumb {
    static constexpr int kSide = 32;
    std::vector<double> rgb;  // kSide * kSide * 3, 0..255
};
Thumb thumb(const Rgba& img) {
    Thumb t;
    if (img.px.empty()) return t;
    t.rgb.assign(Thumb::kSide * Thumb::kSide * 3, 0);
    std::vector<int> n(Thumb::kSide * Thumb::kSide, 0);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            int cell = (y * Thumb::kSide / img.h) * Thumb::kSide + x * Thumb::kSide / img.w;
            const unsigned char* p = img.at(x, y);
            for (int c = 0; c < 3; ++c) t.rgb[cell * 3 + c] += (p[c] * p[3] + 255.0 * (255 - p[3])) / 255.0;
            ++n[cell];
        }
    for (size_t i = 0; i < t.rgb.size(); ++i) t.rgb[i] /= n[i / 3];
    return t;
}

// Mean difference of two thumbnails, 0..255: in colour (largest channel difference) and in
// luminance, as the greyscale levels draw them.
struct Difference { double colour = 0, grey = 0; };
Difference difference(const Thumb& a, const Thumb& b) {
    Difference d;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        double dr = a.rgb[i] - b.rgb[i], dg = a.rgb[i + 1] - b.rgb[i + 1], db = a.rgb[i + 2] - b.rgb[i + 2];
        d.colour += std::max({std::abs(dr), std::abs(dg), std::abs(db)});
        d.grey += std::abs(0.299 * dr + 0.587 * dg + 0.114 * db);
    }
    double n = static_cast<double>(a.rgb.size() / 3);
    return {d.colour / n, d.grey / n};
}

using Named = std::vector<std::pair<std::string, Thumb>>;

// Every pair of a set must differ visibly, in colour and in greyscale.
void expectPairwiseDistinct(const Named& set, double minColour, double minGrey) {
    for (size_t i = 0; i < set.size(); ++i)
        for (size_t k = i + 1; k < set.size(); ++k) {
            if (set[i].second.rgb.empty() || set[k].second.rgb.empty()) continue;
            Difference d = difference(set[i].second, set[k].second);
            EXPECT_GE(d.colour, minColour) << set[i].first << " and " << set[k].first << " look alike";
            EXPECT_GE(d.grey, minGrey) << set[i].first << " and " << set[k].first << " look alike in greyscale";
        }
}

std::vector<int> rgbOf(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return {};
    return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16), std::stoi(hex.substr(5, 2), nullptr, 16)};
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::vector<std::pair<std::string, std::vector<std::string>>> kCategories = {
    {"memory", {"TapColors", "ShoppingList", "RiskyRoad", "PairsOfCards", "FindTheNew", "FacesAndNames", "CookingPizza", "ShiningCells"}},
    {"reasoning", {"FillTheLine", "LondonTower", "MasterMind", "RushHour", "Sudoku", "Sumon"}},
    {"attention", {"CorrectSide", "Differences", "FindTheIntruder", "HiddenObjects", "Puzzles", "WordsAndColors", "WordSearch"}},
    {"visuospatial", {"Proportion", "StopBall", "Shapeline", "Symmetry", "TetrisTangram", "Figures"}},
    {"coordination", {"CambioCarril", "CortaFruta", "DosPuntos", "FuegoPeligroso", "IzquierdaDerecha", "Laberinto"}},
};

const std::vector<std::string> kFamilies = {"Animales", "Comida", "Flores", "Hogar", "Profesiones", "Transportes", "Regalos", "Mariposas"};

Named folder(const std::string& dir, int size) {
    Named set;
    std::vector<fs::path> files;
    if (fs::is_directory(kRes / dir))
        for (const auto& e : fs::directory_iterator(kRes / dir))
            if (e.path().extension() == ".png") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string name = dir + "/" + f.filename().string();
        Rgba img = loadChecked(name, size, size);
        if (!img.px.empty() && dir.rfind("PC_Cards/", 0) == 0) {
            EXPECT_EQ(img.at(size / 2, 14)[3], 255) << name << ": the card face is not solid";
            EXPECT_EQ(img.at(size / 2, size / 2)[3], 255) << name;
        }
        set.emplace_back(name, thumb(img));
    }
    return set;
}

// Level table rows as field lists, header dropped; empty when the table is not there.
std::vector<std::vector<std::string>> levelRows(const std::string& table) {
    std::vector<std::vector<std::string>> rows;
    std::stringstream in(readFile(kRes / table));
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (header) { header = false; continue; }
        std::vector<std::string> fields;
        std::stringstream l(line);
        for (std::string f; std::getline(l, f, ',');) fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace

TEST(ForgedMenuArt, GameAndRandomIconsSitOnTheirCategoryColour) {
    json colours = json::parse(readFile(kRes / "menu_colors.json"), nullptr, false);
    ASSERT_TRUE(colours.is_object()) << "menu_colors.json is missing or malformed";
    std::map<std::string, std::vector<int>> rgb;
    for (const auto& [cat, games] : kCategories) {
        ASSERT_TRUE(colours.contains(cat) && colours[cat].is_string()) << cat;
        rgb[cat] = rgbOf(colours[cat]);
        ASSERT_EQ(rgb[cat].size(), 3u) << cat << ": expected #rrggbb";
    }
    ASSERT_EQ(colours.size(), kCategories.size());

    Named icons;
    auto check = [&](const std::string& name, const std::string& cat) {
        Rgba img = loadChecked(name, 256, 256);
        if (img.px.empty()) return;
        // The left edge of the tile, where no symbol reaches: its colour must be nearest to the
        // colour of the icon's own category.
        const unsigned char* p = img.at(25, 128);
        EXPECT_EQ(p[3], 255) << name;
        std::string nearest;
        long best = -1;
        for (const auto& [c, v] : rgb) {
            long d = 0;
            for (int k = 0; k < 3; ++k) d += (p[k] - v[k]) * (p[k] - v[k]);
            if (best < 0 || d < best) best = d, nearest = c;
        }
        EXPECT_EQ(nearest, cat) << name << " is not on its category's colour";
        icons.emplace_back(name, thumb(img));
    };
    for (const auto& [cat, games] : kCategories) {
        for (const auto& g : games) check("Sprites/Menu/Games/" + g + ".png", cat);
        check("Sprites/Menu/Random/" + cat + ".png", cat);
    }
    // Icons of one colour differ by their symbol; the random-game icons only by colour, and the menu is
    // never drawn in grey.
    expectPairwiseDistinct(icons, 6, 0);
}

TEST(ForgedMenuArt, SlicedPiecesCarryBordersThatFit) {
    std::vector<std::string> sliced = {"Sprites/Menu/progress_frame.png", "Sprites/Menu/progress_fill.png"};
    for (const auto& [cat, games] : kCategories) sliced.push_back("Sprites/Menu/card_" + cat + ".png");
    for (const auto& name : sliced) {
        SCOPED_TRACE(name);
        Rgba img = load(kRes / name);
        ASSERT_GT(img.w, 0) << IMG_GetError();
        json meta = json::parse(readFile(kRes / (name + ".json")), nullptr, false);
        ASSERT_TRUE(meta.is_object() && meta.contains("border")) << "no 9-slice sidecar";
        const json& b = meta["border"];  // left, bottom, right, top
        EXPECT_GT(b[0].get<int>(), 0);
        EXPECT_GT(b[1].get<int>(), 0);
        EXPECT_LT(b[0].get<int>() + b[2].get<int>(), img.w);
        EXPECT_LT(b[1].get<int>() + b[3].get<int>(), img.h);
        for (auto [x, y] : {std::pair{0, 0}, {img.w - 1, 0}, {0, img.h - 1}, {img.w - 1, img.h - 1}}) EXPECT_EQ(img.at(x, y)[3], 0);
    }
    // The fill is tinted by the code, so it must carry no colour of its own, and it sits inside the
    // frame's white rim when both are drawn in the same rectangle.
    Rgba fill = load(kRes / "Sprites/Menu/progress_fill.png");
    Rgba frame = load(kRes / "Sprites/Menu/progress_frame.png");
    ASSERT_EQ(fill.w, frame.w);
    ASSERT_EQ(fill.h, frame.h);
    int inked = 0;
    for (int y = 0; y < fill.h; ++y)
        for (int x = 0; x < fill.w; ++x) {
            const unsigned char* p = fill.at(x, y);
            if (p[3] == 0) continue;
            ++inked;
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "fill pixel " << x << "," << y << " is coloured";
            EXPECT_GE(static_cast<int>(p[0]), 200) << "fill pixel " << x << "," << y << " is too dark to tint";
        }
    EXPECT_GT(inked, fill.w * fill.h / 3);
    const unsigned char* rim = frame.at(fill.w / 2, 3);
    EXPECT_EQ(rim[3], 255);
    EXPECT_EQ(fill.at(fill.w / 2, 3)[3], 0) << "the fill covers the frame's rim";
}

TEST(ForgedMenuArt, BadgesFlagsDailyFacesAndTutorialHandsAreThereAndDistinct) {
    struct Set { std::vector<std::string> names; int w, h; };
    std::vector<Set> sets = {
        {{"Sprites/Menu/step_1.png", "Sprites/Menu/step_2.png", "Sprites/Menu/step_3.png", "Sprites/Menu/step_4.png"}, 128, 128},
        {{"Sprites/Menu/daily_play.png", "Sprites/Menu/daily_done.png"}, 256, 256},
        {{"Sprites/Tutorial/hand_up.png", "Sprites/Tutorial/hand_down.png", "Sprites/Tutorial/tap.png"}, 128, 128},
        {{}, 96, 64},
    };
    for (const char* code : {"EN", "ES", "FR", "PT", "RU", "DE", "IT", "KR", "JP", "NL"}) sets[3].names.push_back(std::string("Sprites/Flags/") + code + ".png");
    for (const Set& s : sets) {
        Named pics;
        for (const auto& n : s.names) {
            Rgba img = loadChecked(n, s.w, s.h);
            // A flag is opaque up to its rounded corners.
            if (s.w == 96 && !img.px.empty()) {
                for (auto [x, y] : {std::pair{48, 32}, {3, 32}, {92, 32}, {48, 2}, {48, 61}}) EXPECT_EQ(img.at(x, y)[3], 255) << n << " at " << x << "," << y;
            }
            pics.emplace_back(n, thumb(img));
        }
        expectPairwiseDistinct(pics, 2, 1);
    }
    EXPECT_TRUE(fs::exists(kRes / "Sprites/Menu/background.png"));
}

TEST(ForgedCardArt, EveryFamilyHoldsTwelveDistinctCards) {
    Named all;
    for (const auto& fam : kFamilies) {
        SCOPED_TRACE(fam);
        auto set = folder("PC_Cards/" + fam, 256);
        EXPECT_GE(set.size(), 12u);
        all.insert(all.end(), set.begin(), set.end());
    }
    // Pairs of a Random level come from any family, and levels may be drawn in greyscale: no two cards
    // of all the families may be mistaken for each other, in colour or in grey.
    expectPairwiseDistinct(all, 3, 2);
}

TEST(ForgedCardArt, FindTheNewHasTwentyFourDistinctObjectsAndItsCards) {
    auto set = folder("FN_Cards", 256);
    EXPECT_GE(set.size(), 24u);
    expectPairwiseDistinct(set, 3, 2);
    for (const char* n : {"Sprites/Cards/back_pc.png", "Sprites/Cards/back_fn.png"}) loadChecked(n, 256, 256);
    Named backgrounds;
    for (const char* n : {"Sprites/Cards/fn_normal.png", "Sprites/Cards/fn_green.png", "Sprites/Cards/fn_red.png"}) {
        backgrounds.emplace_back(n, thumb(loadChecked(n, 128, 128)));
        EXPECT_TRUE(fs::exists(kRes / (std::string(n) + ".json"))) << n << " has no 9-slice sidecar";
    }
    expectPairwiseDistinct(backgrounds, 2, 0);
}

TEST(ForgedCardArt, FoldersHoldEnoughPicturesForEveryLevel) {
    auto pc = levelRows("PC_Levels.csv");
    auto fn = levelRows("FN_Levels.csv");
    if (pc.empty() && fn.empty()) GTEST_SKIP() << "no level tables in " << kRes;
    std::map<std::string, size_t> count;
    for (const auto& fam : kFamilies) {
        count[fam] = 0;
        for (const auto& e : fs::directory_iterator(kRes / "PC_Cards" / fam)) count[fam] += e.path().extension() == ".png";
    }
    for (const auto& row : pc) {
        ASSERT_GE(row.size(), 7u);
        size_t pairs = std::stoul(row[1]) / 2;
        EXPECT_TRUE(row[6] == "Random" || count.count(row[6])) << "level " << row[0] << " names no picture family: " << row[6];
        for (const auto& fam : kFamilies)
            if (row[6] == "Random" || row[6] == fam) {
                EXPECT_GE(count[fam], pairs) << "level " << row[0] << " of family " << row[6];
            }
    }
    size_t objects = 0;
    for (const auto& e : fs::directory_iterator(kRes / "FN_Cards")) objects += e.path().extension() == ".png";
    for (const auto& row : fn) {
        ASSERT_GE(row.size(), 2u);
        EXPECT_GE(objects, std::stoul(row[1])) << "FindTheNew level " << row[0];
    }
}
