// Tests of the asset forge: the shipped recipes as a whole (through the real executable), the
// reporting of broken recipes, and the geometry and sound rules that the outputs rely on.
#include "Forge.h"
#include "Glyphs.h"
#include "Picture.h"
#include "Recipe.h"
#include "Sound.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <set>

#include "PngTestSupport.h"

namespace fs = std::filesystem;
using forge::json;

namespace {

// Checks the asset forge at two levels. The shipped recipes go through the real executable twice,
// once for the whole suite, and the tests then decode the pictures and sounds it wrote and compare
// the two output trees. Smaller recipes written in the tests are rendered in process, where areas,
// pitches, seams and error reports can be worked out beforehand. The helpers at the top give each
// test its own folder, run the executable and read files back; a file that cannot be opened reads
// as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id keeps test runs at the same time apart, and the name keeps folders within one run
// apart. A second call with the same name deletes what the first one left, so each use needs its
// own name. The caller removes the folder.
fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("asset_forge_tests_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::vector<fs::path> shippedRecipes() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(RECIPE_DIR))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting gives both runs the same command line, so a
    // difference in their output comes from the forge and not from the order of its input.
    std::sort(files.begin(), files.end());
    return files;
}

// Runs the executable; returns its exit status and leaves its messages in `errors`.
int runForge(const fs::path& out, const std::vector<fs::path>& recipes, std::string& errors, const fs::path& stamp = {}) {
    // The log lies beside the output folder, not in it, so it is not taken for an output when the
    // tree is read. For dir/out it is dir/out.log.
    fs::path log = out.parent_path() / (out.filename().string() + ".log");
    // The command goes through a shell, so paths are quoted to survive spaces.
    std::string cmd = std::string("\"") + ASSET_FORGE_EXE + "\" --out \"" + out.string() + "\"";
    if (!stamp.empty()) cmd += " --stamp \"" + stamp.string() + "\"";
    for (const auto& r : recipes) cmd += " \"" + r.string() + "\"";
    cmd += " > /dev/null 2> \"" + log.string() + "\"";
    int status = std::system(cmd.c_str());
    errors = readFile(log);
    // The value from std::system is a wait status, not the exit code. A run ended by a signal has
    // no exit code and gives -1, which matches neither the 0 nor the 1 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> allFiles(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Keys are relative to the root, so that trees in different folders can be compared name by
    // name.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readFile(e.path());
    return files;
}

using forge_test::Rgba;

using forge_test::decodePng;

// Samples are read as signed 16-bit values whatever the header says, so check the bits field
// before relying on them.
struct Wav {
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::vector<int> samples;
    std::string problem;  // empty when the file parsed
};

// Walks the chunks from byte 12, skips those it does not know and returns at the first data chunk.
// The first thing wrong is put into the problem field and ends the walk, so later fields may still
// hold their defaults.
Wav parseWav(const std::string& b) {
    Wav w;
    // Each byte is made unsigned first. Where char is signed, a byte such as 0x80 would otherwise
    // be extended with ones and spoil the higher bytes. The offsets are not checked here; the size
    // tests below must come before each read.
    auto u32 = [&](size_t o) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[o]) | static_cast<unsigned char>(b[o + 1]) << 8 |
                                                                 static_cast<unsigned char>(b[o + 2]) << 16 | static_cast<unsigned char>(b[o + 3]) << 24); };
    auto u16 = [&](size_t o) { return static_cast<std::uint16_t>(static_cast<unsigned char>(b[o]) | static_cast<unsigned char>(b[o + 1]) << 8); };
    // 44 bytes is the smallest plain file: 12 for the RIFF header, 24 for the fmt chunk and 8 for
    // the header of the data chunk.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) { w.problem = "not RIFF/WAVE"; return w; }
    // The stated size leaves out the first 8 bytes, so a file of 1044 bytes must say 1036.
    if (u32(4) != b.size() - 8) { w.problem = "RIFF size does not match the file"; return w; }
    size_t pos = 12;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        std::string id = b.substr(pos, 4);
        std::uint32_t size = u32(pos + 4);
        if (pos + 8 + size > b.size()) { w.problem = "chunk " + id + " runs past the end"; return w; }
        if (id == "fmt ") {
            // The chunk's content starts at pos + 8. The gap between the rate and the bits holds
            // the byte rate and the block size, which are not read.
            w.format = u16(pos + 8); w.channels = u16(pos + 10); w.rate = u32(pos + 12); w.bits = u16(pos + 22);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) { w.problem = "data before fmt"; return w; }
            // Two bytes make one sample, and an odd last byte is ignored. The cast restores the
            // sign, so 0xFFFF becomes -1.
            for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<std::int16_t>(u16(pos + 8 + i)));
            return w;
        }
        // Chunks are padded to an even length, but the padding is not counted in their size. One
        // of 5 bytes moves the position on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    w.problem = "no data chunk";
    return w;
}

int lineOfText(const std::string& text, const std::string& needle) {
    size_t at = text.find(needle);
    if (at == std::string::npos) return -1;
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

// ---------------- the shipped recipes, through the executable ----------------

class ShippedRecipes : public ::testing::Test {
protected:
    // Runs once for the whole suite, because every test here reads the same outputs. The results
    // are kept in static members, which the tests must leave as they are.
    static void SetUpTestSuite() {
        first_ = freshDir("shipped_a");
        second_ = freshDir("shipped_b");
        statusA_ = runForge(first_, shippedRecipes(), errorsA_);
        statusB_ = runForge(second_, shippedRecipes(), errorsB_);
        for (const auto& file : shippedRecipes()) {
            json root = json::parse(readFile(file));
            json templates = root.value("templates", json::object());
            // Templates are expanded by the forge's own function, so the tests see the final name,
            // size and probe of each picture. A recipe without pictures gives an empty array and
            // no passes. Sounds are taken as written.
            for (size_t i = 0; i < root.value("pictures", json::array()).size(); ++i)
                pictures_.push_back(forge::expandTemplate(root["pictures"][i], templates, "pictures"));
            for (const auto& s : root.value("sounds", json::array())) sounds_.push_back(s);
        }
    }
    static void TearDownTestSuite() {
        fs::remove_all(first_);
        fs::remove_all(second_);
    }

    static inline fs::path first_, second_;
    static inline int statusA_ = -1, statusB_ = -1;
    static inline std::string errorsA_, errorsB_;
    static inline std::vector<json> pictures_, sounds_;
};

TEST_F(ShippedRecipes, BuildCleanlyAndIdenticallyTwice) {
    ASSERT_EQ(statusA_, 0) << errorsA_;
    ASSERT_EQ(statusB_, 0) << errorsB_;
    auto a = allFiles(first_), b = allFiles(second_);
    // Equal counts here, and each name of the first tree found in the second below, together mean
    // that both trees hold the same files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the name and not the bytes of both
        // files.
        EXPECT_TRUE(bytes == b[name]) << name << " differs between two runs";
    }
    // The hub code loads these by name.
    for (const char* name : {"Audio/button.wav", "Audio/bg_music.wav", "Audio/countdown_tick.wav", "Audio/win.wav", "Audio/lose.wav",
                             "Audio/ok.wav", "Audio/fail.wav", "Audio/fade_whoosh.wav", "Audio/splash.wav", "Sprites/UI/fade.png",
                             "Sprites/UI/white.png", "Sprites/UI/circle.png", "Sprites/UI/rounded_rect.png", "Sprites/UI/button_green.png",
                             "Sprites/UI/button_blue.png", "Sprites/UI/button_orange.png", "Sprites/UI/button_red.png",
                             "Sprites/UI/button_grey.png", "Sprites/UI/panel.png", "Sprites/Splash/logo.png",
                             "Sprites/Splash/background.png", "Sprites/UI/icon_home.png", "Sprites/UI/icon_back.png",
                             "Sprites/UI/icon_restart.png", "Sprites/UI/icon_next.png", "Sprites/UI/icon_help.png",
                             "Sprites/UI/icon_settings.png", "Sprites/UI/icon_sound_on.png", "Sprites/UI/icon_sound_off.png",
                             "Sprites/UI/icon_close.png", "Sprites/UI/icon_lock.png", "Sprites/UI/icon_star.png",
                             "Sprites/UI/icon_check.png", "Sprites/UI/icon_cross.png"})
        EXPECT_TRUE(a.count(name)) << name << " is missing";
}

TEST_F(ShippedRecipes, PicturesDecodeWithTheirSizeAlphaAndSlices) {
    ASSERT_FALSE(pictures_.empty());
    for (const json& pic : pictures_) {
        std::string out = pic["out"];
        SCOPED_TRACE(out);
        Rgba img = decodePng(first_ / out);
        // A picture that does not decode has width 0 and stops here, before the probes index its
        // empty pixel list.
        ASSERT_EQ(img.w, pic["size"][0].get<int>()) << IMG_GetError();
        ASSERT_EQ(img.h, pic["size"][1].get<int>());
        ASSERT_TRUE(pic.contains("probe")) << "every shipped picture states where it is clear and where opaque";
        const json& probe = pic["probe"];
        // Probes ask for exactly 0 or 255, so their points must lie away from smoothed edges and
        // soft shadows.
        for (const auto& p : probe.value("clear", json::array())) EXPECT_EQ(img.at(p[0], p[1])[3], 0) << p.dump();
        for (const auto& p : probe.value("opaque", json::array())) EXPECT_EQ(img.at(p[0], p[1])[3], 255) << p.dump();

        bool sidecar = pic.contains("border") || pic.contains("pivot");
        // Checked both ways: the sidecar must be there if the recipe has a border or a pivot, and
        // must be absent otherwise. With only a pivot, the border is expected to be four zeros.
        ASSERT_EQ(fs::exists(first_ / (out + ".json")), sidecar);
        if (sidecar) {
            json meta = json::parse(readFile(first_ / (out + ".json")));
            EXPECT_EQ(meta["border"], pic.value("border", json({0, 0, 0, 0})));
            EXPECT_EQ(meta["pivot"].size(), 2u);
            EXPECT_EQ(meta["ppu"], 100);
        }
    }
}

TEST_F(ShippedRecipes, SoundsAreSaneMonoPcmWithoutClicksAtTheEnds) {
    ASSERT_FALSE(sounds_.empty());
    for (const json& s : sounds_) {
        std::string out = s["out"];
        SCOPED_TRACE(out);
        Wav w = parseWav(readFile(first_ / out));
        ASSERT_EQ(w.problem, "");
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, 44100u);
        // 44100 / 50 is 882 samples.
        ASSERT_GT(w.samples.size(), 44100u / 50) << "shorter than 20 ms";
        int peak = 0;
        for (int v : w.samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 32767 / 10) << "nearly silent";
        EXPECT_LT(peak, 32767) << "clipped";
        // The ends of a loop meet each other and not silence, so they need not be near zero. For
        // other sounds the limit of 330 is about one percent of full scale.
        if (!s.value("loop", false)) {
            EXPECT_LT(std::abs(w.samples.front()), 330);
            EXPECT_LT(std::abs(w.samples.back()), 330);
        }
    }
}

TEST_F(ShippedRecipes, MusicLoopsSeamlesslyForAtLeastThirtySeconds) {
    Wav w = parseWav(readFile(first_ / "Audio/bg_music.wav"));
    ASSERT_EQ(w.problem, "");
    const auto& s = w.samples;
    const size_t n = s.size();
    EXPECT_GE(n, 30u * 44100u);
    // Across the seam the wave must move no more than it does between neighbours inside the loop:
    // compare the jump and the change of slope there with the 99.9th percentile of the body.
    std::vector<int> steps, bends;
    for (size_t i = 1; i + 1 < n; ++i) {
        steps.push_back(std::abs(s[i + 1] - s[i]));
        // The second difference measures a change of slope: 10, 20, 30 gives 0, while 10, 20, 10
        // gives 20. It catches a kink at which the values themselves still meet.
        bends.push_back(std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
    }
    // Takes a copy because nth_element reorders it. A high percentile is used instead of the
    // maximum so that a few sharp note starts in the body do not loosen the limit; with 30 seconds
    // of samples about 1300 larger values are passed over.
    auto p999 = [](std::vector<int> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() * 999 / 1000), v.end());
        return v[v.size() * 999 / 1000];
    };
    int seamStep = std::abs(s[0] - s[n - 1]);
    // The two bends are centred on the last and on the first sample, each with one neighbour from
    // across the seam.
    int seamBendIn = std::abs(s[0] - 2 * s[n - 1] + s[n - 2]);
    int seamBendOut = std::abs(s[1] - 2 * s[0] + s[n - 1]);
    EXPECT_LE(seamStep, p999(steps));
    EXPECT_LE(std::max(seamBendIn, seamBendOut), p999(bends));
    // And it is music, not a drone: loudness moves with the chords but never drops out.
    for (size_t sec = 0; sec + 1 < n / 44100; ++sec) {
        // The root mean square of one second. The sum is a double because the squares of loud
        // samples soon exceed an int.
        double sum = 0;
        for (size_t i = sec * 44100; i < (sec + 1) * 44100; ++i) sum += double(s[i]) * s[i];
        EXPECT_GT(std::sqrt(sum / 44100), 500) << "second " << sec << " is nearly silent";
    }
}

TEST(ForgeBuildStep, BrokenFileIsReportedWithLineAndOtherFilesStillBuild) {
    fs::path dir = freshDir("broken_file");
    fs::path broken = dir / "broken.json", good = dir / "good.json";
    // The comma after a.png is missing on the third line, so the file as a whole is not valid
    // JSON. The entries further down are valid JSON with wrong content, which is a different path.
    std::ofstream(broken) << "{\n  \"pictures\": [\n    { \"out\": \"a.png\" \"size\": [4, 4] }\n  ]\n}\n";
    std::ofstream(good) << R"({"pictures": [{"out": "Sprites/g.png", "size": [4, 4], "layers": [{"fill": "#ff0000"}]}]})";
    std::string errors;
    fs::path stamp = dir / "built.stamp";
    int status = runForge(dir / "out", {broken, good}, errors, stamp);
    // An exact 1 also tells a reported error from a crash, for which runForge gives -1.
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("broken.json:3:"), std::string::npos) << errors;
    EXPECT_TRUE(fs::exists(dir / "out/Sprites/g.png"));
    EXPECT_FALSE(fs::exists(stamp)) << "a failed run must be retried by the next build";
    fs::remove_all(dir);
}

// ---------------- broken entries, in process ----------------

struct BrokenCase {
    // Used for the test's name and for its folder too, so it must be unique and made of letters
    // and digits.
    const char* name;
    const char* entry;   // placed between good entries; group decided by `sound`
    bool sound;
    // The expected line is that of the first occurrence in the whole assembled text, good entries
    // and templates included.
    const char* needle;  // text on the line the report must point at
    const char* message; // part of the message
};

// GoogleTest finds this by its argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenEntries : public ::testing::TestWithParam<BrokenCase> {};

// Puts the bad entry between two good ones in its group, with the other group all good, and runs
// the text in process. One error at the right line and four good files show that the failure
// stayed within its entry.
TEST_P(BrokenEntries, AreReportedWhereTheyAreAndTheRestIsWritten) {
    const BrokenCase& c = GetParam();
    const std::string goodPicture = R"(    { "out": "ok/first.png", "size": [8, 8], "layers": [ { "fill": "#00ff00" } ] })";
    const std::string goodSound = R"(    { "out": "ok/first.wav", "notes": [ { "note": "A4", "len": 0.05 } ] })";
    std::string pictures = goodPicture, sounds = goodSound;
    (c.sound ? sounds : pictures) += std::string(",\n") + c.entry;
    pictures += ",\n    { \"out\": \"ok/last.png\", \"size\": [2, 2], \"layers\": [ { \"fill\": \"#0000ff\" } ] }";
    sounds += ",\n    { \"out\": \"ok/last.wav\", \"notes\": [ { \"freq\": 300, \"len\": 0.05 } ] }";
    std::string text = "{\n  \"templates\": { \"tile\": { \"size\": [8, 8], \"layers\": [ { \"fill\": \"$color\" } ] } },\n"
                       "  \"instruments\": { \"beep\": { \"wave\": \"square\" } },\n"
                       "  \"pictures\": [\n" + pictures + "\n  ],\n  \"sounds\": [\n" + sounds + "\n  ]\n}\n";
    // The text must be valid JSON, or the report would be about the syntax and not about the entry
    // under test.
    ASSERT_TRUE(json::accept(text)) << text;

    fs::path dir = freshDir(std::string("broken_") + c.name);
    forge::ForgeOptions options;
    options.outDir = dir;
    forge::GlyphSource glyphs(options.fontDirs);
    forge::ForgeReport report;
    forge::forgeRecipe("group.json", text, options, glyphs, report);

    std::string all;
    for (const auto& e : report.errors) all += e.text() + "\n";
    // Exactly one: a mistake must not set off further errors about the same entry or its
    // neighbours.
    ASSERT_EQ(report.errors.size(), 1u) << all;
    const forge::Diagnostic& d = report.errors[0];
    EXPECT_EQ(d.file, "group.json");
    EXPECT_EQ(d.line, lineOfText(text, c.needle)) << d.text() << "\n" << text;
    EXPECT_NE(d.message.find(c.message), std::string::npos) << d.text();
    EXPECT_EQ(d.text().rfind("group.json:" + std::to_string(d.line) + ": error: ", 0), 0u) << d.text();
    for (const char* f : {"ok/first.png", "ok/last.png", "ok/first.wav", "ok/last.wav"}) EXPECT_TRUE(fs::exists(dir / f)) << f;
    fs::remove_all(dir);
}

// Most needles sit on a later line than the start of their entry, so a report that gave only the
// entry's first line would fail. In the case of the repeated output, the needle runs on to the
// empty layers list, because the good picture uses the same name and size earlier in the text.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BrokenEntries,
    ::testing::Values(
        BrokenCase{"UnknownShape", R"(    { "out": "bad.png", "size": [8, 8], "layers": [
      { "shape": "hexagon", "center": [4, 4] } ] })", false, "hexagon", "unknown shape"},
        BrokenCase{"MisspeltRequiredKey", R"(    { "out": "bad.png", "size": [8, 8], "layers": [
      { "shape": "circle", "center": [4, 4],
        "radus": 3 } ] })", false, "radus", "is \"radus\" a misspelling"},
        BrokenCase{"UnknownKey", R"(    { "out": "bad.png", "size": [8, 8], "layers": [
      { "shape": "circle", "center": [4, 4], "radius": 3,
        "opacty": 0.5 } ] })", false, "opacty", "unknown key"},
        BrokenCase{"BadColour", R"(    { "out": "bad.png", "size": [8, 8],
      "layers": [ { "fill": "#12345" } ] })", false, "#12345", "hex digits"},
        BrokenCase{"MissingTemplateParameter", R"(    { "out": "bad.png",
      "template": "tile" })", false, "tile\" }", "\"color\" has no value"},
        BrokenCase{"NoSuchTemplate", R"(    { "out": "bad.png",
      "template": "tyle", "params": { "color": "#fff" } })", false, "tyle", "no template named"},
        BrokenCase{"EmojiWithoutGlyph", R"(    { "out": "bad.png", "size": [8, 8], "layers": [
      { "emoji": "U+E000", "box": [0, 0, 8, 8] } ] })", false, "U+E000", "no glyph"},
        BrokenCase{"ProbeThatDoesNotHold", R"(    { "out": "bad.png", "size": [8, 8],
      "layers": [ { "shape": "circle", "center": [4, 4], "radius": 2 } ],
      "probe": { "opaque": [[0, 0]] } })", false, "[[0, 0]]", "alpha is 0"},
        BrokenCase{"OutsideTheResourceFolder", R"(    { "out": "../bad.png",
      "size": [8, 8], "layers": [] })", false, "../bad", "inside the resource folder"},
        BrokenCase{"SameOutputTwice", R"(    {
      "out": "ok/first.png", "size": [8, 8], "layers": [] })", false, "\"ok/first.png\", \"size\": [8, 8], \"layers\": []", "already made"},
        BrokenCase{"BadNoteName", R"(    { "out": "bad.wav", "notes": [
      { "note": "H4", "len": 0.1 } ] })", true, "H4", "bad note name"},
        BrokenCase{"UnknownInstrument", R"(    { "out": "bad.wav", "notes": [
      { "inst": "beap", "note": "C4" } ] })", true, "beap", "no instrument"},
        BrokenCase{"UnknownChord", R"(    { "out": "bad.wav", "loop": true, "progression": { "bpm": 60,
      "chords": ["C", "Gmaj13"], "parts": [] } })", true, "Gmaj13", "chord quality"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// ---------------- pictures ----------------

class PictureRules : public ::testing::Test {
protected:
    // Errors in a recipe leave as a forge::RecipeError, which a test can expect.
    forge::PictureResult render(const std::string& recipe) {
        json j = json::parse(recipe);
        forge::Node n(j, "picture");
        auto r = forge::renderPicture(n, glyphs_);
        n.finish();
        return r;
    }
    // The emoji and text tests need installed fonts from below this folder; the shapes do not.
    forge::GlyphSource glyphs_{{"/usr/share/fonts"}};
};

struct AreaCase {
    const char* name;
    const char* layer;
    double area;  // expected covered pixels (sum of alpha)
};

// Anti-aliased coverage must add up to the shape's true area: this catches wrong signs, radii
// taken as diameters, corner rounding on the wrong side and cut-outs that do not cut.
TEST_F(PictureRules, CoverageMatchesTheAreaOfEachShape) {
    constexpr double pi = std::numbers::pi;
    // The areas show what the sizes mean. A ring's width is centred on its radius: pi * (23 * 23 -
    // 17 * 17) equals 2 * pi * 20 * 6. Rounding a 40 by 40 rect by 10 removes (4 - pi) * 100,
    // about 86, from 1600. The arc and the line have round ends, which together add one full disc
    // of 9 * pi or 16 * pi. The cross is two such strokes, less the 36 where they overlap. Stripes
    // 2 wide in every 8 cover a quarter.
    const AreaCase cases[] = {
        {"circle", R"({"shape": "circle", "center": [32, 32], "radius": 20})", pi * 400},
        {"rect", R"({"shape": "rect", "rect": [10.5, 12, 30, 20]})", 600},
        {"rounded rect", R"({"shape": "rect", "rect": [12, 12, 40, 40], "radius": 10})", 1600 - (4 - pi) * 100},
        {"one rounded corner", R"({"shape": "rect", "rect": [12, 12, 40, 40], "radius": [10, 0, 0, 0]})", 1600 - (4 - pi) * 25},
        {"ellipse", R"({"shape": "ellipse", "center": [32, 32], "radii": [24, 12]})", pi * 24 * 12},
        {"ring", R"({"shape": "ring", "center": [32, 32], "radius": 20, "width": 6})", 2 * pi * 20 * 6},
        {"half arc", R"({"shape": "arc", "center": [32, 32], "radius": 20, "width": 6, "from": 0, "to": 180})", pi * 20 * 6 + pi * 9},
        {"triangle", R"({"shape": "polygon", "points": [[10, 10], [50, 10], [10, 50]]})", 800},
        {"hexagon", R"({"shape": "regular", "center": [32, 32], "sides": 6, "radius": 20})", 1.5 * std::sqrt(3.0) * 400},
        {"star", R"({"shape": "star", "center": [32, 32], "points": 5, "radius": 24, "inner": 10})", 5 * 24 * 10 * std::sin(pi / 5)},
        {"rotated rect", R"({"shape": "rect", "rect": [17, 22, 30, 20], "rotate": 30, "pivot": [32, 32]})", 600},
        {"line", R"({"shape": "line", "points": [[12, 32], [52, 32]], "width": 8})", 40 * 8 + pi * 16},
        {"cross", R"({"shape": "cross", "center": [32, 32], "size": 40, "width": 6})", 2 * (std::sqrt(2.0) * 34 * 6 + pi * 9) - 36},
        {"circle minus circle", R"({"shape": "circle", "center": [32, 32], "radius": 20,
            "minus": [{"shape": "circle", "center": [32, 32], "radius": 10}]})", pi * 300},
        {"union of two apart", R"({"shape": "union", "of": [{"shape": "circle", "center": [16, 16], "radius": 8},
            {"shape": "rect", "rect": [36, 36, 20, 10]}]})", pi * 64 + 200},
        {"stripes", R"({"fill": {"pattern": "stripes", "colors": ["transparent", "#fff"], "size": 8, "width": 2}})", 64 * 64 * 0.25},
        {"dots", R"({"fill": {"pattern": "dots", "colors": ["transparent", "#fff"], "size": 16, "radius": 4}})", 16 * pi * 16},
    };
    for (const auto& c : cases) {
        auto r = render(std::string(R"({"size": [64, 64], "layers": [)") + c.layer + "]}");
        double sum = 0;
        // Alpha is the fourth value of each pixel and runs from 0 to 1, so a half covered pixel
        // counts as half a pixel of area.
        for (size_t i = 3; i < r.image.px.size(); i += 4) sum += r.image.px[i];
        // The tolerance grows with the shape: the circle of about 1257 pixels may be off by about
        // 19.
        EXPECT_NEAR(sum, c.area, c.area * 0.015) << c.name;
    }
}

TEST_F(PictureRules, EdgesAreSmoothAndOutsideStaysClear) {
    // The rim of this circle is about 127 pixels long, and the fraction in the radius keeps it off
    // the pixel borders, so more than 60 partly covered pixels is a modest demand.
    auto r = render(R"({"size": [64, 64], "layers": [{"shape": "circle", "center": [32, 32], "radius": 20.3}]})");
    auto rgba = forge::toRgba8(r.image);
    int partial = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) partial += rgba[i] > 0 && rgba[i] < 255;
    EXPECT_GT(partial, 60) << "the rim should be anti-aliased all round";
    EXPECT_EQ(rgba[3], 0);
    EXPECT_EQ(rgba[(32 * 64 + 32) * 4 + 3], 255);
}

TEST_F(PictureRules, EmojiKeepItsColourAndFitsItsBox) {
    auto r = render(R"({"size": [64, 64], "layers": [{"emoji": "🧠", "box": [8, 16, 40, 32]}]})");
    auto rgba = forge::toRgba8(r.image);
    // The bounds start inside out. If nothing is drawn, the height below comes out as -64 and the
    // test fails.
    int coloured = 0, x0 = 64, y0 = 64, x1 = -1, y1 = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const unsigned char* p = &rgba[(y * 64 + x) * 4];
            if (p[3] == 0) continue;
            x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y);
            // Grey has three nearly equal channels, so a wide spread between the largest and the
            // smallest marks a coloured pixel. Only opaque pixels count, which leaves out the
            // blended rim.
            if (p[3] == 255 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60) ++coloured;
        }
    EXPECT_GT(coloured, 100) << "the glyph came out grey: colour bitmaps are not read";
    // The box covers columns 8 to 47 and rows 16 to 47, as 8 + 40 - 1 = 47 and 16 + 32 - 1 = 47.
    EXPECT_GE(x0, 8); EXPECT_GE(y0, 16); EXPECT_LE(x1, 47); EXPECT_LE(y1, 47);
    EXPECT_GE(y1 - y0 + 1, 30) << "the glyph should fill the height of its box";
}

TEST_F(PictureRules, TextIsCentredOnItsInk) {
    auto r = render(R"({"size": [200, 80], "layers": [{"text": "Mentis", "size": 40, "at": [120, 44]}]})");
    double sx = 0, sy = 0, sum = 0;
    int x0 = 200, x1 = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            float a = r.image.at(x, y)[3];
            // Only pixels more than half covered set the bounds, so a faint edge does not shift
            // the centre.
            if (a > 0.5f) { x0 = std::min(x0, x); x1 = std::max(x1, x); }
            sum += a; sx += a * x; sy += a * y;
        }
    // Shows that there is ink at all, and keeps the division below away from zero.
    ASSERT_GT(sum, 300);
    // The 1 is added because the last column is covered up to its right edge: ink in columns 119
    // and 120 has its centre at 120. The vertical check uses the centre of mass, which depends on
    // the letters, and so has a wider tolerance.
    EXPECT_NEAR((x0 + x1 + 1) / 2.0, 120, 1.5);
    EXPECT_NEAR(sy / sum, 44, 4);
}

TEST_F(PictureRules, ShadowFallsBelowTheShapeAndEraseCutsThrough) {
    auto r = render(R"({"size": [64, 64], "layers": [
        {"shape": "rect", "rect": [16, 16, 32, 24], "fill": "#ff0000", "shadow": {"offset": [0, 8], "blur": 2, "color": "#000000"}},
        {"shape": "circle", "center": [32, 28], "radius": 4, "blend": "erase"}]})");
    // The shape covers rows 16 to 39 and the shadow, moved down by 8, rows 24 to 47. Row 44 is
    // therefore shadow alone, and row 12 lies above both.
    EXPECT_GT(r.image.at(32, 44)[3], 0.9f) << "shadow under the bottom edge";
    EXPECT_LT(r.image.at(32, 12)[3], 0.01f) << "no shadow above";
    EXPECT_GT(r.image.at(20, 20)[0], 0.99f) << "the shape itself stays on top of its shadow";
    // Shape and shadow overlap at this point, so a clear pixel means that erasing went through
    // both.
    EXPECT_LT(r.image.at(32, 28)[3], 0.01f) << "erase leaves a hole";
}

TEST_F(PictureRules, SidecarOnlyWhenAskedAndBordersMustFit) {
    EXPECT_FALSE(render(R"({"size": [8, 8], "layers": []})").slice.has_value());
    auto r = render(R"({"size": [64, 32], "border": [10, 4, 12, 6], "layers": []})");
    ASSERT_TRUE(r.slice.has_value());
    EXPECT_EQ(r.slice->border, (std::vector<double>{10, 4, 12, 6}));
    // The recipe gives a border but neither a pivot nor a ppu, so these are the defaults.
    EXPECT_DOUBLE_EQ(r.slice->pivot.x, 0.5);
    EXPECT_DOUBLE_EQ(r.slice->ppu, 100);
    // The first and third numbers add up to 70, more than the width of 64.
    EXPECT_THROW(render(R"({"size": [64, 32], "border": [40, 4, 30, 6], "layers": []})"), forge::RecipeError);
}

// ---------------- sounds ----------------

forge::SoundResult renderSound(const std::string& recipe, const std::string& instruments = "{}") {
    // Instruments come as a text of their own. With the default empty object, a recipe has to
    // describe its notes without naming one.
    json j = json::parse(recipe), inst = json::parse(instruments);
    forge::Node n(j, "sound");
    auto r = forge::renderSound(n, inst, 1);
    n.finish();
    return r;
}

TEST(SoundRules, NotesSoundAtTheirPitch) {
    // Equal temperament from A4 at 440 Hz: C4 is nine semitones lower, and 440 * 2^(-9/12) is
    // 261.626.
    const std::pair<const char*, double> notes[] = {{"A4", 440.0}, {"C4", 261.626}, {"Bb3", 233.082}, {"F#5", 739.989}};
    for (const auto& [name, hz] : notes) {
        EXPECT_NEAR(forge::noteFrequency(name), hz, 0.01) << name;
        auto r = renderSound(std::string(R"({"notes": [{"note": ")") + name + R"(", "len": 1.0, "env": {"attack": 0.01}}]})");
        int crossings = 0;
        // Counts changes of sign over half a second, starting 0.1 seconds in, when the attack is
        // over. A cycle has two, so 440 Hz gives about 440 in that time.
        for (size_t i = 4410 + 1; i < 4410 + 22050; ++i) crossings += (r.samples[i - 1] < 0) != (r.samples[i] < 0);
        // By this formula one crossing is worth 1 Hz, so the tolerance allows for two miscounted
        // at the ends of the window.
        EXPECT_NEAR(crossings / 2.0 / 0.5, hz, 2.5) << name;
    }
}

TEST(SoundRules, OneShotsStartAndEndSilently) {
    auto r = renderSound(R"({"notes": [{"note": "C5+E5", "wave": "saw", "len": 0.2}], "echo": {"time": 0.05}})");
    EXPECT_EQ(r.samples.front(), 0.0f);
    EXPECT_EQ(r.samples.back(), 0.0f);
    float peak = 0;
    for (float s : r.samples) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.8f, 1e-4f) << "normalised to the default peak";
}

// A note that is still sounding at the end of a loop must continue at its start; cutting it
// instead would leave a step at the seam.
TEST(SoundRules, LoopCarriesTailsOverTheSeam) {
    // The note starts at 0.8 and lasts 0.4, so it runs 0.2 seconds past the end of the one-second
    // loop, and its release and echo run further still.
    auto r = renderSound(R"({"loop": true, "duration": 1.0,
        "notes": [{"note": "A3", "at": 0.8, "len": 0.4, "env": {"attack": 0.05, "release": 0.1}}],
        "echo": {"time": 0.3, "feedback": 0.5}})");
    // The length stays at the stated duration, so the tail cannot have been kept by making the
    // loop longer.
    ASSERT_EQ(r.samples.size(), 44100u);
    float head = 0;
    for (size_t i = 0; i < 4410; ++i) head = std::max(head, std::abs(r.samples[i]));
    EXPECT_GT(head, 0.2f) << "the note's tail should sound at the start";
    float seam = std::abs(r.samples.front() - r.samples.back());
    // The largest step between neighbours inside the loop is the measure: a seam no bigger than
    // that is not heard as a click.
    float largestStep = 0;
    for (size_t i = 1; i < r.samples.size(); ++i) largestStep = std::max(largestStep, std::abs(r.samples[i] - r.samples[i - 1]));
    EXPECT_LE(seam, largestStep);
}

TEST(SoundRules, ProgressionLengthFollowsTempoAndSeedsRepeat) {
    // A chance of 0.5 leaves notes out at random, so two equal results show that the choice
    // depends on the seed alone.
    const char* instruments = R"({"p": {"env": {"attack": 0.01, "decay": 0.3}}})";
    const char* recipe = R"({"loop": true, "progression": {"bpm": 120, "chords": ["C", "Am", "F", "G"],
        "parts": [{"inst": "p", "play": "melody", "step": 0.5, "chance": 0.5, "seed": 4}]}})";
    auto a = renderSound(recipe, instruments), b = renderSound(recipe, instruments);
    // At 120 beats a minute a beat is 22050 samples, which makes 352800 samples or 8 seconds in
    // all.
    EXPECT_EQ(a.samples.size(), 4u * 4 * 22050);  // four bars of four beats at half a second
    EXPECT_TRUE(a.samples == b.samples);
}

}  // namespace
